#pragma once

#include <QString>

// The boxes a report cannot do without; the checks before a report name the empty ones by their captions.
enum class MandatoryBox { EngineSize, FuelConsumption, ListPrice, PurchaseCost };

// What the plan object touches of the plan entry window. The window installs itself while it is
// loaded; with none installed the writes are skipped and the engine-size box reads empty.
class PlanWindowPort {
public:
    virtual ~PlanWindowPort() = default;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void SetEmployersName(const QString& text) = 0; // cmbEmployersName
    virtual void SetEmployersRef(const QString& text) = 0;  // txtEmployersRef
    virtual void SetEmployeesName(const QString& text) = 0; // txtEmployeesName
    virtual QString CubicCapacityText() const = 0;          // txtCubicCapacity
    virtual void ShowTab(int tab) = 0;                      // SSTab1
    virtual void FocusCapitalCost() = 0;                    // txtCapitalCost
    // The box's caption as the window shows it, on one line.
    virtual QString CaptionOf(MandatoryBox box) const = 0;
};

PlanWindowPort* PlanWindow();
void SetPlanWindowPort(PlanWindowPort* port); // not owned; null removes it
