// The car-benefit percentage of the selected tax year: the 2001/02 mileage rules, the engine-size rules for
// a car without a usable CO2 figure, and the CO2 table tblPostBenefit from 2002/03 on.

#include "calc/EngineCore.h"

#include "core/BenefitTable.h"
#include "core/PlanDatabase.h"
#include "core/TaxYearRates.h"
#include "model/clsCusAssumptions.h"
#include "model/clsVehicle.h"
#include "runtime/db/Database.h"

#include <QDate>

#include <optional>

namespace {

// By business miles, a share less for a car four years old or more at the end of the year.
double MileagePercent(const core::rates::BusinessMileBands& bands, int32_t businessMiles, bool fourYearsOld) {
    double percent = 0;
    if (businessMiles < bands.fewerThanMiles)
        percent = bands.belowFewer;
    else if (businessMiles < bands.fromMiles)
        percent = bands.between;
    else
        percent = bands.fromUpper;
    return fourYearsOld ? percent * (bands.oldCarShare / 100.0) : percent;
}

} // namespace

void EngineCore::DeterminePercentageCharge() {
    try {
        clsVehicle& car = Vehicle();
        const int32_t year = car.FromTaxYear();
        int32_t co2 = car.CO2Emission();
        const int32_t businessMiles = CusAssumptions().BusinessMiles();
        const int16_t cc = car.CubicCapacity();

        if (year < core::rates::kFirstYear)
            return;
        const core::rates::TaxYearRecord& rates = core::rates::RatesOf(year);
        {
            auto db = core::OpenPlanDatabase();
            const std::optional<int32_t> highest = core::HighestBand(*db, year);
            if (highest && co2 > *highest)
                co2 = *highest;
        }

        const bool registeredBefore1998 = car.RegisteredBeforeCo2Figures();
        if (registeredBefore1998)
            co2 = 0;

        if (rates.byBusinessMiles) {
            setPercentageCharge(MileagePercent(rates.businessMileBands, businessMiles,
                                               clsVehicle::FourYearsOldAtEndOfTaxYear(car.RegDate(), year)));
            return;
        }

        if (co2 == 0) {
            // Without a CO2 figure the engine size decides (ITEPA 2003 ss.140-142); a car without one takes
            // the top band of its kind. A negative size, or another fuel with a size, leaves the percentage.
            const bool diesel = car.SolelyDiesel();
            const bool petrolOrDiesel = car.DieselEngine() || car.PetrolEngine();
            std::optional<double> percent;
            if (registeredBefore1998) {
                if (cc >= 0)
                    percent = core::rates::EngineSizePercent(year, true, false, cc);
            } else if (car.ZeroEmission()) {
                if (rates.zeroBandRow)
                    percent = GetCarBenefitScaleCharge(0);
            } else if (car.NoCC() || cc == 0) {
                percent = core::rates::EngineSizePercent(year, false, diesel, 0);
            } else if (petrolOrDiesel && cc > 0) {
                percent = core::rates::EngineSizePercent(year, false, diesel, cc);
            }
            if (percent)
                setPercentageCharge(*percent);
            return;
        }

        if (co2 < 1 || co2 > core::rates::kHighestCo2Band) {
            setPercentageCharge(rates.benefitTopRate);
            return;
        }

        setPercentageCharge(GetCarBenefitScaleCharge(core::BandedCo2(year, co2, car.CO2EmissionActual())));
    } catch (const rt::RuntimeError& e) {
        calc::ShowPropertyError(QStringLiteral("DeterminePercentageCharge"), e);
    }
}

int32_t EngineCore::GetCarBenefitScaleCharge(int32_t iCo2) {
    clsVehicle& car = Vehicle();
    const int32_t year = car.FromTaxYear();
    // The supplement goes by the figure as entered: one prepared for the table may be rounded down into the
    // supplement-free range.
    const bool petrol = car.PetrolEngine() || (car.DieselEngine() && !car.SolelyDiesel());
    auto db = core::OpenPlanDatabase();
    return core::BenefitTablePercentage(*db, year, petrol, iCo2);
}
