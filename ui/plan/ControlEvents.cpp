#include "ui/plan/ControlEvents.h"

#include <QKeyEvent>
#include <QWidget>

namespace ui {

namespace {
class Hook : public QObject {
public:
    Hook(QWidget* control, QEvent::Type type, std::function<void(QEvent*)> run)
        : QObject(control), type_(type), run_(std::move(run)) {
        control->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_)
            run_(event);
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void(QEvent*)> run_;
};
} // namespace

void OnEvent(QWidget* control, QEvent::Type type, std::function<void()> run) {
    new Hook(control, type, [run = std::move(run)](QEvent*) { run(); });
}

void OnKeyPress(QWidget* control, std::function<void(int key)> run) {
    new Hook(control, QEvent::KeyPress,
             [run = std::move(run)](QEvent* e) { run(static_cast<QKeyEvent*>(e)->key()); });
}

} // namespace ui
