// The rates of each tax year against HMRC's published figures, typed from the sources named on each row:
// National Insurance (HMRC's rates and allowances of the year; SSCBA 1992 ss.8-10 and 15, NIC Act 2002
// ss.1-3, NIC Act 2011 ss.1-2; Class 1A at the secondary rate, s.10), the appropriate percentages of a car
// without a CO2 figure (ITEPA 2003 ss.140-142; EIM24950, EIM24975), the top percentage and the diesel
// supplement (EIM24650, EIM24700), the price cap (EIM24440), the fuel benefit (ICTA 1988 s.158 flat
// charges; ITEPA 2003 s.150 and EIM25580 multipliers), the VAT fuel scale (HMRC's valuation tables, VATA
// 1994 s.57), capital allowance rates (CAA 2001 ss.56, 104D), approved mileage rates (ITEPA 2003 s.230;
// EIM31240) and the optional remuneration rules (ITEPA 2003 s.69A; EIM44030).

#include "core/TaxYearRates.h"

#include "runtime/error/RuntimeError.h"
#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using core::rates::OptionalRemunerationRules;

struct Percents {
    int small, medium, large; // up to 1,400 cc, 1,401-2,000 cc, over 2,000 cc
};

struct PublishedYear {
    int year;
    double niEmployer, class1A, niEmployee, niEmployeeAboveUpper; // percent
    int topRate, dieselSupplement;
    Percents before1998, noFigurePetrol, noFigureDiesel;
    int priceCap;       // 0: none
    int fuelCharge;     // 2001/02 and 2002/03: the flat charge of a 1,401-2,000 cc petrol car; else 0
    int fuelMultiplier; // from 2003/04
    int scale140, scale175, scaleTop; // 12-month VAT fuel scale charge with VAT; 0 where not checked
    double vatStart;                  // standard VAT rate on 6 April
    int mainRate, specialRate;
    double mileageFirst, mileageAbove; // 1,600 cc
    int mileageBarrier;
    OptionalRemunerationRules optionalRemuneration;
};

constexpr auto kNone = OptionalRemunerationRules::None;
constexpr auto kFrom2017 = OptionalRemunerationRules::ArrangementsFrom;
constexpr auto kAll = OptionalRemunerationRules::AllArrangements;

