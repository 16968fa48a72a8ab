#include "calc/DepreciationFigures.h"

#include "calc/AllowanceFigures.h"
#include "calc/ResidualLabelPort.h"
#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "core/Globals.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsVehicle.h"
#include "runtime/date/Dates.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/EventPump.h"

#include <algorithm>
#include <cstdint>

namespace {

enum class Method { StraightLine, ReducingBalance, ResidualPolicy, None };

// A value shown through a number pattern and read back, so rounded the way the pattern shows it.
double ReadBack(double value, const QString& pattern) {
    return rt::ParseNumber(rt::Format(value, pattern));
}

double ToPence(double value) {
    return ReadBack(value, QStringLiteral("#,0.00"));
}

// Book values are whole pence: the year writes off its amount to the penny, never more than the value
// before it, so the last year of a life takes what is left and each year's depreciation is the difference
// of the values its working prints.
void WriteOff(clsCalculations& e, int16_t k, double before, double amount) {
    const double depreciation = std::min(rt::Pence(rt::CheckedResult(amount)), std::max(before, 0.0));
    e.setDepreciationCost(k, depreciation);
    e.setResidualValue(k, rt::Pence(before - depreciation));
}

QString Amount(double value) {
    return rt::Format(value, QStringLiteral("#0.00"));
}

// Days the employer held the car before the period of review.
int32_t DaysHeldBefore(const clsVehicle& car) {
    return rt::DateDiffDays(car.NetBookValueDate(), car.CarAvailableFrom());
}

calc::WriteDown ChosenWriteDown(clsCalculations& e) {
    return calc::ChosenWriteDown(e.Customer(), e.SysAssumptions());
}

QString WholeDays(double days) {
    return rt::Format(days, QStringLiteral("0"));
}

// Residual policy: the period writes off exactly the opening value less the expected residual value, each
// year its share of the period's days to the penny and the last year what is left down to the expected
// value; the value left after each year. Gives the year's working.
QString WriteDownToResidual(clsCalculations& e, int16_t k, double opening, double expected) {
    clsVehicle& car = e.Vehicle();
    opening = rt::Pence(opening);
    const double toWriteOff = std::max(opening - expected, 0.0);
    const clsVehicle::DaysOfPeriod held = car.DaysVehicleHeldInYearOfCCOwnedPeriod(car.TaxYearSelector());
    const double before = k == 1 ? opening : e.ResidualValue(rt::CheckedInt16(k - 1));
    const double share = rt::Pence(rt::CheckedDivide(toWriteOff * held.inYear, held.inPeriod));
    if (e.LastYear() == k) {
        e.setDepreciationCost(k, rt::Pence(std::max(before - expected, 0.0)));
        e.setResidualValue(k, expected);
        // The years before took their shares to the penny; where the rest is not the last year's share,
        // its working is the difference of the values before and after it.
        if (e.DepreciationCost(k) != share)
            return Amount(before) + QStringLiteral(" - ") + Amount(expected) + QStringLiteral(" = ") +
                   Amount(e.DepreciationCost(k));
    } else {
        WriteOff(e, k, before, share);
    }
    const double depreciation = e.DepreciationCost(k);
    if (depreciation == 0)
        return QString();
    QString working = Amount(opening) + QStringLiteral(" - ") + Amount(expected);
    if (held.inYear != held.inPeriod)
        working = u'(' + working + QStringLiteral(") x ") + WholeDays(held.inYear) + u'/' +
                  WholeDays(held.inPeriod);
    return working + QStringLiteral(" = ") + Amount(depreciation);
}

// Depreciates the selected year; gives back what the year adds to the straight-line life used up, its days
// on a year of 365. A part year is apportioned by its own year's days, a leap year's over 366 as every
// other figure of that year is, so the life ends when whole years' depreciation is written off.
double DepreciateSelectedYear(clsCalculations& e, double AccAfter, double AdjustedCost) {
    clsVehicle& car = e.Vehicle();
    const int16_t selector = car.TaxYearSelector();
    // The life used before the year: none before the first, else what the year before left, however often
    // this year or others ran since.
    e.setPreExistingDays(selector == 0 ? 0 : e.LifeUsedBy(selector));
    car.FromTaxYear(); // brings the selected year's days and the period's total up to date
    const int32_t days = car.NumberDaysAvailable();
    const double expected = rt::RoundHalfEven(car.ExpectedResidualValue());
    const float rate = e.Customer().EmDepreciation();
    if (days <= 0)
        return days;
    const double yearDays = car.DaysOfYearAvailable();
    const double yearLength = car.DaysInTaxYear();
    const double lifeDays = car.DaysOn365Basis();

    // The residual policy needs no rate; without it a rate of 0 writes nothing off, so the car keeps its
    // value to the end and is sold for it.
    const Method method = car.ResidualPolicy()               ? Method::ResidualPolicy
                          : !(rate > 0)                      ? Method::None
                          : e.Customer().EmReducingBalance() ? Method::ReducingBalance
                                                             : Method::StraightLine;
    const double basis = car.PurchaseCost() + car.AccessoryBeforePP() + AccAfter;
    double cost = basis;
    if (car.ExistingCar()) {
        cost = AdjustedCost;
        if (selector == 0)
            e.setPreExistingDays(e.PreExistingDays() + DaysHeldBefore(car));
    }
    if (car.PurchaseCost() == 0)
        return lifeDays;

    const int16_t k = rt::CheckedInt16(selector + 1);
    const double previous = k == 1 ? 0 : e.ResidualValue(rt::CheckedInt16(k - 1));
    QString working;
    switch (method) {
    case Method::ResidualPolicy:
        working = WriteDownToResidual(e, k, cost, expected);
        break;
    case Method::None:
        e.setDepreciationCost(k, 0);
        e.setResidualValue(k, k == 1 ? rt::Pence(cost) : previous);
        break;
    case Method::StraightLine: {
        // The life, 100 / rate years, in days on a year of 365. It is not rounded to a whole day: a life
        // ending part way through a year (40 %: two and a half years) writes off that part of the rate,
        // so the years write off exactly the cost.
        const double life = 100.0 / rate * 365.0;
        double lineDays = std::clamp(life - e.PreExistingDays(), 0.0, 365.0);
        lineDays = std::min({lineDays, static_cast<double>(e.TotalNumberofDays()), lifeDays});
        const bool entered = car.ExistingCar() && !car.AutoCalcExistingCar();
        if (k == 1 ? cost > 0.1 : previous > 0.1) {
            const double before = k == 1 ? rt::Pence(entered ? car.NetBookValue() : cost) : previous;
            WriteOff(e, k, before, basis * (rate / 100) * (lineDays / 365.0));
        } else {
            e.setDepreciationCost(k, 0);
            e.setResidualValue(k, 0);
        }
        break;
    }
    case Method::ReducingBalance: {
        if (cost > 0) {
            const double from = k == 1 ? rt::Pence(cost) : previous;
            WriteOff(e, k, from, from * (rate / 100) * (yearDays / yearLength));
        } else {
            e.setDepreciationCost(k, k == 1 ? cost : 0);
            e.setResidualValue(k, 0);
        }
        break;
    }
    }

    const double depreciation = e.DepreciationCost(k);
    const double residual = e.ResidualValue(k);
    if (method != Method::ResidualPolicy && depreciation != 0)
        working = Amount(depreciation + residual) + QStringLiteral(" - ") + Amount(residual) +
                  QStringLiteral(" = ") + Amount(depreciation);
    e.Report().setCommCOEmployeeDepre(working);
    e.setFinalYearValue(k);
    e.setFinalYearValueCash(residual);
    return lifeDays;
}

} // namespace

