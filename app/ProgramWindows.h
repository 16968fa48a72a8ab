#pragma once

// The program's windows joined to each other through their ports: the main window reaches the plan entry
// window, the plan dialogs and the reference windows; the plan dialogs reach the plan entry window; the
// plan entry window reaches the main window. The program and the whole-program test install the same set.

#include "core/StartupWindowsPort.h"
#include "ui/main/frmMain.h"

namespace app {

// Installs the windows' ports for the program's life (once, after the QApplication exists).
void InstallProgramWindows();
// Removes them again, before the program's static objects go.
void RemoveProgramWindows();
// The ports the main window opens the other windows through.
frmMain::Ports MainWindowPorts();
// Lets the splash window make and show the main window (once; later it shows it again).
void InstallMainWindowAccess();

// The windows the start-up sequence touches.
class StartupWindows : public core::StartupWindowsPort {
public:
    void ShowSplash() override;
    void UnloadMainWindow() override;
    bool MainWindowOpen() override;
    void CloseMainWindow() override;
};

} // namespace app
