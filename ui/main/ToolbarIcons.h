#pragma once

#include <QIcon>
#include <QString>

namespace ui {

// The main window's toolbar pictures, drawn in code: "New", "Open", "Save", "Replicate", "Grid", "Print",
// "Report", "Help" and "Preview". An unknown key gives an empty icon.
QIcon ToolbarIcon(const QString& key);

} // namespace ui
