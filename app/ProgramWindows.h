#pragma once

// The program's windows joined to each other through their ports: the main window reaches the plan entry
// window, the plan dialogs and the reference windows; the plan dialogs reach the plan entry window; the
// plan entry window reaches the main window. The program and the whole-program test install the same set.

#include "ui/main/frmMain.h"

namespace app {

// Installs the windows' ports for the program's life (once, after the QApplication exists).
void InstallProgramWindows();
// Removes them again, before the program's static objects go.
void RemoveProgramWindows();
// The ports the main window opens the other windows through.
frmMain::Ports MainWindowPorts();

} // namespace app
