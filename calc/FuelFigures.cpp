#include "calc/FuelFigures.h"

#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "core/TaxYearRates.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsVehicle.h"
#include "runtime/num/Format.h"
#include "runtime/num/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

enum class FuelKind { Petrol, Diesel, Other };

// Fuel texts are compared exactly: "petrol" is another fuel.
FuelKind FuelKindOf(const QString& fuel) {
    if (fuel == QLatin1String("Petrol")) {
        return FuelKind::Petrol;
    }
    if (fuel == QLatin1String("Diesel")) {
        return FuelKind::Diesel;
    }
    return FuelKind::Other;
}

// Column of the engine-size tables: petrol up to 1400 cc, 1401 to 2000, above 2000; diesel up to 2000,
// above 2000. Zero and negative sizes fall in the smallest band.
int EngineSizeColumn(FuelKind kind, int16_t cc) {
    if (kind == FuelKind::Petrol) {
        return cc <= 1400 ? 0 : (cc <= 2000 ? 1 : 2);
    }
    return cc <= 2000 ? 3 : 4;
}

// The multiplier of the benefit percentage from 2003/04. Past the end of a period the car answers year 0,
// which takes 2017/18's.
int32_t FuelChargeMultiplier(int32_t year) {
    return core::rates::FuelBenefitMultiplier(year).value_or(*core::rates::FuelBenefitMultiplier(2017));
}

double AnnualVatFuelScale(int32_t year, FuelKind kind, int16_t cc, int32_t co2) {
    if (year >= 2001 && year <= 2006) {
        return core::rates::EngineSizeVatFuelScale(year, EngineSizeColumn(kind, cc));
    }
    return rt::RoundHalfEven(core::rates::Co2FuelScaleCharge(year, co2) * core::rates::VatFraction(year) *
                             100) /
           100;
}

} // namespace

clsCalculations& FuelFigures::E() {
    return static_cast<clsCalculations&>(*this);
}

int32_t FuelFigures::FuelBenefitCharge(bool blnValue) {
    int32_t result = 0;
    calc::BoxAndLeave(QStringLiteral("FuelBenefitCharge"), [&] {
        clsVehicle& car = E().Vehicle();
        const int16_t cc = car.CubicCapacity();
        const FuelKind kind = FuelKindOf(car.Fuel());
        if (blnValue) {
            E().DeterminePercentageCharge();
            if (kind == FuelKind::Other) {
                // The VAT amount of the previous call stands.
                result = 4200;
            } else {
                const int32_t year = car.FromTaxYear();
                if (year == 2001 || year == 2002) {
                    result = core::rates::FlatFuelBenefitCharge(year, EngineSizeColumn(kind, cc));
                } else {
                    result = rt::CLng(E().PercentageCharge() / 100 * FuelChargeMultiplier(year));
                }
                E().setVATScaleCharge(AnnualVatFuelScale(year, kind, cc, car.CO2Emission()));
            }
        } else {
            E().setVATScaleCharge(0);
        }
        // From 2009/10 a car without a CO2 figure is charged by engine size, whoever pays for the fuel.
        if (car.FromTaxYear() >= 2009 && car.CO2Emission() == 0) {
            E().setVATScaleCharge(core::rates::NoCo2VatFuelScale(cc));
        }
    });
    return result;
}

double FuelFigures::FuelBenefit() {
    double result = 0;
    calc::BoxAndLeave(QStringLiteral("FuelBenefit"), [&] {
        clsCusAssumptions& plan = E().CusAssumptions();
        const int32_t d = E().Vehicle().DaysOfYearAvailable();
        const double y = E().Vehicle().DaysInTaxYear();
        result = d / y * E().FuelBenefitCharge(plan.ERCCPrivateActualCost()) * (plan.IncomeTax() / 100);
        // The working fetches the charge afresh for each number it shows.
        const int32_t charge = E().FuelBenefitCharge(plan.ERCCPrivateActualCost());
        const double value =
            d / y * E().FuelBenefitCharge(plan.ERCCPrivateActualCost()) * (plan.IncomeTax() / 100);
        E().Report().setCommFuelBenefit(rt::Str(charge) + " x (" + rt::Str(d) + "/" + rt::Str(y) + ") x (" +
                                        rt::Str(plan.IncomeTax()) + "%) = " + rt::Format(value, "#,##0.00"));
    });
    return result;
}

double FuelFigures::VATScaleCharge() {
    double result = 0;
    calc::BoxAndLeave(QStringLiteral("VATScaleCharge"), [&] {
        if (E().Customer().VatRegistered()) {
            const clsVehicle& car = E().Vehicle();
            result = car.DaysOfYearAvailable() / static_cast<double>(car.DaysInTaxYear()) *
                     E().VATScaleChargeAnnual();
        }
    });
    return result;
}

bool FuelFigures::OwnCarFuelScaleChargeCounts() {
    return E().Customer().VatRegistered() && E().CusAssumptions().EROCPrivateActualCost();
}

double FuelFigures::OwnCarFuelScaleCharge() {
    if (!OwnCarFuelScaleChargeCounts())
        return 0;
    E().FuelBenefitCharge(true);
    return E().VATScaleCharge();
}

double FuelFigures::VATScaleChargeCO() {
    double result = 0;
    calc::BoxAndLeave(QStringLiteral("VATScaleChargeCO"), [&] {
        if (E().CusAssumptions().EROCPrivateActualCost()) {
            // The own car is always charged at the 2001/02 amounts.
            clsVehicle& car = E().Vehicle();
            const FuelKind kind = FuelKindOf(car.Fuel());
            const double amount =
                kind == FuelKind::Other
                    ? 0.0
                    : core::rates::EngineSizeVatFuelScale(2001, EngineSizeColumn(kind, car.CubicCapacity()));
            result = car.DaysOfYearAvailable() / static_cast<double>(car.DaysInTaxYear()) * amount;
        }
    });
    return result;
}

double FuelFigures::Class1ANIC() {
    double result = 0;
    calc::BoxAndLeave(QStringLiteral("Class1ANIC"), [&] {
        clsCusAssumptions& plan = E().CusAssumptions();
        const int32_t d = E().Vehicle().DaysOfYearAvailable();
        const double y = E().Vehicle().DaysInTaxYear();
        E().CarBenefit(); // run for the year's car benefit charge it stores
        const int32_t fuelCharge = E().FuelBenefitCharge(plan.ERCCPrivateActualCost());
        const double value = d / y *
                             ((E().FuelBenefitCharge(plan.ERCCPrivateActualCost()) + E().CarBenefitCharge()) *
                              E().EmployerNIRate());
        result = value;
        E().Report().setCommCCEmployerClass1A("(" + rt::Format(fuelCharge, "##,#0.00") + " + " +
                                              rt::Format(E().CarBenefitCharge(), "##,#0.00") + ") x " +
                                              rt::Str(E().EmployerNIRate() * 100) + "% x (" + rt::Str(d) +
                                              "/" + rt::Str(y) + ")" + " = " + rt::Format(value, "##,#0.00"));
    });
    return result;
}
