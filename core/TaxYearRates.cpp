#include "core/TaxYearRates.h"

#include "runtime/num/Rounding.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace core::rates {

namespace {

// Rates in tenths of a percent, so that each divides out to the same double as its decimal.
struct NationalInsuranceRow {
    int32_t fromYear;
    int employer, employeeMain, employeeAboveUpper;
};

// Social Security Contributions and Benefits Act 1992 ss.8, 9 and 10 as amended year by year; HMRC's
// National Insurance rates and allowances of each year. Class 1A is charged at the secondary Class 1 rate
// (s.10(5)).
constexpr NationalInsuranceRow kNationalInsurance[] = {
    {2000, 122, 100, 0},  // 2000/01
    {2001, 119, 100, 0},  // 2001/02
    {2002, 118, 100, 0},  // 2002/03
    {2003, 128, 110, 10}, // 2003/04 to 2010/11: the 1 % above the upper limit, NIC Act 2002 ss.1-3
    {2011, 138, 120, 20}, // 2011/12 on: National Insurance Contributions Act 2011 ss.1, 2
};

// Flat fuel benefit charges by engine size (ICTA 1988 Sch 6A as it stood), 2001/02 and 2002/03.
constexpr int32_t kFlatFuelCharge[2][5] = {
    {1930, 2460, 3620, 2460, 3620}, // 2001/02
    {2240, 2850, 4200, 2850, 4200}, // 2002/03
};

// ITEPA 2003 s.150 and its amendments; HMRC's car fuel benefit charge multipliers (EIM25580).
constexpr std::pair<int32_t, int32_t> kFuelBenefitMultiplier[] = {
    {2003, 14400}, // 2003/04 to 2007/08
    {2008, 16900}, // 2008/09 and 2009/10
    {2010, 18000}, {2011, 18800}, {2012, 20200}, {2013, 21100}, {2014, 21700}, {2015, 22100},
    {2016, 22200}, {2017, 22600}, {2018, 23400}, {2019, 24100}, {2020, 24500}, {2021, 24600}, // 2021/22
};

// HMRC's VAT fuel scale charges by engine size (VAT Notice 700/64), the VAT itself, 2001/02 to 2006/07.
constexpr double kEngineSizeVat[6][5] = {
    {144.46, 183.19, 270.31, 134.04, 170.53}, // 2001/02
    {144.46, 183.19, 270.31, 134.04, 170.53}, // 2002/03
    {144.46, 183.19, 270.31, 134.04, 170.53}, // 2003/04
    {138.51, 175.00, 257.65, 128.82, 163.08}, // 2004/05
    {146.70, 185.43, 272.55, 140.74, 178.72}, // 2005/06
    {163.09, 206.28, 303.09, 154.89, 197.34}, // 2006/07
};

// HMRC's VAT fuel scale charges by CO2 band from 1 May 2007 (VAT Notice 700/64 of each year), the
// 12-month charge with VAT: columns 2007/08 to 2016/17, then 2017/18, which serves every later year.
constexpr int kCo2FirstKey = 120;
constexpr int kCo2LastKey = 240;
constexpr int kCo2Rows = (kCo2LastKey - kCo2FirstKey) / 5 + 1;
constexpr int kCo2Years = 11;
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

// The standard rate and its changes: 17.5 %; 15 % from 1 December 2008 (Value Added Tax (Change of Rate)
// Order 2008); 17.5 % again from 1 January 2010; 20 % from 4 January 2011 (Finance (No. 2) Act 2010 s.3).
struct VatPeriod {
    QDate from;
    double fraction; // r / (1 + r)
};
const VatPeriod kVatPeriods[] = {
    {QDate(1991, 4, 1), 7.0 / 47.0},
    {QDate(2008, 12, 1), 3.0 / 23.0},
    {QDate(2010, 1, 1), 7.0 / 47.0},
    {QDate(2011, 1, 4), 1.0 / 6.0},
};

// Approved mileage allowance payments (ITEPA 2003 s.230): 2001/02 by engine size for the first 4,000
// business miles (Finance Act 2001 Sch 12); from 2002/03 40p for the first 10,000 miles, 45p from 2011/12
// (Finance Act 2011 s.48); 25p above. Rows of one year are tried in order; ccTo 0 is any engine.
struct MileageRow {
    int32_t fromYear;
    int16_t ccFrom, ccTo;
    MileageRates rates;
};
constexpr MileageRow kStatutoryMileage[] = {
    {2001, 1501, 2000, {0.45f, 0.25f, 4000}}, {2001, 2001, 10000, {0.63f, 0.36f, 4000}},
    {2001, 0, 0, {0.40f, 0.25f, 4000}}, // up to 1500 cc, and no usable size
    {2002, 0, 0, {0.40f, 0.25f, 10000}},      {2011, 0, 0, {0.45f, 0.25f, 10000}},
};

} // namespace

