#include "ui/plan/ControlEvents.h"

#include "ui/common/DateBox.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

namespace {

// The focus leaves or comes back because another window (a message box, a menu) took it for a while:
// the user neither left the control nor entered it, so its rule must not run (a box shown by the rule
// would otherwise run it again beneath itself).
bool WindowChange(QEvent* event) {
    if (event->type() != QEvent::FocusOut && event->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// A date box's typing is finished as the focus leaves it, before any rule of leaving reads its date.
void FinishDateTyping(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut)
        if (auto* box = qobject_cast<DateBox*>(watched))
            box->FinishTyping();
}

class Hook : public QObject {
public:
    Hook(QWidget* control, QEvent::Type type, std::function<void(QEvent*)> run)
        : QObject(control), type_(type), run_(std::move(run)) {
        control->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        FinishDateTyping(watched, event);
        if (event->type() == type_ && !WindowChange(event))
            run_(event);
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void(QEvent*)> run_;
};

} // namespace

void OnDateChange(QDateEdit* picker, std::function<void()> changed, std::function<void()> left) {
    if (auto* box = qobject_cast<DateBox*>(picker))
        QObject::connect(box, &DateBox::dateFinished, box, std::move(changed));
    else
        QObject::connect(picker, &QDateEdit::dateChanged, picker, std::move(changed));
    if (left)
        OnLostFocus(picker, std::move(left));
}

void OnEvent(QWidget* control, QEvent::Type type, std::function<void()> run) {
    new Hook(control, type, [run = std::move(run)](QEvent*) { run(); });
}

void OnKeyPress(QWidget* control, std::function<void(int key)> run) {
    new Hook(control, QEvent::KeyPress,
             [run = std::move(run)](QEvent* e) { run(static_cast<QKeyEvent*>(e)->key()); });
}

} // namespace ui
