#pragma once

#include "ui/main/AccessoriesDialogPort.h"

namespace ui {

// Where the plan window reaches the prices dialog's port (declared in ui/main, whose main window calls it
// too). The dialog installs it for the program's life; with none installed the plan window's calls do
// nothing.
AccessoriesDialogPort* AccessoriesDialog();
void SetAccessoriesDialogPort(AccessoriesDialogPort* port); // not owned; null removes it

} // namespace ui
