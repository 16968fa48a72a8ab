#pragma once

#include <cstdint>

// The small "Creating report . . ." window a report run shows while it fills the workbook.
class ProgressWindowPort {
public:
    virtual ~ProgressWindowPort() = default;
    // Loads the window afresh (bar at 0) and shows it modeless.
    virtual void Show() = 0;
    // Raises the bar to Value (0 to 100) a step at a time, letting painting run after each step.
    virtual void ShowProgress(int16_t Value) = 0;
    virtual void Unload() = 0;
};

// Null (the default) runs reports without a window.
ProgressWindowPort* ProgressWindow();
void SetProgressWindowPort(ProgressWindowPort* port); // not owned
