#pragma once

// The splash window, which the main window unloads once it has shown itself.
class SplashWindowPort {
public:
    virtual ~SplashWindowPort() = default;
    virtual void Unload() = 0;
};
