#pragma once

// Runs a function on an event of a control that Qt gives no signal for: gaining or losing the focus,
// a mouse click or a key press. The hook lives as long as the control. The focus rules run when the user
// moves the focus, never when another window (a message box, a menu) takes it for a while and gives it back.

#include <QEvent>

#include <functional>

class QDateEdit;
class QWidget;

namespace ui {

class DateBox;

void OnEvent(QWidget* control, QEvent::Type type, std::function<void()> run);
inline void OnGotFocus(QWidget* control, std::function<void()> run) {
    OnEvent(control, QEvent::FocusIn, std::move(run));
}
inline void OnLostFocus(QWidget* control, std::function<void()> run) {
    OnEvent(control, QEvent::FocusOut, std::move(run));
}
inline void OnClick(QWidget* control, std::function<void()> run) {
    OnEvent(control, QEvent::MouseButtonRelease, std::move(run));
}
// The key's code (Qt::Key_Return and Qt::Key_Enter both count as Enter, character 13).
void OnKeyPress(QWidget* control, std::function<void(int key)> run);

// A date box's rules: `changed` runs when the box says a date counts (DateBox::dateFinished; any change of
// a plain QDateEdit), `left`, after it, when the user leaves the box, as OnLostFocus.
void OnDateChange(QDateEdit* picker, std::function<void()> changed, std::function<void()> left = {});

} // namespace ui
