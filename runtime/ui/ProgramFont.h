#pragma once

#include <QFont>

namespace rt::ui {

// The face every window's places and sizes were made for: 8-point DejaVu Sans Condensed (Debian's
// fonts-dejavu-extra), asked for by name so that no window takes whatever face the desktop prefers.
QFont ProgramFont();
// Makes it the application's font.
void UseProgramFont();

} // namespace rt::ui
