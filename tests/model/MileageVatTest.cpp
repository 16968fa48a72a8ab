// Statutory mileage allowance rates and the VAT rate of the tax year selected on the car.

#include "YearRulesFixture.h"

#include "runtime/error/RuntimeError.h"
#include "runtime/num/Currency.h"
#include "runtime/ui/MessageBox.h"
#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

using yearrules_test::D;

namespace {

class MileageVatTest : public yearrules_test::TaxYearTableTest {
protected:
    rt::ui::RecordingMessageBoxService boxes_;
};

// HMRC approved mileage allowance payments for cars: 2001/02 by engine size with a 4000-mile
// boundary, 40p/25p from 2002/03 to 2010/11, 45p/25p from 2011/12; boundary 10000 miles since
// 2002/03. The rates are kept in single precision, so 0.40 reads back as 0.4000000059604645.
TEST_F(MileageVatTest, MileageAllowanceBands) {
    struct Row {
        int year; // 0: a position past the end of the period
        int16_t cubicCapacity;
        double upToBarrier, aboveBarrier, barrier;
    };
    const double p40 = 0.4000000059604645, p45 = 0.44999998807907104, p25 = 0.25;
    const double p63 = 0.62999999523162842, p36 = 0.36000001430511475;
    const Row rows[] = {
        {2001, 0, p40, p25, 4000},     {2001, 1500, p40, p25, 4000},  {2001, 1501, p45, p25, 4000},
        {2001, 2000, p45, p25, 4000},  {2001, 2001, p63, p36, 4000},  {2001, 10000, p63, p36, 4000},
        {2001, 12000, p40, p25, 4000}, {2001, -1, p40, p25, 4000},    {2002, 2500, p40, p25, 10000},
        {2010, 1000, p40, p25, 10000}, {2011, 1000, p45, p25, 10000}, {2020, 3000, p45, p25, 10000},
        {0, 2500, p45, p25, 10000},
    };
    for (const Row& row : rows) {
        clsVehicle car;
        SelectYear(car, row.year);
        car.setCubicCapacity(row.cubicCapacity);
        car.MileageAllowanceFinder();
        EXPECT_EQ(static_cast<double>(car.Lower1FuelAllowance()), row.upToBarrier)
            << row.year << ", " << row.cubicCapacity << " cc";
        EXPECT_EQ(static_cast<double>(car.Upper2FuelAllowance()), row.aboveBarrier)
            << row.year << ", " << row.cubicCapacity << " cc";
        EXPECT_EQ(car.FuelMileageBarrier(), row.barrier) << row.year << ", " << row.cubicCapacity << " cc";
    }
    EXPECT_TRUE(boxes_.Calls.empty());
}

// UK VAT: 17.5% until 30/11/2008, 15% from 01/12/2008 to 31/12/2009, 17.5% again, then 20% from
// 04/01/2011 (Finance (No. 2) Act 2010 s.3); 2010/11 is fixed at its rate averaged by days, 273 at 17.5 %
// and 92 at 20 %: 6,617.5 / 365 = 18.13 %, whatever part of the year the car has. A tax year that overlaps
// the 15% period is weighted by the car's days in it: ((n - k) x 0.175 + k x 0.15) / n, to four decimals.
TEST_F(MileageVatTest, VatRateOfTheSelectedYear) {
    struct Row {
        QDate from, to;
        int16_t position;
        int64_t rateTenThousandths;
        const char* workings;
    };
    const Row rows[] = {
        {D(6, 4, 2007), D(5, 4, 2008), 1, 1750, "2007/08 before the 15% period"},
        {D(6, 4, 2008), D(5, 4, 2009), 1, 1664, "n 365, k 126: 60.725 / 365"},
        {D(6, 4, 2009), D(5, 4, 2010), 1, 1565, "n 365, k 270: 57.125 / 365"},
        {D(1, 12, 2008), D(5, 4, 2009), 1, 1500, "n = k = 126"},
        {D(6, 4, 2009), D(31, 12, 2009), 1, 1500, "n = k = 270"},
        {D(6, 4, 2008), D(30, 11, 2008), 1, 1750, "ends before 01/12/2008"},
        {D(1, 1, 2010), D(5, 4, 2010), 1, 1750, "2009/10 after the 15% period: 17.5% again"},
        {D(1, 12, 2009), D(5, 4, 2011), 2, 1813, "2010/11 whatever the dates"},
        // A part of 2010/11 still takes the year's rate, not its own days' (all 17.5 %, or all 20 %).
        {D(6, 4, 2010), D(31, 12, 2010), 1, 1813, "2010/11 before 04/01/2011 only"},
        {D(4, 1, 2011), D(5, 4, 2011), 1, 1813, "2010/11 from 04/01/2011 only"},
        {D(6, 4, 2011), D(5, 4, 2012), 1, 2000, "2011/12"},
        {D(6, 4, 2020), D(5, 4, 2021), 1, 2000, "2020/21"},
        {D(6, 4, 2009), D(5, 4, 2010), 2, 1750, "past the end of the period"},
    };
    for (const Row& row : rows) {
        clsVehicle car;
        car.setCarAvailableFrom(row.from);
        car.setCarAvailableTo(row.to);
        car.setTaxYearSelector(row.position);
        EXPECT_EQ(car.GetVatRate(), rt::Currency::FromRaw(row.rateTenThousandths))
            << row.from.toString(Qt::ISODate).toStdString() << " to "
            << row.to.toString(Qt::ISODate).toStdString() << " position " << row.position << " ("
            << row.workings << ")";
    }
    EXPECT_TRUE(boxes_.Calls.empty());
}

// A year with no day of the car in it has no rate to weigh: the failure goes to the caller.
TEST_F(MileageVatTest, VatRateOverNoDaysFails) {
    clsVehicle car;
    car.setCarAvailableFrom(D(1, 1, 2009));
    car.setCarAvailableTo(D(31, 12, 2008));
    car.setTaxYearSelector(1);
    ASSERT_EQ(car.FromTaxYear(), 2008);
    EXPECT_EQ(test_support::RaisedError([&] { car.GetVatRate(); }), rt::errOverflow) << "0 / 0 days";
}

} // namespace
