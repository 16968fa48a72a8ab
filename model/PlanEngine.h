#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class clsTVN;

// What the plan object itself asks of the calculation engine it owns. The engine (calc/) reads the plan,
// so the plan reaches its engine only through this; the program installs the factory that makes engines
// at start-up, before the first plan object.
class PlanEngine {
public:
    virtual ~PlanEngine() = default;
    virtual double ListPriceTotal() const = 0;
    virtual double PurchaseCostTotal() const = 0;
    virtual void setListPriceTotal(double value) = 0;
    virtual void setPurchaseCostTotal(double value) = 0;
    virtual void setTotalNumberofDays(int32_t value) = 0;
    virtual void setReportFilePath(const QString& path) = 0;
};

using PlanEngineFactory = std::unique_ptr<PlanEngine> (*)(clsTVN& plan);
// Plan objects made from now on get their engine from factory; with none they have no engine, and
// reaching it raises 91.
void SetPlanEngineFactory(PlanEngineFactory factory);