std::optional<NationalInsuranceRates> NationalInsurance(int32_t year) {
    const NationalInsuranceRow* row = nullptr;
    for (const NationalInsuranceRow& r : kNationalInsurance)
        if (r.fromYear <= year)
            row = &r;
    if (!row)
        return std::nullopt;
    return NationalInsuranceRates{row->fromYear, row->employer / 1000.0, row->employeeMain / 1000.0,
                                  row->employeeAboveUpper / 1000.0, (1000 + row->employer) / 1000.0};
}

int32_t FlatFuelBenefitCharge(int32_t year, int column) {
    return kFlatFuelCharge[year - 2001][column];
}

std::optional<int32_t> FuelBenefitMultiplier(int32_t year) {
    std::optional<int32_t> multiplier;
    for (const auto& [from, sum] : kFuelBenefitMultiplier)
        if (from <= year)
            multiplier = sum;
    return multiplier;
}

double EngineSizeVatFuelScale(int32_t year, int column) {
    return kEngineSizeVat[year - 2001][column];
}

int32_t Co2FuelScaleCharge(int32_t year, int32_t co2) {
    const int16_t key = rt::CInt(std::floor(co2 / 5.0) * 5);
    const int row = (std::clamp<int>(key, kCo2FirstKey, kCo2LastKey) - kCo2FirstKey) / 5;
    const int column = (year >= kFirstCo2ScaleYear && year < kFirstCo2ScaleYear + kCo2Years - 1)
                           ? year - kFirstCo2ScaleYear
                           : kCo2Years - 1;
    return kCo2ScaleCharge[row][column];
}

double VatFraction(int32_t year) {
    // 2010/11 keeps the fraction of its rate averaged by days (18.13 %) rather than the fractions weighted.
    if (year == 2010)
        return 64.0 / 417.0;
    if (year <= 0) // past the period: the rate now
        return kVatPeriods[std::size(kVatPeriods) - 1].fraction;
    const QDate start(year, 4, 6);
    const QDate end(year + 1, 4, 6);
    double weighted = 0;
    int periods = 0;
    double only = 0;
    for (std::size_t i = 0; i < std::size(kVatPeriods); ++i) {
        const QDate from = std::max(start, kVatPeriods[i].from);
        const QDate to = i + 1 < std::size(kVatPeriods) ? std::min(end, kVatPeriods[i + 1].from) : end;
        if (from < to) {
            weighted += static_cast<double>(from.daysTo(to)) * kVatPeriods[i].fraction;
            only = kVatPeriods[i].fraction;
            ++periods;
        }
    }
    return periods == 1 ? only : weighted / static_cast<double>(start.daysTo(end));
}

double NoCo2VatFuelScale(int16_t cc) {
    return cc <= 1400 ? 168.83 : (cc <= 2000 ? 234.17 : 328.17);
}

MileageRates StatutoryMileageRates(int32_t year, int16_t cc) {
    const int32_t first = kStatutoryMileage[0].fromYear;
    int32_t rowYear = std::prev(std::end(kStatutoryMileage))->fromYear;
    for (const MileageRow& r : kStatutoryMileage)
        if (year >= first && r.fromYear <= year)
            rowYear = r.fromYear;
    for (const MileageRow& r : kStatutoryMileage)
        if (r.fromYear == rowYear && (r.ccTo == 0 || (cc >= r.ccFrom && cc <= r.ccTo)))
            return r.rates;
    return std::prev(std::end(kStatutoryMileage))->rates;
}

} // namespace core::rates