// clang-format off
const PublishedYear kPublished[] = {
    // 2001/02: NI 11.9 % / 10 %; benefit by business miles; flat fuel 2,460 (1,401-2,000 cc petrol); CA 25 %;
    // mileage 1,501-2,000 cc 45p / 25p above 4,000 miles (FA 2001 Sch 12).
    {2001, 11.9, 11.9, 10, 0, 35, 0, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 80000, 2460, 0, 0, 0, 0,
     17.5, 25, 0, 0.45, 0.25, 4000, kNone},
    // 2002/03: NI 11.8 %; s.142 15/22/32 %, s.140 15/25/35 %, diesel +3 %; flat fuel 2,850; 40p/25p, 10,000.
    {2002, 11.8, 11.8, 10, 0, 35, 3, {15, 22, 32}, {15, 25, 35}, {18, 28, 35}, 80000, 2850, 0, 0, 0, 0,
     17.5, 25, 0, 0.40, 0.25, 10000, kNone},
    // 2003/04 to 2007/08: NI 12.8 % / 11 % / 1 % (NIC Act 2002); multiplier 14,400.
    {2003, 12.8, 12.8, 11, 1, 35, 3, {15, 22, 32}, {15, 25, 35}, {18, 28, 35}, 80000, 0, 14400, 0, 0, 0,
     17.5, 25, 0, 0.40, 0.25, 10000, kNone},
    {2004, 12.8, 12.8, 11, 1, 35, 3, {15, 22, 32}, {15, 25, 35}, {18, 28, 35}, 80000, 0, 14400, 0, 0, 0,
     17.5, 25, 0, 0.40, 0.25, 10000, kNone},
    {2005, 12.8, 12.8, 11, 1, 35, 3, {15, 22, 32}, {15, 25, 35}, {18, 28, 35}, 80000, 0, 14400, 0, 0, 0,
     17.5, 25, 0, 0.40, 0.25, 10000, kNone},
    {2006, 12.8, 12.8, 11, 1, 35, 3, {15, 22, 32}, {15, 25, 35}, {18, 28, 35}, 80000, 0, 14400, 0, 0, 0,
     17.5, 25, 0, 0.40, 0.25, 10000, kNone},
    // 2007/08: VAT fuel scale by CO2 from 1 May 2007 (SI 2007/966): 140 or less 730, 175 1,075, 240 or more
    // 1,705.
    {2007, 12.8, 12.8, 11, 1, 35, 3, {15, 22, 32}, {15, 25, 35}, {18, 28, 35}, 80000, 0, 14400, 730, 1075, 1705,
     17.5, 25, 0, 0.40, 0.25, 10000, kNone},
    // 2008/09: multiplier 16,900; CA main 20 % and special rate 10 % from April 2008 (CAA 2001 ss.56, 104D as
    // amended by FA 2008); VAT fuel scale
    // from 1 May 2008 (Budget 2008 note BN76): 140 g/km 885, 175 g/km 1,270, 235 or more 1,935.
    {2008, 12.8, 12.8, 11, 1, 35, 3, {15, 22, 32}, {15, 25, 35}, {18, 28, 35}, 80000, 0, 16900, 885, 1270, 1935,
     17.5, 20, 10, 0.40, 0.25, 10000, kNone},
    // 2009/10: 16,900; VAT 15 % on 6 April 2009 (Change of Rate Order 2008); VAT fuel scale from 1 May 2009
    // (SI 2009/1030): 805, 1,160, 235 or more 1,765.
    {2009, 12.8, 12.8, 11, 1, 35, 3, {15, 22, 32}, {15, 25, 35}, {18, 28, 35}, 80000, 0, 16900, 805, 1160, 1765,
     15, 20, 10, 0.40, 0.25, 10000, kNone},
    // 2010/11: 18,000; the last year of the price cap (FA 2009 Sch 28).
    {2010, 12.8, 12.8, 11, 1, 35, 3, {15, 22, 32}, {15, 25, 35}, {18, 28, 35}, 80000, 0, 18000, 0, 0, 0,
     17.5, 20, 10, 0.40, 0.25, 10000, kNone},
    // 2011/12: NI 13.8 % / 12 % / 2 % (NIC Act 2011); 18,800; VAT 20 % from 4 January 2011; 45p (FA 2011
    // s.48); VAT fuel scale from 1 May 2011 (SI 2011/898): 1,135, 1,575, 225 or more 2,205.
    {2011, 13.8, 13.8, 12, 2, 35, 3, {15, 22, 32}, {15, 25, 35}, {18, 28, 35}, 0, 0, 18800, 1135, 1575, 2205,
     20, 20, 10, 0.45, 0.25, 10000, kNone},
    // 2012/13: 20,200; CA 18 % and 8 % from April 2012 (FA 2011 s.10).
    {2012, 13.8, 13.8, 12, 2, 35, 3, {15, 22, 32}, {15, 25, 35}, {18, 28, 35}, 0, 0, 20200, 0, 0, 0,
     20, 18, 8, 0.45, 0.25, 10000, kNone},
    // 2013/14: 21,100; VAT fuel scale from 1 May 2013 (SI 2013/659): 1,215, 1,685, 225 or more 2,360.
    {2013, 13.8, 13.8, 12, 2, 35, 3, {15, 22, 32}, {15, 25, 35}, {18, 28, 35}, 0, 0, 21100, 1215, 1685, 2360,
     20, 18, 8, 0.45, 0.25, 10000, kNone},
    {2014, 13.8, 13.8, 12, 2, 35, 3, {15, 22, 32}, {15, 25, 35}, {18, 28, 35}, 0, 0, 21700, 0, 0, 0,
     20, 18, 8, 0.45, 0.25, 10000, kNone},
    // 2015/16: top rate 37 % (EIM24650); no figure 15/25/37 %, diesel 18/28/37 %; 22,100.
    {2015, 13.8, 13.8, 12, 2, 37, 3, {15, 22, 32}, {15, 25, 37}, {18, 28, 37}, 0, 0, 22100, 0, 0, 0,
     20, 18, 8, 0.45, 0.25, 10000, kNone},
    // 2016/17: 16/27/37 % for both kinds (EIM24950, EIM24975), diesel 19/30/37 %; 22,200.
    {2016, 13.8, 13.8, 12, 2, 37, 3, {16, 27, 37}, {16, 27, 37}, {19, 30, 37}, 0, 0, 22200, 0, 0, 0,
     20, 18, 8, 0.45, 0.25, 10000, kNone},
    // 2017/18: 18/29/37 %, diesel 21/32/37 %; 22,600; VAT fuel scale from 1 May 2017: 1,013, 1,405, 1,969;
    // optional remuneration for arrangements from 6 April 2017 (F(No.2)A 2017 s.7, EIM44030).
    {2017, 13.8, 13.8, 12, 2, 37, 3, {18, 29, 37}, {18, 29, 37}, {21, 32, 37}, 0, 0, 22600, 1013, 1405, 1969,
     20, 18, 8, 0.45, 0.25, 10000, kFrom2017},
    // 2018/19: diesel supplement 4 % (EIM24700): 24/35/37 %; 20/31/37 %; 23,400; 1,013, 1,404, 1,967.
    {2018, 13.8, 13.8, 12, 2, 37, 4, {20, 31, 37}, {20, 31, 37}, {24, 35, 37}, 0, 0, 23400, 1013, 1404, 1967,
     20, 18, 8, 0.45, 0.25, 10000, kFrom2017},
    // 2019/20: 23/34/37 %, diesel 27/37/37 %; 24,100; 1,066, 1,478, 2,071; special rate 6 % from April 2019 (CAA 2001
    // s.104D as amended by FA 2018).
    {2019, 13.8, 13.8, 12, 2, 37, 4, {23, 34, 37}, {23, 34, 37}, {27, 37, 37}, 0, 0, 24100, 1066, 1478, 2071,
     20, 18, 6, 0.45, 0.25, 10000, kFrom2017},
    // 2020/21: 24/35/37 %, diesel 28/37/37 %; 24,500; 1,047, 1,452, 2,033.
    {2020, 13.8, 13.8, 12, 2, 37, 4, {24, 35, 37}, {24, 35, 37}, {28, 37, 37}, 0, 0, 24500, 1047, 1452, 2033,
     20, 18, 6, 0.45, 0.25, 10000, kFrom2017},
    // 2021/22: 24,600; 1,053, 1,460, 2,045; every arrangement inside the rules from 6 April 2021.
    {2021, 13.8, 13.8, 12, 2, 37, 4, {24, 35, 37}, {24, 35, 37}, {28, 37, 37}, 0, 0, 24600, 1053, 1460, 2045,
     20, 18, 6, 0.45, 0.25, 10000, kAll},
};
// clang-format on