clsCalculations& DepreciationFigures::E() {
    return static_cast<clsCalculations&>(*this);
}

void DepreciationFigures::FindDepreciation(double AccAfter, double AdjustedCost) {
    clsCalculations& e = E();
    calc::BoxAndLeave(QStringLiteral("FindDepreciation"), [&] {
        // The year sets where its life starts, so it runs before the sum is read.
        const double lifeDays = DepreciateSelectedYear(e, AccAfter, AdjustedCost);
        e.setPreExistingDays(e.PreExistingDays() + lifeDays);
    });
    // The next year starts from what this one left, a failed year adding no days.
    const int16_t selector = e.Vehicle().TaxYearSelector();
    if (selector >= 0 && selector < gMaxTaxYearID)
        e.setLifeUsedBy(static_cast<int16_t>(selector + 1), e.PreExistingDays());
}

void DepreciationFigures::ResidualDate() {
    clsCalculations& e = E();
    calc::BoxAndLeave(QStringLiteral("ResidualDate"), [&] {
        clsVehicle& car = e.Vehicle();
        int16_t count = 0;
        for (int position = 1; position <= gMaxTaxYearID; ++position) {
            car.setTaxYearSelector(static_cast<int16_t>(position));
            if (car.FromTaxYear() > 0)
                ++count;
        }
        e.setPolicyValueReached(0);
        e.setLastYear(count);

        const double opening = e.OpeningBookValue(false);

        // Every position of the table: those past the period have no days and keep or clear their entries.
        for (int position = 1; position <= gMaxTaxYearID; ++position) {
            car.setTaxYearSelector(static_cast<int16_t>(position));
            e.FindDepreciation(car.AccessoryAfterPP() + car.AccAfterPPVAT(), opening);
            rt::ui::DoEvents();
        }
        car.setTaxYearSelector(1);

        // A period without a tax year has no final value: the label shows nothing left.
        const double finalValue = count > 0 ? e.ResidualValue(count) : 0;
        if (calc::ResidualLabelPort* label = calc::ResidualLabel())
            label->SetValueCaption(rt::Format(finalValue, QStringLiteral("£##,0.00")));
    });
}

