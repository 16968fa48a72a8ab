#include "runtime/ui/EventPump.h"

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
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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
