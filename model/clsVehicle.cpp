#include "model/clsVehicle.h"

#include "core/Globals.h"
#include "core/TaxYearRates.h"
#include "model/PlanRules.h"
#include "runtime/app/Clock.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/NumberTypes.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"

#include <algorithm>

namespace {

// A CO2 figure as the car keeps it: a whole number, halves to even. Nothing (an empty value) is 0;
// a text must be a number as a whole.
int32_t WholeCO2(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return 0;
    switch (v.typeId()) {
    case QMetaType::QString:
        return rt::CLng(rt::ParseNumber(v.toString()));
    case QMetaType::Bool:
        return v.toBool() ? -1 : 0;
    default:
        if (!rt::IsNumberType(v))
            rt::Raise(rt::errTypeMismatch);
        return rt::CLng(v.toDouble());
    }
}

// How long after its first registration a car bought is still taken as new.
constexpr int kNewCarMonths = 6;

} // namespace

clsVehicle::clsVehicle(clsTVN* plan) : plan_(plan) {
    carAvailableFrom_ = PlanRules::FirstDayCovered();
    carAvailableTo_ = PlanRules::LastDayCovered();
    makeModel_.clear();
    regNo_.clear();
    regDate_ = carAvailableFrom_.addDays(-1);
    cubicCapacity_ = 0;
    age_ = QStringLiteral("0");
    listPrice_ = accessoryBefore_ = accessoryAfter_ = accessoryBeforePP_ = accessoryAfterPP_ = 0;
    fuel_ = QStringLiteral("Petrol");
    co2Emission_ = co2EmissionActual_ = 0;
    mpg_ = 0;
    noApprovedCo2_ = noCC_ = false;
    carInsurance_ = maintenance_ = aarac_ = purchaseCost_ = 0;
    taxYearSelector_ = 0; // position 1
    fromTaxYear_ = 2001;
    accAfterPPVAT_ = expectedResidualValue_ = 0;
    existingCar_ = false;
    netBookValue_ = empNetbookvalue_ = 0;
    netBookValueDate_ = rt::Today();
    taxWrittenDownValue_ = empTaxWrittenDownValue_ = 0;
    autoCalcExistingCar_ = autoCalcExistingCarWDV_ = true;
    datePurchased_ = QDate(1899, 12, 30);

    // Without a tax year there is no calendar to size.
    if (gMaxTaxYearID < 1)
        rt::Raise(rt::errSubscriptOutOfRange);
    taxYearBounds_.assign(2 * static_cast<size_t>(gMaxTaxYearID), QDate());
    yearStarts_.assign(static_cast<size_t>(gMaxTaxYearID), 0);
    yearDays_.assign(static_cast<size_t>(gMaxTaxYearID), 0);
    yearLengths_.assign(static_cast<size_t>(gMaxTaxYearID), 0);
    FillTaxYearBounds();
}

bool clsVehicle::RegisteredBeforeCo2Figures() const {
    return regDate_ < core::rates::Co2RulesStart();
}

bool clsVehicle::RegisteredBeforeGraduatedRules() const {
    return !regDate_.isValid() || regDate_ < core::rates::GraduatedRulesFrom();
}

bool clsVehicle::RegisteredBeforeLowEmissionRules() const {
    return !regDate_.isValid() || regDate_ < core::rates::LowEmissionCarsRegisteredFrom();
}

QDate clsVehicle::SpentOn() const {
    const QDate& bought = BoughtOn();
    if (existingCar_ || !bought.isValid() || bought <= QDate(1899, 12, 30))
        return bought;
    return std::max(bought, carAvailableFrom_);
}

bool clsVehicle::NewWhenBought(const QDate& bought) const {
    return regDate_.isValid() && bought <= regDate_.addMonths(kNewCarMonths);
}

bool clsVehicle::PlugInHybrid() const {
    return !ZeroEmission() && Co2Within(core::rates::kDieselSupplementFreeMaxCo2);
}

bool clsVehicle::SolelyDiesel() const {
    return DieselEngine() && !ZeroEmission() && !PlugInHybrid();
}

void clsVehicle::setCO2Emission(const QVariant& v) {
    co2Emission_ = WholeCO2(v);
}

void clsVehicle::setCO2EmissionActual(const QVariant& v) {
    co2EmissionActual_ = WholeCO2(v);
}
