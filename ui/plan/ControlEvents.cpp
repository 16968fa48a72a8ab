#include "ui/plan/ControlEvents.h"

#include "ui/common/DateBox.h"

#include <QApplication>
#include <QCalendarWidget>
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

class DateHook : public QObject {
public:
    DateHook(QDateEdit* picker, std::function<void()> changed, std::function<void()> left)
        : QObject(picker), picker_(picker), changed_(std::move(changed)), left_(std::move(left)) {
        picker->installEventFilter(this);
        QObject::connect(picker, &QDateEdit::dateChanged, this, [this] {
            if (running_)
                return; // the rule's own correction
            // The user types with the focus in the picker, or browses its calendar; code sets the date
            // with the focus elsewhere, and a date picked from the calendar has the calendar closing.
            typed_ = picker_->hasFocus() || CalendarOpen();
            if (!typed_)
                Run();
        });
        QObject::connect(picker, &QAbstractSpinBox::editingFinished, this, [this] { Finish(); });
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        FinishDateTyping(watched, event);
        if (event->type() == QEvent::FocusOut) {
            Finish(); // before the picker's own handling, so the leave rule sees the finished date
            if (left_ && !WindowChange(event))
                left_();
        } else if (event->type() == QEvent::FocusIn &&
                   static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) {
            // The calendar closes; the date it leaves is settled once it has gone.
            QMetaObject::invokeMethod(
                this, [this] { Finish(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool CalendarOpen() const {
        QWidget* popup = QApplication::activePopupWidget();
        return popup && picker_->calendarPopup() && popup->isAncestorOf(picker_->calendarWidget());
    }
    void Finish() {
        if (typed_ && !CalendarOpen()) {
            typed_ = false;
            Run();
        }
    }
    void Run() {
        const QScopedValueRollback<bool> running(running_, true);
        changed_();
    }
    QDateEdit* picker_;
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
