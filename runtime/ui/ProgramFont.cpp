#include "runtime/ui/ProgramFont.h"

#include <QApplication>

namespace rt::ui {

QFont ProgramFont() {
    QFont f;
    f.setFamilies(
        {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Tahoma"), QStringLiteral("Sans Serif")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    return f;
}

void UseProgramFont() {
    QApplication::setFont(ProgramFont());
}

} // namespace rt::ui
