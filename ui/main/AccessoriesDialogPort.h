#pragma once

#include "core/TextBoxPort.h"

// What the main window needs of the accessories dialog before a report (the dialog is loaded
// unshown when needed).
class AccessoriesDialogPort {
public:
    virtual ~AccessoriesDialogPort() = default;
    // The box holding the VAT reclaimed on the accessories.
    virtual core::TextBoxPort& txtlessVat() = 0;
    // Recomputes the pre-existing car's value boxes with the VAT reclaimed.
    virtual void UpdateAllSubs(double lessVat) = 0;
};
