#include "runtime/ui/TitleWidth.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>

#include <algorithm>

namespace rt::ui {

int TitleWidth(const QString& title) {
    QFont face(QStringLiteral("Sans"));
    face.setBold(true);
    face.setPointSizeF(std::max(QApplication::font().pointSizeF(), 9.0));
    constexpr int iconAndButtons = 4 * 24;
    constexpr int margins = 40;
    return QFontMetrics(face).horizontalAdvance(title) + iconAndButtons + margins;
}

} // namespace rt::ui
