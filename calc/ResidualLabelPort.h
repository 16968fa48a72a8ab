#pragma once

#include <QString>

namespace calc {

// The plan entry window's "Expected Residual Value" label, as the residual-value pass writes it. The
// window side installs this for the program's life: writing the caption creates and loads the window,
// unshown, when it does not exist yet. With none installed the caption goes nowhere.
class ResidualLabelPort {
public:
    virtual ~ResidualLabelPort() = default;
    virtual void SetValueCaption(const QString& caption) = 0; // lblValue
};

ResidualLabelPort* ResidualLabel();
void SetResidualLabelPort(ResidualLabelPort* port); // not owned; null removes it

} // namespace calc
