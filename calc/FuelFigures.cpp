#include "calc/FuelFigures.h"

#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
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

// Flat fuel benefit charges of 2001/02 and 2002/03.
constexpr int32_t kFlatFuelCharge[2][5] = {
    {1930, 2460, 3620, 2460, 3620},
    {2240, 2850, 4200, 2850, 4200},
};

// Whole-year VAT fuel scale amounts by engine size, 2001/02 to 2006/07.
constexpr double kEngineSizeVat[6][5] = {
    {144.46, 183.19, 270.31, 134.04, 170.53}, {144.46, 183.19, 270.31, 134.04, 170.53},
    {144.46, 183.19, 270.31, 134.04, 170.53}, {138.51, 175.00, 257.65, 128.82, 163.08},
    {146.70, 185.43, 272.55, 140.74, 178.72}, {163.09, 206.28, 303.09, 154.89, 197.34},
};

double EngineSizeVat(int32_t year, FuelKind kind, int16_t cc) {
    return kEngineSizeVat[year - 2001][EngineSizeColumn(kind, cc)];
}

// CO2 bands from 2007/08, one row per key of 5 g/km from "120 or less" to "240 or more".
constexpr int kCo2FirstKey = 120;
constexpr int kCo2LastKey = 240;
constexpr int kCo2Rows = (kCo2LastKey - kCo2FirstKey) / 5 + 1;

// The VAT amounts themselves, 2007/08 to 2009/10.
constexpr double kCo2ScaleVat[kCo2Rows][3] = {
    {108.72, 72.39, 65.87},   // 120 or less
    {108.72, 108.26, 98.48},  // 125
    {108.72, 108.26, 98.48},  // 130
    {108.72, 108.26, 98.48},  // 135
    {108.72, 115.43, 105.00}, // 140
    {116.17, 122.61, 111.52}, // 145
    {123.62, 129.78, 118.04}, // 150
    {131.06, 136.96, 125.22}, // 155
    {137.77, 144.13, 131.74}, // 160
    {145.21, 151.30, 138.26}, // 165
    {152.66, 158.48, 144.78}, // 170
    {160.11, 165.65, 151.30}, // 175
    {166.81, 172.83, 157.83}, // 180
    {174.26, 180.00, 164.35}, // 185
    {181.70, 187.17, 170.87}, // 190
    {189.15, 194.35, 177.39}, // 195
    {195.85, 201.52, 183.91}, // 200
    {203.30, 209.35, 191.09}, // 205
    {210.74, 216.52, 197.61}, // 210
    {218.19, 223.70, 204.13}, // 215
    {224.89, 230.87, 210.65}, // 220
    {232.34, 238.04, 217.17}, // 225
    {239.79, 245.22, 223.70}, // 230
    {247.23, 252.39, 230.22}, // 235
    {253.94, 252.39, 230.22}, // 240 or more
};

// Annual scale charges from 2010/11: 2010/11 to 2016/17, then every other year.
constexpr int kCo2ScaleCharge[kCo2Rows][8] = {
    {570, 630, 665, 675, 627, 536, 467, 563},         // 120 or less
    {850, 945, 1000, 1010, 939, 802, 699, 842},       // 125
    {850, 1010, 1065, 1080, 1004, 857, 747, 901},     // 130
    {910, 1070, 1135, 1145, 1064, 909, 792, 955},     // 135
    {965, 1135, 1200, 1215, 1129, 965, 841, 1013},    // 140
    {1020, 1200, 1270, 1280, 1190, 1016, 886, 1068},  // 145
    {1080, 1260, 1335, 1350, 1255, 1072, 934, 1126},  // 150
    {1135, 1325, 1400, 1415, 1315, 1123, 979, 1180},  // 155
    {1190, 1385, 1470, 1485, 1381, 1179, 1028, 1239}, // 160
    {1250, 1450, 1535, 1550, 1441, 1231, 1073, 1293}, // 165
    {1305, 1515, 1600, 1620, 1506, 1286, 1121, 1351}, // 170
    {1360, 1575, 1670, 1685, 1567, 1338, 1166, 1405}, // 175
    {1420, 1640, 1735, 1755, 1632, 1393, 1214, 1464}, // 180
    {1475, 1705, 1800, 1820, 1692, 1445, 1259, 1518}, // 185
    {1530, 1765, 1870, 1890, 1757, 1501, 1308, 1577}, // 190
    {1590, 1830, 1935, 1955, 1818, 1552, 1353, 1631}, // 195
    {1645, 1890, 2000, 2025, 1883, 1608, 1401, 1689}, // 200
    {1705, 1955, 2070, 2090, 1943, 1660, 1446, 1743}, // 205
    {1760, 2020, 2135, 2160, 2008, 1715, 1495, 1802}, // 210
    {1815, 2080, 2200, 2225, 2069, 1767, 1540, 1856}, // 215
    {1875, 2145, 2270, 2295, 2134, 1822, 1588, 1914}, // 220
    {1930, 2205, 2335, 2360, 2194, 1874, 1633, 1969}, // 225
    {1985, 2205, 2335, 2360, 2194, 1874, 1633, 1969}, // 230
    {1985, 2205, 2335, 2360, 2194, 1874, 1633, 1969}, // 235
    {1985, 2205, 2335, 2360, 2194, 1874, 1633, 1969}, // 240 or more
};

