// The car-benefit percentage of the selected tax year: the 2001/02 mileage rules, the engine-size rules for
// a car without a CO2 figure, and the CO2 table tblPostBenefit from 2002/03 on. It is worked out from the
// plan and the year alone, so that no earlier read shows through.

#include "calc/EngineCore.h"

#include "core/BenefitTable.h"
#include "core/PlanDatabase.h"
#include "core/TaxYearRates.h"
#include "model/clsCusAssumptions.h"
#include "model/clsVehicle.h"
#include "runtime/db/Database.h"

#include <QDate>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

// A report reads the same few bands of the table thousands of times, and the file changes seldom (the dated
// fixes, a colleague's copy of the program): what was read is kept under the stamp of the file it was read
// from, and dropped as soon as the stamp moves, so that no commit, this program's or another's, and no file
// put in place of the plan database, is ever read past.
struct EngineCore::BenefitReads {
    std::optional<rt::db::DataStamp> stamp;
    std::map<int32_t, std::optional<int32_t>> highestBand;
    std::map<std::tuple<int32_t, bool, int32_t>, int32_t> percent;

    std::optional<int32_t> HighestBand(rt::db::Database& db, int32_t year) {
        const auto kept = highestBand.find(year);
        if (kept != highestBand.end())
            return kept->second;
        const std::optional<int32_t> band = core::HighestBand(db, year);
        highestBand.emplace(year, band);
        return band;
    }

    int32_t Percentage(rt::db::Database& db, int32_t year, bool petrol, int32_t co2) {
        const auto key = std::make_tuple(year, petrol, co2);
        const auto kept = percent.find(key);
        if (kept != percent.end())
            return kept->second;
        const int32_t value = core::BenefitTablePercentage(db, year, petrol, co2);
        percent.emplace(key, value);
        return value;
    }
};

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
    // A failure leaves 0, never the percentage of an earlier year or plan.
    setPercentageCharge(0);
    try {
        setPercentageCharge(BenefitPercentage());
    } catch (const rt::RuntimeError& e) {
        calc::ShowPropertyError(QStringLiteral("DeterminePercentageCharge"), e);
    }
}

double EngineCore::BenefitPercentage() {
    namespace rates = core::rates;
    clsVehicle& car = Vehicle();
    const int32_t year = calc::RulesYear(car.FromTaxYear());
    const rates::TaxYearRecord& record = rates::RatesOf(year);
    if (record.byBusinessMiles)
        return MileagePercent(record.businessMileBands, CusAssumptions().BusinessMiles(),
                              clsVehicle::FourYearsOldAtEndOfTaxYear(car.RegDate(), year));

    // Without a CO2 figure the engine size decides, whatever the fuel (ITEPA 2003 ss.140(2), 142); no
    // recognised size is the top band of its kind.
    const int16_t cc = car.NoCC() ? int16_t{0} : std::max<int16_t>(car.CubicCapacity(), 0);
    if (car.RegisteredBeforeCo2Figures())
        return rates::EngineSizePercent(year, true, false, cc);
    if (car.ZeroEmission()) {
        // Before the table had a row at 0 g/km an electric car took 15 % less 6 % (ITEPA 2003 s.140(3) as
        // it then stood; SI 2001/1123 reg 4).
        if (!record.zeroBandRow)
            return rates::kElectricCarPercentBefore2010;
        return GetCarBenefitScaleCharge(0);
    }
    const std::optional<int32_t> figure = car.Co2Figure();
    if (!figure)
        return rates::EngineSizePercent(year, false, car.SolelyDiesel(), cc);

    // The table is read at the car's figure, banded by the year's rules.
    int32_t co2 = *figure;
    auto db = core::OpenPlanDatabase();
    BenefitReads& reads = BenefitReadsOf(*db);
    const std::optional<int32_t> highest = reads.HighestBand(*db, year);
    if (highest && co2 > *highest)
        co2 = *highest;
    if (co2 < 1 || co2 > rates::kHighestCo2Band)
        return record.benefitTopRate;
    // Only a car propelled solely by diesel carries the supplement (ITEPA 2003 s.141); a diesel of 50 g/km
    // or less can only be a plug-in hybrid.
    return reads.Percentage(*db, year, !car.SolelyDiesel(), core::BandedCo2(year, co2, *figure));
}

int32_t EngineCore::GetCarBenefitScaleCharge(int32_t iCo2) {
    clsVehicle& car = Vehicle();
    const int32_t year = calc::RulesYear(car.FromTaxYear());
    auto db = core::OpenPlanDatabase();
    return BenefitReadsOf(*db).Percentage(*db, year, !car.SolelyDiesel(), iCo2);
}

EngineCore::BenefitReads& EngineCore::BenefitReadsOf(rt::db::Database& db) {
    if (!benefitReads_)
        benefitReads_ = std::make_shared<BenefitReads>();
    // No stamp while a write of this program's is under way: nothing read then is kept past this read.
    const std::optional<rt::db::DataStamp> now = db.DataVersion();
    if (!now || benefitReads_->stamp != now) {
        benefitReads_->highestBand.clear();
        benefitReads_->percent.clear();
        benefitReads_->stamp = now;
    }
    return *benefitReads_;
}