TEST(TaxYearRatesTest, EveryYearAgreesWithThePublishedFigures) {
    using namespace core::rates;
    int32_t next = kFirstYear;
    for (const PublishedYear& p : kPublished) {
        ASSERT_EQ(p.year, next++) << "the table walks the years in order";
        const std::string year = YearLabel(p.year).toStdString();
        SCOPED_TRACE(year);
        ASSERT_TRUE(HasRates(p.year));
        const TaxYearRecord& r = RatesOf(p.year);
        EXPECT_EQ(r.year, p.year);
        EXPECT_NE(std::string(r.source), "");

        const NationalInsuranceRates ni = *NationalInsurance(p.year);
        EXPECT_DOUBLE_EQ(ni.employer * 100, p.niEmployer);
        EXPECT_DOUBLE_EQ(ni.class1A * 100, p.class1A);
        EXPECT_DOUBLE_EQ(ni.employeeMain * 100, p.niEmployee);
        EXPECT_DOUBLE_EQ(ni.employeeAboveUpper * 100, p.niEmployeeAboveUpper);

        EXPECT_EQ(r.byBusinessMiles, p.year == 2001);
        EXPECT_EQ(r.benefitTopRate, p.topRate);
        EXPECT_EQ(r.dieselSupplement, p.dieselSupplement);
        if (p.year > 2001) {
            const int16_t sizes[] = {1400, 2000, 2001};
            const Percents* kinds[] = {&p.before1998, &p.noFigurePetrol, &p.noFigureDiesel};
            for (int k = 0; k < 3; ++k) {
                const bool before1998 = k == 0;
                const bool diesel = k == 2;
                const int expected[] = {kinds[k]->small, kinds[k]->medium, kinds[k]->large};
                for (int s = 0; s < 3; ++s)
                    EXPECT_EQ(EngineSizePercent(p.year, before1998, diesel, sizes[s]), expected[s])
                        << "kind " << k << ", " << sizes[s] << " cc";
                // Without an engine size: the top band of the car's kind.
                EXPECT_EQ(EngineSizePercent(p.year, before1998, diesel, 0), kinds[k]->large) << "kind " << k;
            }
            // A diesel registered before 1998 pays no supplement.
            EXPECT_EQ(EngineSizePercent(p.year, true, true, 1400), p.before1998.small);
        }
        EXPECT_EQ(r.listPriceCap, p.priceCap);

        if (p.fuelCharge > 0) {
            EXPECT_EQ(FlatFuelBenefitCharge(p.year, false, 1600), p.fuelCharge);
            EXPECT_EQ(r.fuelMultiplier, 0);
        } else {
            EXPECT_EQ(r.fuelMultiplier, p.fuelMultiplier);
        }

        if (p.scale140 > 0) {
            EXPECT_EQ(Co2FuelScaleCharge(p.year, 140, 1600), p.scale140);
            EXPECT_EQ(Co2FuelScaleCharge(p.year, 179, 1600), p.scale175);
            EXPECT_EQ(Co2FuelScaleCharge(p.year, 300, 1600), p.scaleTop);
            // A car without a CO2 figure: the row its engine size stands for.
            EXPECT_EQ(Co2FuelScaleCharge(p.year, 0, 1400), p.scale140);
            EXPECT_EQ(Co2FuelScaleCharge(p.year, 0, 1401), p.scale175);
            EXPECT_EQ(Co2FuelScaleCharge(p.year, 0, 2001), p.scaleTop);
        }

        const QDate april6(p.year, 4, 6);
        EXPECT_DOUBLE_EQ(VatRateOver(april6, april6), p.vatStart / 100);

        EXPECT_EQ(WritingDownRate(p.year, false), p.mainRate);
        EXPECT_EQ(WritingDownRate(p.year, true), p.specialRate);

        const MileageRates m = StatutoryMileageRates(p.year, 1600);
        EXPECT_FLOAT_EQ(m.upToBarrier, static_cast<float>(p.mileageFirst));
        EXPECT_FLOAT_EQ(m.aboveBarrier, static_cast<float>(p.mileageAbove));
        EXPECT_EQ(m.barrier, p.mileageBarrier);

        EXPECT_EQ(r.optionalRemuneration, p.optionalRemuneration);
        // The capital contribution's deduction is whole in a part year in 2017/18 and 2018/19 only; from
        // 2019/20 it is apportioned like the rest (ITEPA 2003 s.132A; EIM44071).
        EXPECT_EQ(r.capitalContributionWhole, p.year == 2017 || p.year == 2018);
    }
    EXPECT_EQ(next, kLastYear + 1) << "the table walks every year to 2021/22";
}