int Co2Row(int32_t co2) {
    const int16_t key = rt::CInt(std::floor(co2 / 5.0) * 5);
    return (std::clamp<int>(key, kCo2FirstKey, kCo2LastKey) - kCo2FirstKey) / 5;
}

// Multiplier of the benefit percentage from 2003/04 (HMRC's published figures); years past the last
// published one take that one. Past the end of a period the car answers year 0, which takes 22600.
int32_t FuelChargeMultiplier(int32_t year) {
    if (year >= 2003 && year <= 2007) {
        return 14400;
    }
    switch (year) {
    case 2008:
    case 2009:
        return 16900;
    case 2010:
        return 18000;
    case 2011:
        return 18800;
    case 2012:
        return 20200;
    case 2013:
        return 21100;
    case 2014:
        return 21700;
    case 2015:
        return 22100;
    case 2016:
        return 22200;
    case 2017:
        return 22600;
    case 2018:
        return 23400;
    case 2019:
        return 24100;
    case 2020:
        return 24500;
    default:
        return year >= 2021 ? 24600 : 22600;
    }
}

double AnnualVatFuelScale(int32_t year, FuelKind kind, int16_t cc, int32_t co2) {
    if (year >= 2001 && year <= 2006) {
        return EngineSizeVat(year, kind, cc);
    }
    if (year >= 2007 && year <= 2009) {
        return kCo2ScaleVat[Co2Row(co2)][year - 2007];
    }
    const int column = (year >= 2010 && year <= 2016) ? year - 2010 : 7;
    const double vatFraction = year == 2010 ? 64.0 / 417.0 : 1.0 / 6.0;
    return rt::RoundHalfEven(kCo2ScaleCharge[Co2Row(co2)][column] * vatFraction * 100) / 100;
}

double ZeroCo2VatFuelScale(int16_t cc) {
    return cc <= 1400 ? 168.83 : (cc <= 2000 ? 234.17 : 328.17);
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
                    result = kFlatFuelCharge[year - 2001][EngineSizeColumn(kind, cc)];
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
            E().setVATScaleCharge(ZeroCo2VatFuelScale(cc));
        }
    });
    return result;
}

double FuelFigures::FuelBenefit() {
    double result = 0;
    calc::BoxAndLeave(QStringLiteral("FuelBenefit"), [&] {
        clsCusAssumptions& plan = E().CusAssumptions();
        const int32_t d = std::min(E().Vehicle().NumberDaysAvailable(), 365);
        result = d / 365.0 * E().FuelBenefitCharge(plan.ERCCPrivateActualCost()) * (plan.IncomeTax() / 100);
        // The working fetches the charge afresh for each number it shows.
        const int32_t charge = E().FuelBenefitCharge(plan.ERCCPrivateActualCost());
        const double value =
            d / 365.0 * E().FuelBenefitCharge(plan.ERCCPrivateActualCost()) * (plan.IncomeTax() / 100);
        E().Report().setCommFuelBenefit(rt::Str(charge) + " x (" + rt::Str(d) + "/365) x (" +
                                        rt::Str(plan.IncomeTax()) + "%) = " + rt::Format(value, "#,##0.00"));
    });
    return result;
}

double FuelFigures::VATScaleCharge() {
    double result = 0;
    calc::BoxAndLeave(QStringLiteral("VATScaleCharge"), [&] {
        if (E().Customer().VatRegistered()) {
            result = E().Vehicle().NumberDaysAvailable() / 365.0 * E().VATScaleChargeAnnual();
        }
    });
    return result;
}

double FuelFigures::OwnCarFuelScaleCharge() {
    if (!E().Customer().VatRegistered() || !E().CusAssumptions().EROCPrivateActualCost())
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
                kind == FuelKind::Other ? 0.0 : EngineSizeVat(2001, kind, car.CubicCapacity());
            result = car.NumberDaysAvailable() / 365.0 * amount;
        }
    });
    return result;
}

double FuelFigures::Class1ANIC() {
    double result = 0;
    calc::BoxAndLeave(QStringLiteral("Class1ANIC"), [&] {
        clsCusAssumptions& plan = E().CusAssumptions();
        const int32_t d = E().Vehicle().NumberDaysAvailable();
        E().CarBenefit(); // run for the year's car benefit charge it stores
        const int32_t fuelCharge = E().FuelBenefitCharge(plan.ERCCPrivateActualCost());
        const double value = d / 365.0 *
                             ((E().FuelBenefitCharge(plan.ERCCPrivateActualCost()) + E().CarBenefitCharge()) *
                              E().EmployerNIRate());
        result = value;
        E().Report().setCommCCEmployerClass1A("(" + rt::Format(fuelCharge, "##,#0.00") + " + " +
                                              rt::Format(E().CarBenefitCharge(), "##,#0.00") + ") x " +
                                              rt::Str(E().EmployerNIRate() * 100) + "% x (" + rt::Str(d) +
                                              "/365)" + " = " + rt::Format(value, "##,#0.00"));
    });
    return result;
}
