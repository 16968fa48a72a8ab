#pragma once

// The windows that start-up and the update check reach, as the core sees them.

namespace core {

class StartupWindowsPort {
public:
    virtual ~StartupWindowsPort() = default;
    // Shows the splash window modeless; its first activation has run when this returns.
    virtual void ShowSplash() = 0;
    // Drops the plan object and unloads the main window if it is loaded.
    virtual void UnloadMainWindow() = 0;
    // Whether the main window is open, and its ordinary close (with its questions) when it is.
    virtual bool MainWindowOpen() = 0;
    virtual void CloseMainWindow() = 0;
};

// The windows in use (not owned); nullptr when none are installed.
void SetStartupWindowsPort(StartupWindowsPort* port);
StartupWindowsPort* StartupWindows();

} // namespace core
