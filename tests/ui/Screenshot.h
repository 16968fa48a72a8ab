#pragma once

// Pictures of windows, and the check of what a picture shows.

#include <QStringList>
#include <QWidget>

namespace test_support {

// Saves the window's picture as <name>.png in the folder that TORVANE_SHOTS names, when it names one.
void Screenshot(QWidget& window, const QString& name);

// What a picture of the window shows of each control a user reads (labels, buttons, boxes, lists to
// drop down): each shown one lies whole inside every parent up to the window, and its caption or text fits
// its width. One line per fault, empty when every control is whole.
QStringList CutOffControls(QWidget& window);

} // namespace test_support
