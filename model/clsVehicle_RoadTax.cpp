// Annual vehicle excise duty of the car under the rules of the tax year selected on it.

#include "model/clsVehicle.h"

#include "core/TaxYearRates.h"
#include "runtime/num/Rounding.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

// A car counts as new for the tax year when registered on or after 13 March of its start year.
bool InFirstYear(const QDate& regDate, int32_t year) {
    return regDate >= QDate(year, 3, 13);
}

// The tax year whose rates a position takes: past the end of the period (0), or past the last year held
// (which a report refuses), the last held.
int32_t RulesYear(int32_t year) {
    return year > 0 ? std::clamp(year, core::rates::kFirstYear, core::rates::kLastYear)
                    : core::rates::kLastYear;
}

} // namespace

double clsVehicle::RoadTax() {
    namespace rates = core::rates;
    const QDate regDate = RegDate();
    const int32_t year = RulesYear(FromTaxYear());

    const std::optional<int32_t> figure = Co2Figure();
    if (RegisteredBeforeGraduatedRules() || !figure)
        return rates::EngineSizeRoadTax(year, CubicCapacity());
    const int16_t co2 = rt::CheckedInt16(*figure);
    const bool zeroEmission = ZeroEmission();

    const bool firstYear = InFirstYear(regDate, year);
    if (regDate >= rates::RoadTaxFrom2017() && year >= rates::RoadTaxFrom2017().year()) {
        const rates::RoadTaxRates& r = rates::RoadTaxOf(year);
        // The price counts the accessories fitted when the car was first registered (para 1GF(1)(a)), which
        // the plan holds as those bought with the car.
        const bool supplement = ListPrice() + AccessoryBefore() > rates::kRoadTaxSupplementPrice;
        if (zeroEmission) // exempt (VERA 1994 Sch 2 para 20G), but for the supplement until FA 2020 s.85
            return !firstYear && supplement && rates::ZeroEmissionSupplement(year) ? r.supplementFrom2017 : 0;
        if (!DieselEngine() && !PetrolEngine())
            return 0;
        // A plug-in hybrid, diesel or not, is alternatively fuelled (tax class 59) and pays the reduced rate
        // of Table 1 (paras 1GC(2), 1GD, 1GE(2)); the higher rate of Table 2 is for a diesel alone, which no
        // plan says is certified to RDE2.
        const bool higherRateDiesel = SolelyDiesel() && regDate >= rates::RoadTaxRde2From();
        const int16_t reduced = PlugInHybrid() ? r.reducedRateLessFrom2017 : 0;
        if (firstYear)
            return rates::FirstLicenceRoadTaxFrom2017(year, co2, higherRateDiesel) - reduced;
        return r.standardFrom2017 + (supplement ? r.supplementFrom2017 : 0) - reduced;
    }

    if (zeroEmission) // an electrically propelled vehicle is exempt (VERA 1994 Sch 2 para 20G)
        return 0;
    const bool diesel = DieselEngine();
    if (!diesel && !PetrolEngine())
        return 0;
    // First-licence rates: from 2010/11 for cars registered from 1 April 2010, to 2016/17.
    const bool firstLicence =
        firstYear && regDate >= rates::RoadTaxFirstLicenceFrom() && year < rates::RoadTaxFrom2017().year();
    return rates::GraduatedRoadTax(year, co2, diesel, firstLicence, regDate);
}