// Every row of every year's VAT fuel scale table (VATA 1994 s.57(3), Table A) against the figures typed
// from its Order or, from 2014/15, the valuation table HMRC publishes: the 12-month VAT-inclusive charge.
// To 2006/07 by engine size, the record holding the VAT in the charge: 7/47 of it in pence, as HMRC's
// tables give it (to 2004/05 with the part-penny dropped, so 970 gives 144.46 and 1,095 gives 163.08;
// from 2005/06 to the nearest penny, 1,245 giving 185.43 and 1,095 163.09).
struct EngineSizeScale {
    int year;
    const char* order;
    int charge[5]; // petrol up to 1,400 cc, 1,401-2,000 cc, over 2,000 cc; diesel up to 2,000 cc, over
    double vat[5];
};
// clang-format off
const EngineSizeScale kEngineSizeScales[] = {
    {2001, "SI 2001/736", {970, 1230, 1815, 900, 1145}, {144.46, 183.19, 270.31, 134.04, 170.53}},
    // 905 x 7/47 = 134.787, 1,145: 170.532, 1,690: 251.702, 850: 126.596, 1,075: 160.106.
    {2002, "SI 2002/1099", {905, 1145, 1690, 850, 1075}, {134.78, 170.53, 251.70, 126.59, 160.10}},
    // 950 x 7/47 = 141.489, 1,200: 178.723, 1,770: 263.617, 900: 134.043, 1,135: 169.043.
    {2003, "SI 2003/1057", {950, 1200, 1770, 900, 1135}, {141.48, 178.72, 263.61, 134.04, 169.04}},
    {2004, "SI 2004/776", {930, 1175, 1730, 865, 1095}, {138.51, 175.00, 257.65, 128.82, 163.08}},
    // HMRC's table of 2005/06 prints the VAT due per vehicle: 146.70, 185.43, 272.55, 140.74, 178.72.
    {2005, "SI 2005/722", {985, 1245, 1830, 945, 1200}, {146.70, 185.43, 272.55, 140.74, 178.72}},
    // 1,095 x 7/47 = 163.085, 1,385: 206.277, 2,035: 303.085, 1,040: 154.894, 1,325: 197.340.
    {2006, "SI 2006/868", {1095, 1385, 2035, 1040, 1325}, {163.09, 206.28, 303.09, 154.89, 197.34}},
};
// clang-format on

// From 2007/08 by CO2: the charge of each band of 5 g/km from the first ("X or less") to the top ("N or
// more"); a figure between bands takes the band below, and a car without one the band of its engine size:
// 140 up to 1,400 cc, 175 to 2,000 cc, the top band above (Note 6 to Table A).
struct Co2Scale {
    int year;
    const char* source;
    int first, top; // g/km
    std::vector<int> charges;
};
// clang-format off
const Co2Scale kCo2Scales[] = {
    {2007, "SI 2007/966", 140, 240, {730, 780, 830, 880, 925, 975, 1025, 1075, 1120, 1170, 1220, 1270, 1315,
                                     1365, 1415, 1465, 1510, 1560, 1610, 1660, 1705}},
    // 2008/09 as Budget 2008 note BN76 sets out the table of SI 2008/722.
    {2008, "SI 2008/722", 120, 235,
     {555, 830, 830, 830, 885, 940, 995, 1050, 1105, 1160, 1215, 1270, 1325, 1380, 1435, 1490, 1545, 1605, 1660,
      1715, 1770, 1825, 1880, 1935}},
    {2009, "SI 2009/1030", 120, 235,
     {505, 755, 755, 755, 805, 855, 905, 960, 1010, 1060, 1110, 1160, 1210, 1260, 1310, 1360, 1410, 1465, 1515,
      1565, 1615, 1665, 1715, 1765}},
    {2010, "SI 2010/919", 120, 230,
     {570, 850, 850, 910, 965, 1020, 1080, 1135, 1190, 1250, 1305, 1360, 1420, 1475, 1530, 1590, 1645, 1705,
      1760, 1815, 1875, 1930, 1985}},
    {2011, "SI 2011/898", 120, 225,
     {630, 945, 1010, 1070, 1135, 1200, 1260, 1325, 1385, 1450, 1515, 1575, 1640, 1705, 1765, 1830, 1890, 1955,
      2020, 2080, 2145, 2205}},
    {2012, "SI 2012/882", 120, 225,
     {665, 1000, 1065, 1135, 1200, 1270, 1335, 1400, 1470, 1535, 1600, 1670, 1735, 1800, 1870, 1935, 2000, 2070,
      2135, 2200, 2270, 2335}},
    {2013, "SI 2013/659", 120, 225,
     {675, 1010, 1080, 1145, 1215, 1280, 1350, 1415, 1485, 1550, 1620, 1685, 1755, 1820, 1890, 1955, 2025, 2090,
      2160, 2225, 2295, 2360}},
    // HMRC's 1-month table of 2014/15 is each of these divided by 12, the pence dropped: 52, 78, 83, 88, 94, 99,
    // 104, 109, 115, 120, 125, 130, 136, 141, 146, 151, 156, 161, 167, 172, 177, 182.
    {2014, "HMRC table from 1 May 2014", 120, 225,
     {627, 939, 1004, 1064, 1129, 1190, 1255, 1315, 1381, 1441, 1506, 1567, 1632, 1692, 1757, 1818, 1883, 1943,
      2008, 2069, 2134, 2194}},
    // 2015/16: no copy of HMRC's table could be read here; these are the record's figures, unchecked.
    {2015, "HMRC table from 1 May 2015", 120, 225,
     {536, 802, 857, 909, 965, 1016, 1072, 1123, 1179, 1231, 1286, 1338, 1393, 1445, 1501, 1552, 1608, 1660,
      1715, 1767, 1822, 1874}},
    {2016, "HMRC table from 1 May 2016", 120, 225,
     {467, 699, 747, 792, 841, 886, 934, 979, 1028, 1073, 1121, 1166, 1214, 1259, 1308, 1353, 1401, 1446, 1495,
      1540, 1588, 1633}},
    {2017, "HMRC table from 1 May 2017", 120, 225,
     {563, 842, 901, 955, 1013, 1068, 1126, 1180, 1239, 1293, 1351, 1405, 1464, 1518, 1577, 1631, 1689, 1743,
      1802, 1856, 1914, 1969}},
    {2018, "HMRC table from 1 May 2018", 120, 225,
     {562, 842, 900, 954, 1013, 1067, 1125, 1179, 1238, 1292, 1350, 1404, 1463, 1517, 1575, 1630, 1688, 1742,
      1801, 1855, 1913, 1967}},
    {2019, "HMRC table from 1 May 2019", 120, 225,
     {592, 886, 947, 1004, 1066, 1123, 1184, 1241, 1303, 1360, 1421, 1478, 1540, 1597, 1658, 1715, 1777, 1834,
      1895, 1952, 2014, 2071}},
    {2020, "HMRC table from 1 May 2020", 120, 225,
     {581, 870, 930, 986, 1047, 1103, 1163, 1219, 1279, 1335, 1396, 1452, 1512, 1568, 1628, 1684, 1745, 1801,
      1861, 1917, 1977, 2033}},
    {2021, "HMRC table from 1 May 2021", 120, 225,
     {585, 875, 936, 992, 1053, 1109, 1170, 1226, 1287, 1343, 1404, 1460, 1521, 1577, 1638, 1694, 1755, 1811,
      1872, 1928, 1989, 2045}},
};
// clang-format on

