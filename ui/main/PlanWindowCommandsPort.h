#pragma once

#include <cstdint>

// What the main window's commands need of the plan entry window (a single-instance child of the main
// window); its start and loading are in ui/main/PlanEntryWindowPort.h.
class PlanWindowCommandsPort {
public:
    virtual ~PlanWindowCommandsPort() = default;
    // The window holds a plan: shown, or minimised inside the main window.
    virtual bool Loaded() const = 0;
    // Unloads the window when it is loaded. Its own unload asks "Save Changes to Company Car Plan?"
    // when the open plan has a plan ID and unsaved changes; false when the user cancelled there and
    // the window stays loaded. True when the window was not loaded.
    virtual bool Unload() = 0;
    // Re-applies the registration-date rules to the plan; loads the window unshown when needed.
    virtual void dtpRegDate_Change() = 0;
    // A further, separate instance of the window, numbered in its caption and shown modeless.
    virtual void OpenNumberedInstance() = 0;
    // Shows again the shared rows (firm's details, fuel prices) the plan holds, when the window is loaded:
    // a save may have kept another copy's version of them.
    virtual void ShowSharedRows() = 0;
};
