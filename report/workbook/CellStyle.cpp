/*
 * Builds one text from every member of the style, joined by the 0x1f control character, so equal
 * styles always give equal keys and can share one saved format. Colours are written in
 * hexadecimal, an unset colour as a dash, and each border as its line kind and colour.
 */
#include "report/workbook/CellStyle.h"

#include <QStringList>

namespace wb {

QString CellStyle::Key() const {
    auto colour = [](const std::optional<uint32_t>& c) {
        return c ? QString::number(*c, 16) : QStringLiteral("-");
    };
    auto border = [](const Border& b) {
        return QString::number(static_cast<int>(b.line)) + u'/' + QString::number(b.color, 16);
    };
    QStringList parts;
    parts << numberFormat << fontName << QString::number(fontSize) << QString::number(bold)
          << QString::number(italic) << QString::number(underline) << colour(fontColor) << colour(fill)
          << QString::number(static_cast<int>(hAlign)) << QString::number(static_cast<int>(vAlign))
          << QString::number(wrap) << QString::number(indent) << border(top) << border(bottom) << border(left)
          << border(right);
    return parts.join(QChar(0x1f));
}

} // namespace wb
