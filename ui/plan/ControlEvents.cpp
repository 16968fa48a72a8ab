#include "ui/plan/ControlEvents.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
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

class Hook : public QObject {
public:
    Hook(QWidget* control, QEvent::Type type, std::function<void(QEvent*)> run)
        : QObject(control), type_(type), run_(std::move(run)) {
        control->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_ && !WindowChange(event))
            run_(event);
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void(QEvent*)> run_;
};

class DateHook : public QObject {
public:
    DateHook(QDateEdit* picker, std::function<void()> changed, std::function<void()> left)
        : QObject(picker), changed_(std::move(changed)), left_(std::move(left)) {
        picker->installEventFilter(this);
        QObject::connect(picker, &QDateEdit::dateChanged, this, [this, picker] {
            if (running_)
                return; // the rule's own correction
            // Typing needs the focus; code and the calendar popup set the date while it is elsewhere.
            typed_ = picker->hasFocus();
            if (!typed_)
                Run();
        });
        QObject::connect(picker, &QAbstractSpinBox::editingFinished, this, [this] { Finish(); });
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            Finish(); // before the picker's own handling, so the leave rule sees the finished date
            if (left_ && !WindowChange(event))
                left_();
        }
        return false;
    }

private:
    void Finish() {
        if (typed_) {
            typed_ = false;
            Run();
        }
    }
    void Run() {
        const QScopedValueRollback<bool> running(running_, true);
        changed_();
    }
    std::function<void()> changed_, left_;
    bool typed_ = false;
    bool running_ = false;
};

} // namespace

void OnDateChange(QDateEdit* picker, std::function<void()> changed, std::function<void()> left) {
    new DateHook(picker, std::move(changed), std::move(left));
}

void OnEvent(QWidget* control, QEvent::Type type, std::function<void()> run) {
    new Hook(control, type, [run = std::move(run)](QEvent*) { run(); });
}

void OnKeyPress(QWidget* control, std::function<void(int key)> run) {
    new Hook(control, QEvent::KeyPress,
             [run = std::move(run)](QEvent* e) { run(static_cast<QKeyEvent*>(e)->key()); });
}

} // namespace ui
