// Annual vehicle excise duty of the car for the tax year selected on it.

#include "YearRulesFixture.h"

#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"
#include "tests/support/RaisedError.h"

#include <QVariant>

#include <gtest/gtest.h>

using yearrules_test::D;

namespace {

// The tax-year table reaches 2030/31 here, so a year well past the last published rates can be
// selected.
class RoadTaxTest : public yearrules_test::TaxYearTableTest {
protected:
    RoadTaxTest() : TaxYearTableTest(2030) {}
    rt::ui::RecordingMessageBoxService boxes_;
};

// Published VED rates for cars: engine-size rates for cars registered before 01/03/2001 (and for
// later cars with no CO2 figure), graduated CO2 bands from 2001, first-year rates from 2010/11, and
// the 2017 scheme (first-year rate, then 140 plus 310 for a list price of 40000 or more) for cars
// registered from 01/04/2017. A car is in its first year when registered on or after 13 March of
// the tax year's start year.
TEST_F(RoadTaxTest, AnnualDuty) {
    struct Row {
        int year; // 0: a position past the end of the period
        QDate regDate;
        QVariant co2;
        QString fuel;
        int16_t cubicCapacity;
        double listPrice;
        double duty;
        const char* workings;
    };
    const Row rows[] = {
        {2005, D(28, 2, 2001), 150, "Petrol", 1600, 0, 185, "before 01/03/2001: engine size"},
        {2020, D(28, 2, 2001), 150, "Petrol", 1600, 0, 185, "before 01/03/2001: the same in every year"},
        {2005, D(1, 3, 2001), 150, "Petrol", 1600, 0, 120, "CO2 band 141-150, up to 2008"},
        {2015, QDate(), 200, "Diesel", 1549, 0, 120, "unset registration date: old car"},
        {2010, D(1, 1, 2008), 0, "Petrol", 1550, 0, 205, "no CO2 figure: 2010 engine size"},
        {2010, D(1, 1, 2008), QVariant(), "Petrol", 1550, 0, 205, "empty CO2 figure counts as none"},
        {2017, D(1, 1, 2008), 0, "Petrol", 1550, 0, 245, "no CO2 figure: 2017 engine size"},
        {2017, D(1, 1, 2008), 0, "Petrol", 1549, 0, 150, "no CO2 figure, small engine"},
        {2012, D(1, 1, 2008), 0, "LPG", 1600, 0, 220, "another fuel without CO2: engine size"},
        {2005, D(1, 1, 2004), 150, "LPG", 1600, 0, 0, "another fuel"},
        {2020, D(1, 1, 2004), 150, "petrol", 1600, 0, 0, "fuel names are matched exactly"},
        {0, D(24, 3, 2006), 230, "Petrol", 2000, 0, 400,
         "past the period: up-to-2008 rules, after 23/03/2006"},
        {0, D(23, 3, 2006), 230, "Petrol", 2000, 0, 210, "registered on 23/03/2006"},
        {2009, D(1, 1, 2004), 260, "Petrol", 2000, 0, 405, "2009, 256 and over"},
        {2011, D(13, 3, 2011), 140, "Petrol", 1600, 0, 115, "2011 first year, 131-140"},
        {2011, D(12, 3, 2011), 140, "Petrol", 1600, 0, 115, "2011 standard, 131-140"},
        {2011, D(13, 3, 2011), 170, "Petrol", 1600, 0, 265, "2011 first year, 166-175"},
        {2011, D(12, 3, 2011), 170, "Petrol", 1600, 0, 190, "2011 standard, 166-175"},
        {2012, D(1, 4, 2012), 125, "Diesel", 1600, 0, 0, "2012 first year, 1-130"},
        {2012, D(1, 4, 2010), 125, "Diesel", 1600, 0, 100, "2012 standard, 121-130"},
        {2013, D(1, 1, 2010), 180, "Petrol", 1600, 0, 220, "2013 standard, 176-185"},
        {2013, D(1, 1, 2010), 180, "Diesel", 1600, 0, 220, "diesel taxed as petrol"},
        {2013, D(20, 3, 2013), 180, "Petrol", 1600, 0, 335, "2013 first year, 176-185"},
        {2017, D(1, 4, 2017), 120, "Petrol", 1600, 60000, 160, "2017 scheme first year, 111-130"},
        {2018, D(1, 4, 2017), 120, "Petrol", 1600, 39999.99, 140, "2017 scheme standard rate"},
        {2018, D(1, 4, 2017), 120, "Petrol", 1600, 40000, 450, "with the expensive-car supplement"},
        {2019, D(31, 3, 2017), 130, "Petrol", 1600, 60000, 115, "registered before 01/04/2017: CO2 band"},
        {2030, D(1, 4, 2017), 120, "Petrol", 1600, 50000, 450, "2030 under the 2017 rules"},
        {2030, D(1, 1, 2015), 150, "Petrol", 1600, 0, 150, "2030, older car: 2017 standard column"},
        {2030, D(20, 3, 2030), 300, "Diesel", 3000, 0, 2000, "2030 first year, 256 and over"},
    };
    for (const Row& row : rows) {
        clsVehicle car;
        SelectYear(car, row.year);
        car.setRegDate(row.regDate);
        car.setCO2EmissionActual(row.co2);
        car.setFuel(row.fuel);
        car.setCubicCapacity(row.cubicCapacity);
        car.setListPrice(row.listPrice);
        car.setRoadTax(123.45); // never read back
        EXPECT_EQ(car.RoadTax(), row.duty)
            << "year " << row.year << ", registered " << row.regDate.toString(Qt::ISODate).toStdString()
            << ", " << row.co2.toString().toStdString() << " g/km, " << row.fuel.toStdString() << ", "
            << row.cubicCapacity << " cc, list " << row.listPrice << " (" << row.workings << ")";
    }
    EXPECT_TRUE(boxes_.Calls.empty());
}

// A CO2 figure beyond a 16-bit number cannot be banded: the overflow goes to the caller.
TEST_F(RoadTaxTest, OverlargeCo2FigureOverflows) {
    clsVehicle car;
    SelectWholeTaxYear(car, 2015);
    car.setRegDate(D(1, 1, 2010));
    car.setCO2EmissionActual(40000);
    EXPECT_EQ(test_support::RaisedError([&] { car.RoadTax(); }), rt::errOverflow);
}

} // namespace
