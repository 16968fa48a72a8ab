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

enum class Method { StraightLine, ReducingBalance, ResidualPolicy };

// A value shown through a number pattern and read back, so rounded the way the pattern shows it.
double ReadBack(double value, const QString& pattern) {
    return rt::ParseNumber(rt::Format(value, pattern));
}

double ToFiveDecimals(double value) {
    return ReadBack(value, QStringLiteral("#00.00000"));
}

double ToPence(double value) {
    return ReadBack(value, QStringLiteral("#,0.00"));
}

QString Amount(double value) {
    return rt::Format(value, QStringLiteral("#0.00"));
}

int32_t AddDays(int32_t days, int64_t more) {
    return rt::CheckedInt32(static_cast<int64_t>(days) + more);
}

// Days the employer held the car before the period of review.
int32_t DaysHeldBefore(const clsVehicle& car) {
    return rt::DateDiffDays(car.NetBookValueDate(), car.CarAvailableFrom());
}

// Price with every accessory; the VAT reclaimed on later accessories counts on the employer's side only.
double PriceTotal(const clsVehicle& car, bool employee) {
    double total = car.PurchaseCost() + car.AccessoryBeforePP() + car.AccessoryAfterPP();
    if (!employee)
        total += car.AccAfterPPVAT();
    return total;
}

calc::WriteDown ChosenWriteDown(clsCalculations& e) {
    return calc::ChosenWriteDown(e.Customer(), e.SysAssumptions());
}

// Without a rate every year of the table is cleared.
void ClearDepreciation(clsCalculations& e) {
    for (int year = 1; year <= gMaxTaxYearID; ++year) {
        e.setDepreciationCost(static_cast<int16_t>(year), 0);
        e.setResidualValue(static_cast<int16_t>(year), 0);
    }
    e.Report().setCommCOEmployeeDepre(QString());
}

