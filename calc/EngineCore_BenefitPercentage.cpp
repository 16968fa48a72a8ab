// The car-benefit percentage of the selected tax year: the 2001/02 mileage rules, the engine-size rules for
// a car without a usable CO2 figure, and the CO2 table tblPostBenefit from 2002/03 on.

#include "calc/EngineCore.h"

#include "core/BenefitTable.h"
#include "core/PlanDatabase.h"
#include "model/clsCusAssumptions.h"
#include "model/clsVehicle.h"
#include "runtime/db/Database.h"

#include <QDate>

#include <optional>

namespace {

const QDate kCo2RulesStart(1998, 1, 1); // cars registered earlier have no CO2 rating for benefit
constexpr int32_t kHighestBand = 265;
constexpr double kNoRulePercent = 37;
constexpr int32_t kZeroRateStart = 2010; // the first tax year whose table has a row at 0 g/km

// 2001/02: by business miles, a quarter less for a car four years old or more at the end of the year.
double MileagePercent(int32_t businessMiles, bool fourYearsOld) {
    double percent = 0;
    if (businessMiles < 2500)
        percent = 35;
    else if (businessMiles < 18000)
        percent = 25;
    else
        percent = 15;
    return fourYearsOld ? percent * 0.75 : percent;
}

// Engine-size band of a car without a usable CO2 figure; empty for a negative size.
std::optional<double> EngineSizePercent(int16_t cc, double small, double medium) {
    if (cc < 0)
        return std::nullopt;
    if (cc == 0)
        return kNoRulePercent;
    if (cc <= 1400)
        return small;
    if (cc <= 2000)
        return medium;
    return kNoRulePercent;
}

} // namespace

void EngineCore::DeterminePercentageCharge() {
    try {
        clsVehicle& car = Vehicle();
        const int32_t year = car.FromTaxYear();
        int32_t co2 = car.CO2Emission();
        const QString fuel = car.Fuel();
        const int32_t businessMiles = CusAssumptions().BusinessMiles();
        const int16_t cc = car.CubicCapacity();

        {
            auto db = core::OpenPlanDatabase();
            const std::optional<int32_t> highest = core::HighestBand(*db, year);
            if (highest && co2 > *highest)
                co2 = *highest;
        }

        if (car.RegDate() < kCo2RulesStart)
            co2 = 0;

        if (year == 2001) {
            setPercentageCharge(
                MileagePercent(businessMiles, clsVehicle::FourYearsOldAtEndOfTaxYear(car.RegDate(), year)));
            return;
        }
        if (year < 2001)
            return;

        if (co2 == 0) {
            std::optional<double> percent;
            if (car.RegDate() < kCo2RulesStart) {
                percent = EngineSizePercent(cc, 18, 29);
            } else if (car.NoApprovedCo2() && car.NoCC()) {
                percent = kNoRulePercent;
            } else if (car.NoApprovedCo2()) {
                if (cc == 0)
                    percent = kNoRulePercent;
                else if (fuel == QLatin1String("Petrol"))
                    percent = EngineSizePercent(cc, 18, 29);
                else if (fuel == QLatin1String("Diesel"))
                    percent = EngineSizePercent(cc, 21, 32);
            } else if (year >= kZeroRateStart) {
                percent = GetCarBenefitScaleCharge(0);
            }
            if (percent)
                setPercentageCharge(*percent);
            return;
        }

        if (co2 < 1 || co2 > kHighestBand) {
            setPercentageCharge(kNoRulePercent);
            return;
        }

        setPercentageCharge(GetCarBenefitScaleCharge(core::BandedCo2(year, co2, car.CO2EmissionActual())));
    } catch (const rt::RuntimeError& e) {
        calc::ShowPropertyError(QStringLiteral("DeterminePercentageCharge"), e);
    }
}

int32_t EngineCore::GetCarBenefitScaleCharge(int32_t iCo2) {
    const int32_t year = Vehicle().FromTaxYear();
    const bool petrol = Vehicle().Fuel() == QLatin1String("Petrol");
    auto db = core::OpenPlanDatabase();
    return core::BenefitTablePercentage(*db, year, petrol, iCo2);
}
