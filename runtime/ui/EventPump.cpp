#include "runtime/ui/EventPump.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

namespace rt::ui {

namespace {
std::function<void()>& Pump() {
    static std::function<void()> pump;
    return pump;
}
} // namespace

void DoEvents() {
    if (Pump()) {
        Pump()();
        return;
    }
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // Input held back by the pass is delivered only on the dispatcher's next wake-up; without one it
        // would wait for the user's next input.
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            dispatcher->wakeUp();
    }
}

void SetEventPump(std::function<void()> pump) {
    Pump() = std::move(pump);
}

CountingEventPump::CountingEventPump() {
    SetEventPump([this] { ++count_; });
}

CountingEventPump::~CountingEventPump() {
    SetEventPump({});
}

} // namespace rt::ui
