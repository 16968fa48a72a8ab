#include "ui/main/MainWindowAccess.h"

#include <QApplication>
#include <QFont>

namespace ui {

namespace {
MainWindowAccess& Access() {
    static MainWindowAccess access;
    return access;
}
} // namespace

void SetMainWindowAccess(MainWindowAccess access) {
    Access() = std::move(access);
}

void ShowMainWindow() {
    if (Access().show)
        Access().show();
}

QWidget* MainWindowWidget() {
    return Access().widget ? Access().widget() : nullptr;
}

void UseProgramFont() {
    QFont font(QStringLiteral("Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
}

} // namespace ui