TEST(TaxYearRatesTest, EveryVatFuelScaleTableAgreesWithItsSource) {
    using namespace core::rates;
    int32_t next = kFirstYear;
    for (const EngineSizeScale& t : kEngineSizeScales) {
        ASSERT_EQ(t.year, next++) << "the engine-size tables walk the years in order";
        const std::string year = YearLabel(t.year).toStdString() + " (" + t.order + ")";
        EXPECT_NE(std::string(RatesOf(t.year).source).find(t.order), std::string::npos)
            << year << ": the record cites its Order";
        const struct {
            bool diesel;
            int16_t cc;
        } columns[] = {{false, 1400}, {false, 2000}, {false, 2001}, {true, 2000}, {true, 2001}};
        for (int c = 0; c < 5; ++c) {
            // The typed VAT belongs to the typed charge: 7/47 of it, the part-penny dropped or rounded.
            const double exact = t.charge[c] * 7.0 / 47.0;
            EXPECT_GT(t.vat[c], exact - 0.01) << year << ", column " << c;
            EXPECT_LT(t.vat[c], exact + 0.005) << year << ", column " << c;
            EXPECT_DOUBLE_EQ(VatFuelScaleVat(t.year, columns[c].diesel, columns[c].cc, 150), t.vat[c])
                << year << ", " << (columns[c].diesel ? "diesel " : "petrol ") << columns[c].cc << " cc";
        }
        // The lower edges of the bands.
        EXPECT_DOUBLE_EQ(VatFuelScaleVat(t.year, false, 1401, 0), t.vat[1]) << year;
        EXPECT_DOUBLE_EQ(VatFuelScaleVat(t.year, true, 1400, 0), t.vat[3]) << year;
    }
    for (const Co2Scale& t : kCo2Scales) {
        ASSERT_EQ(t.year, next++) << "the CO2 tables walk the years in order";
        const std::string year = YearLabel(t.year).toStdString() + " (" + t.source + ")";
        ASSERT_EQ(static_cast<int>(t.charges.size()), (t.top - t.first) / 5 + 1) << year;
        EXPECT_NE(std::string(RatesOf(t.year).source).find(t.source), std::string::npos)
            << year << ": the record cites its table";
        for (std::size_t i = 0; i < t.charges.size(); ++i) {
            const int band = t.first + 5 * static_cast<int>(i);
            for (const int co2 : {band, band + 4})
                EXPECT_EQ(Co2FuelScaleCharge(t.year, co2, 1600), t.charges[i])
                    << year << ", " << co2 << " g/km";
        }
        EXPECT_EQ(Co2FuelScaleCharge(t.year, 1, 1600), t.charges.front()) << year << ", 1 g/km";
        for (const int co2 : {t.top + 5, t.top + 40, 999})
            EXPECT_EQ(Co2FuelScaleCharge(t.year, co2, 1600), t.charges.back())
                << year << ", " << co2 << " g/km";
        // Without a CO2 figure: the row of the engine size.
        const auto bandCharge = [&t](int band) {
            return t.charges[static_cast<std::size_t>((band - t.first) / 5)];
        };
        EXPECT_EQ(Co2FuelScaleCharge(t.year, 0, 1400), bandCharge(140)) << year;
        EXPECT_EQ(Co2FuelScaleCharge(t.year, 0, 2000), bandCharge(175)) << year;
        EXPECT_EQ(Co2FuelScaleCharge(t.year, 0, 2001), t.charges.back()) << year;
    }
    EXPECT_EQ(next, kLastYear + 1) << "the tables walk every year to 2021/22";
}

// 2001/02 by engine size (FA 2001 Sch 12): up to 1,500 cc 40p, 1,501-2,000 cc 45p, over 2,000 cc 63p for
// the first 4,000 miles; 25p, 25p and 36p above.
TEST(TaxYearRatesTest, MileageRatesOf2001ByEngineSize) {
    const struct {
        int16_t cc;
        float first, above;
    } rows[] = {{1500, 0.40f, 0.25f}, {1501, 0.45f, 0.25f}, {2000, 0.45f, 0.25f}, {2001, 0.63f, 0.36f}};
    for (const auto& row : rows) {
        const core::rates::MileageRates m = core::rates::StatutoryMileageRates(2001, row.cc);
        EXPECT_FLOAT_EQ(m.upToBarrier, row.first) << row.cc;
        EXPECT_FLOAT_EQ(m.aboveBarrier, row.above) << row.cc;
        EXPECT_EQ(m.barrier, 4000) << row.cc;
    }
}

