#pragma once

#include "ui/main/AccessoriesDialogPort.h"

namespace ui {

// The port the prices dialog installs for the program's life; with none installed the plan window's
// calls do nothing.
AccessoriesDialogPort* AccessoriesDialog();
void SetAccessoriesDialogPort(AccessoriesDialogPort* port); // not owned; null removes it

} // namespace ui
