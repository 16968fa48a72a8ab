#pragma once

#include "ui/common/Twips.h"

#include <functional>

class QWidget;

namespace ui {

// How the start-up windows and helper classes reach the main window; the program installs it.
struct MainWindowAccess {
    std::function<void()> show;       // loads the window when needed, shows it modeless without owner
    std::function<QWidget*()> widget; // the loaded window, or nullptr
};

void SetMainWindowAccess(MainWindowAccess access);
void ShowMainWindow();       // nothing happens when no access is installed
QWidget* MainWindowWidget(); // nullptr when not loaded or no access is installed

} // namespace ui
