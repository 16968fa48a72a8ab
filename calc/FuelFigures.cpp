#include "calc/FuelFigures.h"

#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsVehicle.h"
#include "runtime/num/Format.h"
#include "runtime/num/Rounding.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <iterator>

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
constexpr int kCo2FirstYear = 2007;
constexpr int kCo2Years = 11; // 2007/08 to 2016/17, then every other year

// Annual scale charges, VAT included, by CO2 key and tax year.
constexpr int kCo2ScaleCharge[kCo2Rows][kCo2Years] = {
    {730, 555, 505, 570, 630, 665, 675, 627, 536, 467, 563},            // 120 or less
    {730, 830, 755, 850, 945, 1000, 1010, 939, 802, 699, 842},          // 125
    {730, 830, 755, 850, 1010, 1065, 1080, 1004, 857, 747, 901},        // 130
    {730, 830, 755, 910, 1070, 1135, 1145, 1064, 909, 792, 955},        // 135
    {730, 885, 805, 965, 1135, 1200, 1215, 1129, 965, 841, 1013},       // 140
    {780, 940, 855, 1020, 1200, 1270, 1280, 1190, 1016, 886, 1068},     // 145
    {830, 995, 905, 1080, 1260, 1335, 1350, 1255, 1072, 934, 1126},     // 150
    {880, 1050, 960, 1135, 1325, 1400, 1415, 1315, 1123, 979, 1180},    // 155
    {925, 1105, 1010, 1190, 1385, 1470, 1485, 1381, 1179, 1028, 1239},  // 160
    {975, 1160, 1060, 1250, 1450, 1535, 1550, 1441, 1231, 1073, 1293},  // 165
    {1025, 1215, 1110, 1305, 1515, 1600, 1620, 1506, 1286, 1121, 1351}, // 170
    {1075, 1270, 1160, 1360, 1575, 1670, 1685, 1567, 1338, 1166, 1405}, // 175
    {1120, 1325, 1210, 1420, 1640, 1735, 1755, 1632, 1393, 1214, 1464}, // 180
    {1170, 1380, 1260, 1475, 1705, 1800, 1820, 1692, 1445, 1259, 1518}, // 185
    {1220, 1435, 1310, 1530, 1765, 1870, 1890, 1757, 1501, 1308, 1577}, // 190
    {1270, 1490, 1360, 1590, 1830, 1935, 1955, 1818, 1552, 1353, 1631}, // 195
    {1315, 1545, 1410, 1645, 1890, 2000, 2025, 1883, 1608, 1401, 1689}, // 200
    {1365, 1605, 1465, 1705, 1955, 2070, 2090, 1943, 1660, 1446, 1743}, // 205
    {1415, 1660, 1515, 1760, 2020, 2135, 2160, 2008, 1715, 1495, 1802}, // 210
    {1465, 1715, 1565, 1815, 2080, 2200, 2225, 2069, 1767, 1540, 1856}, // 215
    {1510, 1770, 1615, 1875, 2145, 2270, 2295, 2134, 1822, 1588, 1914}, // 220
    {1560, 1825, 1665, 1930, 2205, 2335, 2360, 2194, 1874, 1633, 1969}, // 225
    {1610, 1880, 1715, 1985, 2205, 2335, 2360, 2194, 1874, 1633, 1969}, // 230
    {1660, 1935, 1765, 1985, 2205, 2335, 2360, 2194, 1874, 1633, 1969}, // 235
    {1705, 1935, 1765, 1985, 2205, 2335, 2360, 2194, 1874, 1633, 1969}, // 240 or more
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

// The VAT in a VAT-inclusive amount, r / (1 + r), of the tax year starting in year: where the rate changed
// within the year, weighted by the days at each rate. 2010/11 keeps 64/417, the fraction of its rate
// averaged by days (18.13 %).
double VatFuelFraction(int32_t year) {
    struct Rate {
        QDate from;
        double fraction;
    };
    static const Rate kRates[] = {
        {QDate(1991, 4, 1), 7.0 / 47.0},  // 17.5 %
        {QDate(2008, 12, 1), 3.0 / 23.0}, // 15 %, the temporary rate
        {QDate(2010, 1, 1), 7.0 / 47.0},  // 17.5 %
        {QDate(2011, 1, 4), 1.0 / 6.0},   // 20 %
    };
    if (year == 2010)
        return 64.0 / 417.0;
    if (year <= 0) // past the period: the rate now
        return kRates[std::size(kRates) - 1].fraction;
    const QDate start(year, 4, 6);
    const QDate end(year + 1, 4, 6);
    double weighted = 0;
    for (std::size_t i = 0; i < std::size(kRates); ++i) {
        const QDate from = std::max(start, kRates[i].from);
        const QDate to = i + 1 < std::size(kRates) ? std::min(end, kRates[i + 1].from) : end;
        if (from < to)
            weighted += static_cast<double>(from.daysTo(to)) * kRates[i].fraction;
    }
    return weighted / static_cast<double>(start.daysTo(end));
}

double AnnualVatFuelScale(int32_t year, FuelKind kind, int16_t cc, int32_t co2) {
    if (year >= 2001 && year <= 2006) {
        return EngineSizeVat(year, kind, cc);
    }
    const int column = (year >= kCo2FirstYear && year < kCo2FirstYear + kCo2Years - 1) ? year - kCo2FirstYear
                                                                                       : kCo2Years - 1;
    return rt::RoundHalfEven(kCo2ScaleCharge[Co2Row(co2)][column] * VatFuelFraction(year) * 100) / 100;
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
