#pragma once

#include <QString>

namespace rt::ui {

// The width a top-level window needs for the window manager to show the whole of its title. Title bars
// draw in their own, usually bold and larger, face and carry an icon and three buttons, so the program's
// condensed font alone under-measures: a narrow box read "Er... 3" for "Error- 13".
int TitleWidth(const QString& title);

} // namespace rt::ui