// The business miles at a year's rates go by the record's barrier, whatever it is (ITEPA 2003 s.230: the
// first rate up to the barrier, the second above): 2021/22's 45p to 10,000 miles and 25p above gives
// 12,000 miles 4,500.00 + 500.00; a record with a barrier of 8,000 at 50p and 30p gives 4,000.00 and
// 1,200.00, and 6,000 miles 3,000.00 and nothing above. Rates without a barrier give nothing.
TEST(TaxYearRatesTest, MileageAllowanceGoesByTheRecordsBarrier) {
    using core::rates::MileageRates;
    const struct {
        MileageRates rates;
        double miles, upTo, above;
    } rows[] = {
        {core::rates::StatutoryMileageRates(2021, 1600), 12000, 4500, 500},
        {core::rates::StatutoryMileageRates(2001, 2500), 5000, 2520, 360}, // 4,000 x 63p, 1,000 x 36p
        {{0.50f, 0.30f, 8000}, 12000, 4000, 1200},
        {{0.50f, 0.30f, 8000}, 6000, 3000, 0},
        {{0.50f, 0.30f, 8000}, 8000, 4000, 0},
        {{0.50f, 0.30f, 0}, 12000, 0, 0},
    };
    for (const auto& row : rows) {
        const core::rates::MileageAllowance a = core::rates::StatutoryMileageAllowance(row.rates, row.miles);
        EXPECT_NEAR(a.upToBarrier, row.upTo, 0.005) << row.rates.barrier << ", " << row.miles;
        EXPECT_NEAR(a.aboveBarrier, row.above, 0.005) << row.rates.barrier << ", " << row.miles;
    }
}

// The rate over days that straddle a change: 2008/09 has 239 days at 17.5 % (6 April to 30 November 2008)
// and 126 at 15 %: (239 x 17.5 + 126 x 15) / 365 = 16.6370 %; 2010/11 has 273 days at 17.5 % and 92 at
// 20 % (from 4 January 2011): 18.1301 %; the first three months of 2010 were at 17.5 % again.
TEST(TaxYearRatesTest, VatRateIsWeighedByTheDaysAtEachRate) {
    EXPECT_NEAR(core::rates::VatRateOver(QDate(2008, 4, 6), QDate(2009, 4, 5)), 0.166370, 0.0000005);
    EXPECT_NEAR(core::rates::VatRateOver(QDate(2010, 4, 6), QDate(2011, 4, 5)), 0.181301, 0.0000005);
    EXPECT_DOUBLE_EQ(core::rates::VatRateOver(QDate(2010, 1, 1), QDate(2010, 4, 5)), 0.175);
    EXPECT_FALSE(core::rates::OneVatRateThrough(2008));
    EXPECT_FALSE(core::rates::OneVatRateThrough(2009));
    EXPECT_FALSE(core::rates::OneVatRateThrough(2010));
    EXPECT_TRUE(core::rates::OneVatRateThrough(2011));
}

