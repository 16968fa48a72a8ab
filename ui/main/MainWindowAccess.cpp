#include "ui/main/MainWindowAccess.h"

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

} // namespace ui