double DepreciationFigures::ValueForDepreciation() {
    clsVehicle& car = E().Vehicle();
    if (!car.ExistingCar())
        return 0;
    if (car.ResidualPolicy()) {
        const double value = car.PurchaseCost() - FindExistingVehicle();
        return value < 0 ? 0 : value;
    }
    return car.PurchaseCost();
}

double DepreciationFigures::ExistingNBV(bool Employee) {
    clsCalculations& e = E();
    clsVehicle& car = e.Vehicle();
    const double total = calc::DepreciatedPrice(car, Employee);
    if (car.ResidualPolicy()) {
        if (!car.AutoCalcExistingCar())
            return car.NetBookValue();
        return calc::NetBookValueByPolicy(total, car.ExpectedResidualValue(),
                                          car.RatioOfTimeCarPreviouslyEmployeeOwned());
    }
    e.setPreExistingDays(DaysHeldBefore(car));
    if (!car.ExistingCar())
        return 0;
    if (!car.AutoCalcExistingCar())
        return car.NetBookValue();
    return calc::NetBookValueAtStart(total, car.NetBookValueDate(), car.CarAvailableFrom(),
                                     ChosenWriteDown(e));
}

double DepreciationFigures::OpeningBookValue(bool Employee) {
    clsVehicle& car = E().Vehicle();
    if (car.ExistingCar())
        return ExistingNBV(Employee);
    return Employee ? car.EmpNetbookvalue() : car.NetBookValue();
}

double DepreciationFigures::FindExistingVehicle() {
    clsCalculations& e = E();
    clsVehicle& car = e.Vehicle();
    if (!car.ExistingCar())
        return 0;
    if (!car.AutoCalcExistingCar())
        return car.EmpNetbookvalue();
    const double total = calc::DepreciatedPrice(car, true);
    if (car.ResidualPolicy()) {
        const double toWriteOff = std::max(total - rt::RoundHalfEven(car.ExpectedResidualValue()), 0.0);
        return car.RatioOfTimeCarPreviouslyEmployeeOwned() * toWriteOff;
    }
    return calc::NetBookValueAtStart(total, car.NetBookValueDate(), car.CarAvailableFrom(),
                                     ChosenWriteDown(e));
}

double DepreciationFigures::FindExistingwdv() {
    clsVehicle& car = E().Vehicle();
    if (!car.ExistingCar())
        return 0;
    if (!car.AutoCalcExistingCarWDV())
        return car.TaxWrittenDownValue();
    return calc::TaxWrittenDownAtStart(calc::DepreciatedPrice(car, false), car.NetBookValueDate(),
                                       car.CarAvailableFrom(), car);
}

namespace calc {

double DepreciatedPrice(const clsVehicle& car, bool employee) {
    double total = car.PurchaseCost() + car.AccessoryBeforePP() + car.AccessoryAfterPP();
    if (!employee)
        total += car.AccAfterPPVAT();
    return total;
}

WriteDown ChosenWriteDown(const clsCustomer& customer, const clsSystemAssumptions& rates) {
    const float employerRate = customer.EmDepreciation();
    if (employerRate > 0)
        return {employerRate, customer.EmReducingBalance()};
    return {rates.UADepreciation(), rates.UAReducingBalance()};
}

int32_t CountedDaysHeld(const QDate& bought, const QDate& from) {
    const int32_t days = rt::DateDiffDays(bought, from);
    return bought <= QDate(2000, 2, 28) ? rt::CheckedInt32(static_cast<int64_t>(days) - 1) : days;
}

double NetBookValueAtStart(double total, const QDate& bought, const QDate& from, WriteDown how) {
    const int32_t days = CountedDaysHeld(bought, from);
    if (!how.reducingBalance) {
        const double value = ToPence(total - total * (how.rate / 100) * (days / 365.0));
        return value > 0 ? value : 0;
    }
    double value = total;
    for (int32_t remaining = days; remaining > 0;) {
        if (remaining >= 365) {
            value = value - value * how.rate / 100;
            remaining -= 365;
        } else {
            value = value - value * (how.rate / 100) * (remaining / 365.0);
            remaining = 0;
        }
    }
    return value > 0 ? ToPence(value) : 0;
}

double NetBookValueByPolicy(double total, double expectedResidualValue, double ratioBefore) {
    double writtenOff = total - expectedResidualValue;
    writtenOff = writtenOff < 0 ? 0 : writtenOff * ratioBefore;
    return total - writtenOff;
}

} // namespace calc
