#pragma once

#include <functional>

class QLabel;
class QWidget;

namespace StandardFunctions {

// Sizes the picture to its image, then the form to the picture: height first, then width.
void FitFormToPicture(QWidget& TheForm, QLabel& Picture);

// Opens the help pages at the topic HelpContextID; a failure to open them is not reported.
void ShowHelpTopic(int HelpContextID, QWidget& Owner);

} // namespace StandardFunctions

namespace modMain {

// Enables or disables every control of the main window held in a container named "frTab".
void EnableTabControls(bool Enabled, QWidget& MainWindow);

} // namespace modMain

namespace ui {

// What opens the help pages at a topic number; replaceable for tests (empty restores the default, the
// help window).
void SetHelpViewer(std::function<void(int topic)> viewer);

// A command of a menu, a shortcut or the toolbar takes no focus, so a date typed into the box in hand would
// not yet have reached the plan when the command reads it: the box's entry is finished first.
void FinishEntryInHand();

} // namespace ui