// Road tax (VERA 1994 Sch 1), typed from each year's Act (legislation.gov.uk, as named in each row) onto the
// thirteen bands A to M of 2010 (1-100, 101-110, 111-120, 121-130, 131-140, 141-150, 151-165, 166-175,
// 176-185, 186-200, 201-225, 226-255, over 255 g/km), the earlier years' wider bands spread over them.
struct PublishedRoadTax {
    int year;
    const char* act;
    int small, large;                 // general rate: up to 1,549 cc, over
    std::array<int, 13> petrol;       // any licence but the first
    std::array<int, 13> diesel;       // the premium rate to 2006/07
    int pre2006Petrol, pre2006Diesel; // over 225 g/km, registered before 23 March 2006
    std::array<int, 13> first;        // first licence, 2010/11 to 2016/17
};
constexpr std::array<int, 13> kSame{};
// clang-format off
const PublishedRoadTax kRoadTaxYears[] = {
    // 2001/02: up to 150 g/km 100 (diesel 110), to 165 120 (130), to 185 140 (150), over 155 (160).
    {2001, "FA 2000 Sch 3", 105, 160, {100, 100, 100, 100, 100, 100, 120, 140, 140, 155, 155, 155, 155},
     {110, 110, 110, 110, 110, 110, 130, 150, 150, 160, 160, 160, 160}, 155, 160, kSame},
    {2002, "FA 2002", 105, 160, {70, 70, 70, 100, 100, 100, 120, 140, 140, 155, 155, 155, 155},
     {80, 80, 80, 110, 110, 110, 130, 150, 150, 160, 160, 160, 160}, 155, 160, kSame},
    {2003, "FA 2003 s.14", 110, 165, {65, 75, 75, 105, 105, 105, 125, 145, 145, 160, 160, 160, 160},
     {75, 85, 85, 115, 115, 115, 135, 155, 155, 165, 165, 165, 165}, 160, 165, kSame},
    {2004, "FA 2003 s.14", 110, 165, {65, 75, 75, 105, 105, 105, 125, 145, 145, 160, 160, 160, 160},
     {75, 85, 85, 115, 115, 115, 135, 155, 155, 165, 165, 165, 165}, 160, 165, kSame},
    {2005, "Budget 2005", 110, 170, {65, 75, 75, 105, 105, 105, 125, 150, 150, 165, 165, 165, 165},
     {75, 85, 85, 115, 115, 115, 135, 160, 160, 170, 170, 170, 170}, 165, 170, kSame},
    {2006, "FA 2006 s.13", 110, 175, {0, 40, 40, 100, 100, 100, 125, 150, 150, 190, 190, 210, 210},
     {0, 50, 50, 110, 110, 110, 135, 160, 160, 195, 195, 215, 215}, 190, 195, kSame},
    {2007, "FA 2007 s.11", 115, 180, {0, 35, 35, 115, 115, 115, 140, 165, 165, 205, 205, 300, 300},
     kSame, 205, 205, kSame},
    {2008, "FA 2008 s.17", 120, 185, {0, 35, 35, 120, 120, 120, 145, 170, 170, 210, 210, 400, 400},
     kSame, 210, 210, kSame},
    {2009, "FA 2009 s.13", 125, 190, {0, 35, 35, 120, 120, 125, 150, 175, 175, 215, 215, 405, 405},
     kSame, 215, 215, kSame},
    {2010, "FA 2009 s.14", 125, 205, {0, 20, 30, 90, 110, 125, 155, 180, 200, 235, 245, 425, 435},
     kSame, 245, 245, {0, 0, 0, 0, 110, 125, 155, 250, 300, 425, 550, 750, 950}},
    {2011, "FA 2011 s.21", 130, 215, {0, 20, 30, 95, 115, 130, 165, 190, 210, 245, 260, 445, 460},
     kSame, 260, 260, {0, 0, 0, 0, 115, 130, 165, 265, 315, 445, 580, 790, 1000}},
    {2012, "FA 2012 s.195", 135, 220, {0, 20, 30, 100, 120, 135, 170, 195, 215, 250, 270, 460, 475},
     kSame, 270, 270, {0, 0, 0, 0, 120, 135, 170, 275, 325, 460, 600, 815, 1030}},
    {2013, "FA 2013 s.187", 140, 225, {0, 20, 30, 105, 125, 140, 175, 200, 220, 260, 280, 475, 490},
     kSame, 280, 280, {0, 0, 0, 0, 125, 140, 175, 285, 335, 475, 620, 840, 1065}},
    {2014, "FA 2014 s.81", 145, 230, {0, 20, 30, 110, 130, 145, 180, 205, 225, 265, 285, 485, 500},
     kSame, 285, 285, {0, 0, 0, 0, 130, 145, 180, 290, 345, 485, 635, 860, 1090}},
    {2015, "FA 2015 s.58", 145, 230, {0, 20, 30, 110, 130, 145, 180, 205, 225, 265, 290, 490, 505},
     kSame, 290, 290, {0, 0, 0, 0, 130, 145, 180, 295, 350, 490, 640, 870, 1100}},
    {2016, "FA 2016 s.150", 145, 235, {0, 20, 30, 110, 130, 145, 185, 210, 230, 270, 295, 500, 515},
     kSame, 295, 295, {0, 0, 0, 0, 130, 145, 185, 300, 355, 500, 650, 885, 1120}},
    {2017, "FA 2017 s.20", 150, 245, {0, 20, 30, 115, 135, 150, 190, 220, 240, 280, 305, 520, 535},
     kSame, 305, 305, kSame},
    {2018, "FA 2018 s.44", 155, 255, {0, 20, 30, 120, 140, 155, 195, 230, 250, 290, 315, 540, 555},
     kSame, 315, 315, kSame},
    {2019, "FA 2019 s.58", 160, 265, {0, 20, 30, 125, 145, 160, 200, 235, 260, 300, 325, 555, 570},
     kSame, 325, 325, kSame},
    {2020, "FA 2020 s.83", 165, 270, {0, 20, 30, 125, 150, 165, 205, 240, 265, 305, 330, 565, 580},
     kSame, 330, 330, kSame},
    {2021, "FA 2021 s.104", 170, 280, {0, 20, 30, 130, 155, 170, 210, 250, 275, 315, 340, 585, 600},
     kSame, 340, 340, kSame},
};
// Cars registered from 1 April 2017 (Part 1AA): the first licence at 0, 1-50, 51-75, 76-90, 91-100,
// 101-110, 111-130, 131-150, 151-170, 171-190, 191-225, 226-255 and over 255 g/km (para 1GC Table 1); a
// diesel not certified to RDE2 (Table 2, from 2018/19); the standard rate (para 1GD) and the rate above
// 40,000 (para 1GE).
struct PublishedRoadTax2017 {
    int year;
    std::array<int, 13> first, diesel;
    int standard, expensive;
};
const PublishedRoadTax2017 kRoadTax2017[] = {
    {2017, {0, 10, 25, 100, 120, 140, 160, 200, 500, 800, 1200, 1700, 2000},
     {0, 10, 25, 100, 120, 140, 160, 200, 500, 800, 1200, 1700, 2000}, 140, 450},
    {2018, {0, 10, 25, 105, 125, 145, 165, 205, 515, 830, 1240, 1760, 2070},
     {25, 25, 105, 125, 145, 165, 205, 515, 830, 1240, 1760, 2070, 2070}, 140, 450},
    {2019, {0, 10, 25, 110, 130, 150, 170, 210, 530, 855, 1280, 1815, 2135},
     {25, 25, 110, 130, 150, 170, 210, 530, 855, 1280, 1815, 2135, 2135}, 145, 465},
    {2020, {0, 10, 25, 110, 135, 155, 175, 215, 540, 870, 1305, 1850, 2175},
     {25, 25, 110, 135, 155, 175, 215, 540, 870, 1305, 1850, 2175, 2175}, 150, 475},
    {2021, {0, 10, 25, 115, 140, 160, 180, 220, 555, 895, 1345, 1910, 2245},
     {25, 25, 115, 140, 160, 180, 220, 555, 895, 1345, 1910, 2245, 2245}, 155, 490},
};
// clang-format on