// Depreciates the selected year; gives back the days the year adds to the straight-line life used up.
int32_t DepreciateSelectedYear(clsCalculations& e, double AccAfter, double AdjustedCost) {
    clsVehicle& car = e.Vehicle();
    const int16_t selector = car.TaxYearSelector();
    // The life used before the year: none before the first, else what the year before left, however often
    // this year or others ran since.
    e.setPreExistingDays(selector == 0 ? 0 : e.LifeUsedBy(selector));
    car.FromTaxYear(); // brings the selected year's days and the period's total up to date
    int32_t days = car.NumberDaysAvailable();
    const double expected = rt::RoundHalfEven(car.ExpectedResidualValue());
    const float rate = e.Customer().EmDepreciation();
    if (!(rate > 0 && days > 0)) {
        if (rate < 1)
            ClearDepreciation(e);
        return days;
    }
    days = std::min(days, 365);

    Method method = e.Customer().EmReducingBalance() ? Method::ReducingBalance : Method::StraightLine;
    const double basis = car.PurchaseCost() + car.AccessoryBeforePP() + AccAfter;
    double cost = basis;
    if (car.ExistingCar()) {
        cost = AdjustedCost;
        if (selector == 0)
            e.setPreExistingDays(AddDays(e.PreExistingDays(), DaysHeldBefore(car)));
    }

    double share = 0; // the year's part of the period's depreciation
    double floor = 0;
    if (car.ResidualPolicy()) {
        method = Method::ResidualPolicy;
        AdjustedCost = std::max(AdjustedCost - expected, 0.0);
        // Held as a whole percent: a period of 182, 365 and 183 days shares 25, 50 and 25.
        const int16_t percent = rt::CInt(car.DaysVehicleHeldInYearAsRatioOfCCOwnedPeriod(selector) * 100);
        share = percent / 100.0;
        floor = expected;
        if (cost > expected)
            cost -= expected;
    }
    if (car.PurchaseCost() == 0)
        return days;

    // Straight-line life in days, single precision like the rate.
    const int32_t life = rt::CLng(100.0f / rate * 365.0f);
    int64_t lineDays = std::clamp<int64_t>(static_cast<int64_t>(life) - e.PreExistingDays(), 0, 365);
    lineDays = std::min<int64_t>({lineDays, e.TotalNumberofDays(), days});
    const float rateFraction = rate / 100;
    const double policyBase = AdjustedCost > 0 ? AdjustedCost : cost;

    const int16_t k = rt::CheckedInt16(selector + 1);
    if (k == 1) {
        switch (method) {
        case Method::StraightLine:
            if (cost > 0.1) {
                e.setDepreciationCost(1, ToFiveDecimals(rt::CheckedDivide(basis, life) * lineDays));
                const bool entered = car.ExistingCar() && !car.AutoCalcExistingCar();
                e.setResidualValue(1, entered ? car.NetBookValue() : cost);
                e.setResidualValue(1, ToFiveDecimals(e.ResidualValue(1) - e.DepreciationCost(1)));
                if (e.DepreciationCost(1) > cost) {
                    e.setDepreciationCost(1, cost);
                    e.setResidualValue(1, 0);
                }
            } else {
                e.setDepreciationCost(1, 0);
                e.setResidualValue(1, 0);
            }
            break;
        case Method::ReducingBalance:
            if (cost > 0) {
                e.setDepreciationCost(1, cost * rateFraction * (days / 365.0));
                e.setResidualValue(1, cost - e.DepreciationCost(1));
            } else {
                e.setDepreciationCost(1, cost);
                e.setResidualValue(1, 0);
            }
            break;
        case Method::ResidualPolicy:
            e.setDepreciationCost(1, policyBase * share);
            e.setResidualValue(1, policyBase);
            if (e.LastYear() == 1)
                e.setResidualValue(1, floor);
            break;
        }
    } else {
        const double previous = e.ResidualValue(rt::CheckedInt16(k - 1));
        switch (method) {
        case Method::StraightLine:
            if (previous > 0.1) {
                e.setDepreciationCost(k, basis * rateFraction * (lineDays / 365.0));
                e.setResidualValue(k, ToFiveDecimals(previous - e.DepreciationCost(k)));
                if (e.DepreciationCost(k) > previous) {
                    e.setDepreciationCost(k, previous);
                    e.setResidualValue(k, 0);
                }
            } else {
                e.setDepreciationCost(k, 0);
                e.setResidualValue(k, 0);
            }
            break;
        case Method::ReducingBalance:
            if (cost > 0) {
                e.setDepreciationCost(k, previous * rateFraction * (days / 365.0));
                e.setResidualValue(k, previous - e.DepreciationCost(k));
            } else {
                e.setDepreciationCost(k, 0);
                e.setResidualValue(k, 0);
            }
            break;
        case Method::ResidualPolicy:
            // Residual values here are those at the start of each year; the last year holds the floor.
            e.setDepreciationCost(k, policyBase * share);
            e.setResidualValue(k, previous - e.DepreciationCost(rt::CheckedInt16(k - 1)));
            if (e.LastYear() == k)
                e.setResidualValue(k, floor);
            break;
        }
    }

    const double depreciation = e.DepreciationCost(k);
    const double residual = e.ResidualValue(k);
    QString working;
    if (depreciation != 0) {
        working = method == Method::ResidualPolicy
                      ? Amount(residual) + QStringLiteral(" x ") + Amount(share) + QStringLiteral(" = ") +
                            Amount(depreciation)
                      : Amount(depreciation + residual) + QStringLiteral(" - ") + Amount(residual) +
                            QStringLiteral(" = ") + Amount(depreciation);
    }
    e.Report().setCommCOEmployeeDepre(working);
    e.setFinalYearValue(k);
    e.setFinalYearValueCash(residual);
    return days;
}

} // namespace

clsCalculations& DepreciationFigures::E() {
    return static_cast<clsCalculations&>(*this);
}

void DepreciationFigures::FindDepreciation(double AccAfter, double AdjustedCost) {
    clsCalculations& e = E();
    calc::BoxAndLeave(QStringLiteral("FindDepreciation"), [&] {
        const int32_t days = DepreciateSelectedYear(e, AccAfter, AdjustedCost);
        e.setPreExistingDays(AddDays(e.PreExistingDays(), days));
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
    const double total = PriceTotal(car, Employee);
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
    const double total = PriceTotal(car, true);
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
    return calc::TaxWrittenDownAtStart(PriceTotal(car, false), car.NetBookValueDate(), car.CarAvailableFrom(),
                                       car);
}

namespace calc {

WriteDown ChosenWriteDown(const clsCustomer& customer, const clsSystemAssumptions& rates) {
    const float employerRate = customer.EmDepreciation();
    if (employerRate > 0)
        return {employerRate, customer.EmReducingBalance()};
    return {rates.UADepreciation(), rates.UAReducingBalance()};
}

int32_t CountedDaysHeld(const QDate& bought, const QDate& from) {
    const int32_t days = rt::DateDiffDays(bought, from);
    return bought <= QDate(2000, 2, 28) ? AddDays(days, -1) : days;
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
