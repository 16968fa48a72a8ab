#pragma once

#include <functional>

namespace rt::ui {

// Lets pending painting and timers run; user input waits until the pass is over.
void DoEvents();

// Replaces the pump; an empty function restores the default.
void SetEventPump(std::function<void()> pump);

// Test fake: counts the passes while it lives.
class CountingEventPump {
public:
    CountingEventPump();
    ~CountingEventPump();
    CountingEventPump(const CountingEventPump&) = delete;
    CountingEventPump& operator=(const CountingEventPump&) = delete;
    int Count() const { return count_; }

private:
    int count_ = 0;
};

} // namespace rt::ui