TEST(TaxYearRatesTest, EveryYearsRoadTaxAgreesWithItsAct) {
    using namespace core::rates;
    constexpr std::array<int, 13> bottoms{1, 101, 111, 121, 131, 141, 151, 166, 176, 186, 201, 226, 256};
    constexpr std::array<int, 13> tops{100, 110, 120, 130, 140, 150, 165, 175, 185, 200, 225, 255, 999};
    const QDate before2006(2006, 3, 22), from2006(2006, 3, 23), from2010(2010, 4, 1);
    int32_t next = kFirstYear;
    for (const PublishedRoadTax& p : kRoadTaxYears) {
        ASSERT_EQ(p.year, next++) << "the table walks the years in order";
        SCOPED_TRACE(YearLabel(p.year).toStdString());
        EXPECT_NE(std::string(RoadTaxOf(p.year).source).find(p.act), std::string::npos);
        EXPECT_EQ(EngineSizeRoadTax(p.year, 1549), p.small);
        EXPECT_EQ(EngineSizeRoadTax(p.year, 1550), p.large);
        const std::array<int, 13>& diesel = p.diesel == kSame ? p.petrol : p.diesel;
        for (std::size_t b = 0; b < 13; ++b) {
            SCOPED_TRACE("band " + std::to_string(b) + ", " + std::to_string(bottoms[b]) + "-" +
                         std::to_string(tops[b]) + " g/km");
            for (const int co2 : {bottoms[b], tops[b]}) {
                const auto g = static_cast<int16_t>(co2);
                EXPECT_EQ(GraduatedRoadTax(p.year, g, false, false, from2006), p.petrol[b]);
                EXPECT_EQ(GraduatedRoadTax(p.year, g, true, false, from2006), diesel[b]);
                EXPECT_EQ(GraduatedRoadTax(p.year, g, false, false, before2006),
                          co2 > 225 ? p.pre2006Petrol : p.petrol[b]);
                EXPECT_EQ(GraduatedRoadTax(p.year, g, true, false, before2006),
                          co2 > 225 ? p.pre2006Diesel : diesel[b]);
                if (p.year >= 2010 && p.year <= 2016) {
                    EXPECT_EQ(GraduatedRoadTax(p.year, g, false, true, from2010), p.first[b]);
                }
            }
        }
    }
    constexpr std::array<int, 13> bottoms2017{0, 1, 51, 76, 91, 101, 111, 131, 151, 171, 191, 226, 256};
    constexpr std::array<int, 13> tops2017{0, 50, 75, 90, 100, 110, 130, 150, 170, 190, 225, 255, 999};
    for (const PublishedRoadTax2017& p : kRoadTax2017) {
        SCOPED_TRACE(YearLabel(p.year).toStdString());
        const RoadTaxRates& r = RoadTaxOf(p.year);
        EXPECT_EQ(r.standardFrom2017, p.standard);
        EXPECT_EQ(r.standardFrom2017 + r.supplementFrom2017, p.expensive);
        for (std::size_t b = 0; b < 13; ++b)
            for (const int co2 : {bottoms2017[b], tops2017[b]}) {
                SCOPED_TRACE(std::to_string(co2) + " g/km");
                EXPECT_EQ(FirstLicenceRoadTaxFrom2017(p.year, static_cast<int16_t>(co2), false), p.first[b]);
                if (co2 > 0) { // a diesel has a CO2 figure
                    EXPECT_EQ(FirstLicenceRoadTaxFrom2017(p.year, static_cast<int16_t>(co2), p.year >= 2018),
                              p.diesel[b]);
                }
            }
    }
    // The supplement of a zero-emission car ended on 1 April 2020 (FA 2020 s.85).
    EXPECT_TRUE(ZeroEmissionSupplement(2017));
    EXPECT_TRUE(ZeroEmissionSupplement(2019));
    EXPECT_FALSE(ZeroEmissionSupplement(2020));
    EXPECT_EQ(test_support::RaisedError([] { RoadTaxOf(2022); }), rt::errInvalidProcedureCall);
}

// A year without a record is refused with a message that names it, never guessed from the last one.
TEST(TaxYearRatesTest, YearsWithoutARecordAreRefused) {
    EXPECT_FALSE(core::rates::HasRates(2022));
    EXPECT_FALSE(core::rates::HasRates(2000));
    EXPECT_FALSE(core::rates::NationalInsurance(2022).has_value());
    EXPECT_EQ(core::rates::NoRatesMessage(2022),
              "2022/23 is past 2021/22, the last tax year whose rates Torvane holds (2001/02 to 2021/22).");
    try {
        core::rates::RatesOf(2022);
        ADD_FAILURE() << "2022/23 was not refused";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), rt::errInvalidProcedureCall);
        EXPECT_EQ(e.Description(), core::rates::NoRatesMessage(2022));
    }
    EXPECT_EQ(test_support::RaisedError([] { core::rates::EngineSizePercent(2022, false, false, 1600); }),
              rt::errInvalidProcedureCall);
    EXPECT_EQ(test_support::RaisedError([] { core::rates::Co2FuelScaleCharge(2030, 150, 1600); }),
              rt::errInvalidProcedureCall);
}

} // namespace
