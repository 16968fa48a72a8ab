// Annual vehicle excise duty of the car under the rules of the tax year selected on it.

#include "model/clsVehicle.h"

#include "runtime/num/Rounding.h"

#include <array>
#include <cstdint>

namespace {

// Rule sets, one per column of the rate tables: every year up to 2008 (0, past the end of the
// period, included), 2009, 2010, each year 2011 to 2016, then 2017 and every later year.
constexpr int kRuleSets = 10;
constexpr int kFirstYearRuleSet = 3; // 2011: first-year rates begin
constexpr int kLatestRuleSet = 9;    // 2017 and later

int RuleSetOf(int32_t year) {
    if (year >= 0 && year <= 2008)
        return 0;
    if (year >= 2009 && year <= 2016)
        return year - 2008;
    return kLatestRuleSet;
}

// Cars without a CO2 figure pay by engine size: up to 1549 cc, 1550 cc and over.
constexpr std::array<std::array<int16_t, 2>, kRuleSets> kEngineSizeRates{{
    {120, 185}, // up to 2008
    {125, 190}, // 2009
    {125, 205}, // 2010
    {130, 215}, // 2011
    {135, 220}, // 2012
    {140, 225}, // 2013
    {145, 230}, // 2014
    {145, 230}, // 2015
    {145, 235}, // 2016
    {150, 245}, // 2017 and later
}};

// CO2 bands in g/km, both ends included; the last band is open.
constexpr int kBands = 13;
constexpr std::array<int16_t, kBands - 1> kBandTops{100, 110, 120, 130, 140, 150,
                                                    165, 175, 185, 200, 225, 255};
constexpr int kFirstBandAbove225 = 11;

int BandOf(int16_t co2) {
    int band = 0;
    while (band < kBands - 1 && co2 > kBandTops[band])
        ++band;
    return band;
}

// Standard rates by band (rows) and rule set (columns). The up-to-2008 column holds the rate for
// cars registered after 23/03/2006; older cars in the two top bands pay kPre2006TopBandRate.
// Columns: up to 2008, 2009, 2010, 2011, 2012, 2013, 2014, 2015, 2016, 2017 and later.
constexpr std::array<std::array<int16_t, kRuleSets>, kBands> kStandardRates{{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                     // 1-100
    {35, 35, 20, 20, 20, 20, 20, 20, 20, 20},           // 101-110
    {35, 35, 30, 30, 30, 30, 30, 30, 30, 30},           // 111-120
    {120, 120, 90, 95, 100, 105, 110, 110, 110, 115},   // 121-130
    {120, 120, 110, 115, 120, 125, 130, 130, 130, 135}, // 131-140
    {120, 125, 125, 130, 135, 140, 145, 145, 145, 150}, // 141-150
    {145, 150, 155, 165, 170, 175, 180, 180, 185, 190}, // 151-165
    {170, 175, 180, 190, 195, 200, 205, 205, 210, 220}, // 166-175
    {170, 175, 200, 210, 215, 220, 225, 225, 230, 240}, // 176-185
    {210, 215, 235, 245, 250, 260, 265, 265, 270, 280}, // 186-200
    {210, 215, 245, 260, 270, 280, 285, 290, 295, 305}, // 201-225
    {400, 405, 425, 445, 460, 475, 485, 490, 500, 520}, // 226-255
    {400, 405, 435, 460, 475, 490, 500, 505, 515, 535}, // 256 and over
}};
constexpr int16_t kPre2006TopBandRate = 210;
const QDate kTopBandRegisteredAfter(2006, 3, 23);

// First-year rates by band (rows) and year (columns 2011 to 2016).
constexpr std::array<std::array<int16_t, 6>, kBands> kFirstYearRates2011{{
    {0, 0, 0, 0, 0, 0},                   // 1-100
    {0, 0, 0, 0, 0, 0},                   // 101-110
    {0, 0, 0, 0, 0, 0},                   // 111-120
    {0, 0, 0, 0, 0, 0},                   // 121-130
    {115, 120, 120, 130, 130, 130},       // 131-140
    {130, 135, 140, 145, 145, 145},       // 141-150
    {165, 170, 175, 180, 180, 185},       // 151-165
    {265, 275, 285, 290, 295, 300},       // 166-175
    {315, 325, 335, 345, 350, 355},       // 176-185
    {445, 460, 475, 485, 490, 500},       // 186-200
    {580, 600, 620, 635, 640, 650},       // 201-225
    {790, 815, 840, 860, 870, 885},       // 226-255
    {1000, 1030, 1065, 1090, 1100, 1120}, // 256 and over
}};

// First-year rates of cars registered on or after 01/04/2017, with their own bands.
struct Band {
    int16_t upTo;
    int16_t rate;
};
constexpr std::array<Band, 12> kFirstYearRates2017{{
    {50, 10},
    {75, 25},
    {90, 100},
    {100, 120},
    {110, 140},
    {130, 160},
    {150, 200},
    {170, 500},
    {190, 800},
    {225, 1200},
    {255, 1700},
    {INT16_MAX, 2000},
}};
const QDate kRegisteredUnder2017Rules(2017, 4, 1);
constexpr int16_t kStandardRate2017 = 140;
constexpr int16_t kExpensiveCarSupplement = 310;
constexpr double kExpensiveCarListPrice = 40000;

const QDate kEngineSizeOnlyBefore(2001, 3, 1);
constexpr int16_t kLargestSmallEngine = 1549;

int16_t EngineSizeRate(int ruleSet, int16_t cubicCapacity) {
    return kEngineSizeRates[ruleSet][cubicCapacity <= kLargestSmallEngine ? 0 : 1];
}

// A car counts as new for the tax year when registered on or after 13 March of its start year.
bool InFirstYear(const QDate& regDate, int32_t year) {
    return regDate >= QDate(year, 3, 13);
}

int16_t FirstYearRate2017(int16_t co2) {
    for (const Band& band : kFirstYearRates2017)
        if (co2 <= band.upTo)
            return band.rate;
    return kFirstYearRates2017.back().rate;
}

} // namespace

double clsVehicle::RoadTax() {
    const QDate regDate = RegDate();
    const int16_t co2 = rt::CheckedInt16(CO2EmissionActual());
    const QString& fuel = Fuel();

    // An unset registration date counts as an old car.
    if (!regDate.isValid() || regDate < kEngineSizeOnlyBefore)
        return EngineSizeRate(0, CubicCapacity());

    const int32_t year = FromTaxYear();
    const int ruleSet = RuleSetOf(year);
    if (co2 <= 0)
        return EngineSizeRate(ruleSet, CubicCapacity());
    if (fuel != QLatin1String("Petrol") && fuel != QLatin1String("Diesel"))
        return 0;

    const int band = BandOf(co2);
    if (ruleSet < kFirstYearRuleSet) {
        if (ruleSet == 0 && band >= kFirstBandAbove225 && regDate <= kTopBandRegisteredAfter)
            return kPre2006TopBandRate;
        return kStandardRates[band][ruleSet];
    }
    if (ruleSet < kLatestRuleSet) {
        if (InFirstYear(regDate, year))
            return kFirstYearRates2011[band][ruleSet - kFirstYearRuleSet];
        return kStandardRates[band][ruleSet];
    }
    if (regDate < kRegisteredUnder2017Rules)
        return kStandardRates[band][kLatestRuleSet];
    if (InFirstYear(regDate, year))
        return FirstYearRate2017(co2);
    return ListPrice() >= kExpensiveCarListPrice ? kStandardRate2017 + kExpensiveCarSupplement
                                                 : kStandardRate2017;
}
