// The cash offers a report run proposes, shown on the Contributions and Fuel tab: the report reaches the
// four option buttons and their labels through its option-buttons port while the window is open.

#include "report/SummaryPorts.h"
#include "runtime/error/RuntimeError.h"
#include "ui/plan/frmVehicle.h"

#include <QLabel>
#include <QPointer>
#include <QRadioButton>

namespace {

// A separate object rather than a base of the window: the port's names (Option, B, C, D) would otherwise
// hide the layout helpers and controls of the same names inside the window's own code.
class OfferButtonsOfWindow final : public OptionButtonsPort {
public:
    QPointer<frmVehicle> window;

    bool WindowVisible() override { return Window().IsShown(); }
    void setOptionVisible(Option option, bool visible) override { Button(option)->setVisible(visible); }
    void setOptionCaption(Option option, const QString& caption) override {
        Button(option)->setText(caption);
    }
    void setLabelVisible(int16_t index, bool visible) override {
        if (index < 0 || index >= static_cast<int16_t>(Window().lblOptions.size()))
            rt::Raise(rt::errSubscriptOutOfRange);
        Window().lblOptions[static_cast<size_t>(index)]->setVisible(visible);
    }

private:
    frmVehicle& Window() {
        if (!window)
            rt::Raise(rt::errObjectNotSet);
        return *window;
    }
    QRadioButton* Button(Option option) {
        frmVehicle& w = Window();
        switch (option) {
        case Original:
            return w.OptionOriginal;
        case B:
            return w.OptionB;
        case C:
            return w.OptionC;
        case D:
            return w.OptionD;
        }
        rt::Raise(rt::errSubscriptOutOfRange);
    }
};

OfferButtonsOfWindow& OfferButtons() {
    static OfferButtonsOfWindow port;
    return port;
}

} // namespace

void frmVehicle::OpenOfferButtons() {
    OfferButtons().window = this;
    SetOptionButtonsPort(&OfferButtons());
}

void frmVehicle::CloseOfferButtons() {
    if (OfferButtons().window != this)
        return;
    if (OptionButtons() == &OfferButtons())
        SetOptionButtonsPort(nullptr);
    OfferButtons().window = nullptr;
}
