// Statutory mileage allowance rates and the VAT rate of the tax year selected on the car.

#include "model/clsVehicle.h"

#include "core/TaxYearRates.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Currency.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/MessageBox.h"

#include <algorithm>

namespace {

// The temporary 15% rate ran from 1 December 2008 to 31 December 2009; a tax year that overlaps it
// is charged by days at 17.5% and 15%.
const QDate kReducedRateFrom(2008, 12, 1);
const QDate kReducedRateTo(2009, 12, 31);
constexpr double kStandardRate = 0.175;
constexpr double kReducedRate = 0.15;

rt::Currency BaseVatRate(int32_t year) {
    if (year <= 2008)
        return rt::Currency::FromRaw(1750);
    if (year == 2009)
        return rt::Currency::FromRaw(1500);
    if (year == 2010)
        return rt::Currency::FromRaw(1813); // fixed for 2010/11, whatever the car's dates
    return rt::Currency::FromRaw(2000);
}

} // namespace

void clsVehicle::MileageAllowanceFinder() {
    try {
        const int32_t year = FromTaxYear();
        const core::rates::MileageRates rates = core::rates::StatutoryMileageRates(year, CubicCapacity());
        setLower1FuelAllowance(rates.upToBarrier);
        setUpper2FuelAllowance(rates.aboveBarrier);
        setFuelMileageBarrier(rates.barrier);
    } catch (const rt::RuntimeError& e) {
        rt::ui::MsgBox(e.Description() +
                           QStringLiteral("Error occurred at property MileageAllowanceFinder- "),
                       rt::ui::Buttons::OKOnly, rt::ui::Icon::Critical, QString::number(e.Number()));
    }
}

rt::Currency clsVehicle::GetVatRate() {
    const int32_t year = FromTaxYear();
    // Only a tax year from 2008/09 on can reach into the reduced-rate period.
    if (year >= 2008) {
        const QDate end = std::min(QDate(year + 1, 4, 5), CarAvailableTo());
        if (end >= kReducedRateFrom) {
            const QDate start = std::max(QDate(year, 4, 6), CarAvailableFrom());
            if (start <= kReducedRateTo) {
                const int16_t days = rt::CheckedInt16(start.daysTo(end) + 1);
                const int16_t reducedDays = rt::CheckedInt16(
                    std::max(start, kReducedRateFrom).daysTo(std::min(end, kReducedRateTo)) + 1);
                const double weighted = (days - reducedDays) * kStandardRate + reducedDays * kReducedRate;
                return rt::Currency::FromDouble(rt::CheckedDivide(weighted, days));
            }
        }
    }
    return BaseVatRate(year);
}
