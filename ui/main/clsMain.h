#pragma once

// Shows the main window through an object.
class clsMain {
public:
    // Shows the main window modeless and without owner, loading it first when it is not loaded.
    void Start();
};
