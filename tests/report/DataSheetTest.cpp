// The "Data" sheet: every input of a plan on the row of its name, in the form an adviser checks before
// handing the report over; the period rows from the date point; the residual-value pass; the checkpoint
// boxes; a template that lacks a name.

#include "tests/report/SheetFixture.h"
#include "tests/report/XlsxProbe.h"

#include "runtime/app/AppInfo.h"
#include "runtime/settings/Settings.h"

#include <QJsonArray>

namespace reporttest {
namespace {

const QString kData = QStringLiteral("Data");

// A named row's cell in one column, as the sheet should show it.
struct Row {
    const char* name;
    int col;
    QString shown;
};

class DataSheet : public SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        Rates().setPetrol(1.2345f);
        Rates().setDiesel(1.3f);
        Rates().setVatRate(17.5f);
        Rates().setCapitalAllowances(25);
        Rates().setExpensiveCarLimit(80000);
        Customer().setCustomerName(QStringLiteral("Acme Haulage Ltd"));
        Customer().setCustomerRef(QStringLiteral("=1+1")); // typed text stays text, never a formula
        Customer().setEmployeeName(QStringLiteral("Jo Bloggs"));
        Customer().setVatRegistered(true);
        Customer().setEmCorpTax(19);
        Customer().setEmDepreciation(0);
        Customer().setEmStraightLine(true);
        Customer().setEmReducingBalance(false);
        Customer().setDisability(false);
        Assumptions().setIncomeTax(40);
        Car().setManufacturer(QStringLiteral("Kestrel"));
        Car().setMakeModel(QStringLiteral("Kestrel Estate 2.0"));
        Car().setCubicCapacity(1998);
        Car().setTransmission(QStringLiteral("Manual"));
        Car().setFuel(QStringLiteral("Diesel"));
        Car().setMPG(45.2f);
        Car().setCO2EmissionActual(0);
        Car().setNoApprovedCo2(true);
        Car().setRegNo(QStringLiteral("1234")); // digits typed as a registration stay text
        Car().setRegDate(QDate(2010, 3, 1));
        Car().setDatePurchased(QDate(2010, 4, 3)); // three days before the period
        Car().setAge(QStringLiteral("New"));
        Car().setListPrice(19000);
        Car().setPurchaseCost(17500.5);
        Car().setAccessoryBefore(1000);
        Car().setAccessoryBeforePP(1000);
        Car().setCarInsurance(650);
        Car().setMaintenance(300.25);
        Car().setAARAC(95);
        Engine().setListPriceTotal(20000);
        Engine().setPurchaseCostTotal(18500.5);
        Assumptions().setEmpContCapitalcosts(1500);
        Assumptions().setEmpContributionToCar(240);
        Assumptions().setEmpGrossAnnual(5200);
        Assumptions().setBusinessMiles(12000);
        Assumptions().setPrivateMiles(5000);
        Assumptions().setERCCBusinessActualCost(QStringLiteral("0"));
        Assumptions().setERCCBusinessMileageRate(0.45f);
        Assumptions().setEROCBusinessActualCost(QStringLiteral("0"));
        Assumptions().setEROCBusinessMileageRate(0.40f);
        Assumptions().setStatutoryRateApplied(false);
        Assumptions().setCCFinance(6.5f);
        Assumptions().setCOFinance(8);
        gPlanner->Firm().setBusinessName(QStringLiteral("Orchard Advisers"));
        SetPeriod(QDate(2010, 4, 6), QDate(2014, 4, 5));
        Car().setDatePoint(9);
    }

    QString Shown(const QString& name, int col) { return SheetFixture::Shown(kData, name, col); }
    wb::CellValue Value(const QString& name, int col) {
        wb::Worksheet& ws = Sheet(kData);
        return ws.Value(ws.Row(name), col);
    }
    QString TaxYearRows() {
        QString marks;
        for (int i = 1; i <= 12; ++i)
            marks += Value(QStringLiteral("RhTaxYear%1").arg(i), 6).text;
        return marks;
    }
    // The label of the i-th tax-year row.
    QString TaxYearLabel(int i) {
        wb::Worksheet& ws = Sheet(kData);
        return ws.Text(ws.Row(QStringLiteral("RhTaxYear%1").arg(i)), 2);
    }
    void SetCheckpoints(const QString& text) {
        rt::settings::SaveSetting(QStringLiteral("Orv"), QStringLiteral("Company Car"),
                                  QStringLiteral("Vista Test"), text);
    }
};

TEST_F(DataSheet, ShowsEveryInputInItsRowAndForm) {
    sheets.CreateDataSheet();
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join(u'\n').toStdString();

    const Row rows[] = {
        {"Petrol", 6, "123.45p"},
        {"Diesel", 6, "130.00p"},
        // The rates the figures used, not the system row's 17.5 % and 25 %: VAT 18.13 % in 2010/11 (273 days
        // at 17.5 % and 92 at 20 % from 4 January 2011: 6,617.5 / 365), then 20 %; writing-down allowance
        // of the special rate pool, as a car registered in 2010 without a CO2 figure is no main-rate car
        // (CAA 2001 s.104AA): 10 % to 2011/12, 8 % from April 2012 (s.104D; FA 2011 s.10).
        {"Vatrate", 6, "18.13, 20% (2010/11 to 2013/14)"},
        {"Capitalrate", 6, "10, 8% (2010/11 to 2013/14)"},
        {"RhEmployersName", 6, "Acme Haulage Ltd"},
        {"RhRef", 6, "=1+1"},
        {"RhRegisteredVAT", 6, "Y"},
        {"RhBusinessTaxRate", 6, "19%"},
        {"RhDepreciationRate", 6, "0%"},
        {"RhStraightLine", 6, "Y"},
        {"RhReducingBalance", 6, "N"}, // the template's own
        {"RhEmployeesName", 6, "Jo Bloggs"},
        {"RhIncomeTax", 6, "40%"},
        {"RhDisability", 6, "N"},
        {"RhMake", 6, "Kestrel"},
        {"RhModel", 6, "Kestrel Estate 2.0"},
        {"RhTransmission", 6, "Manual"},
        {"RhFuelType", 6, "Diesel"},
        {"RhCO2", 6, "No Approved Co2"},
        {"RhRegNo", 6, "1234"},
        {"RhListPrice", 6, "20,000.00"},
        {"RhPurchasePrice", 6, "18,500.50"},
        {"RhListPrice2", 8, "19,000.00"},
        {"RhPurchasePrice2", 9, "17,500.50"},
        {"RhMLPAccessoryWith", 8, "1,000.00"},
        {"RhPPAccessoryVAT", 9, "0.00"},
        {"RhCapitalContributions", 8, "-1,500.00"},
        {"RhCapitalContributions2", 9, "-1,500.00"},
        {"RhAdjustedMLP", 8, "20,000.00"},
        {"RhAdjustedPP", 9, "18,500.50"},
        {"OriginalDate", 3, ""}, // no car held before: nothing
        // The prices as at the purchase the figures take, not the period's first day.
        {"RhPreDate", 4, "Basic Prices (Actual as at 03/04/10)"},
        {"RhPurchaseDate", 6, "03/04/2010"},
        {"RhRegDate", 6, "01/03/2010"},
        {"RhAge", 6, "New"},
        {"RhBusinessMiles", 6, "12,000"},
        {"RhInsurance", 6, "£650.00"},
        {"RhMaintenance", 6, "£300.25"},
        {"RhBreakdown", 6, "£95.00"},
        {"RhExpectedDate", 6, "05/04/2014"},
        {"RhResidual", 7, "£0.00"},
        {"RhCapitalContributions3", 8, "£1,500.00"},
        {"RhAnnualCosts", 8, "£240.00"},
        {"RhGrossAnnual", 8, "£5,200.00"},
        {"RhUnusedAsSalary", 8, "£0.00"},
        {"RhCCActualBusiness", 8, "N"},
        {"RhCCRateBusiness", 8, "45.00p"},
        {"RhCOActualBusiness", 8, "N"},
        {"RhCORateBusiness", 8, "40.00p"},
        {"RhFPCS", 8, "N"},
        {"RhEmployerFinance", 8, "6.50%"},
        {"RhEmployeeFinance", 8, "8.00%"},
        {"RhCHSelected", 8, "N"},
        {"RhPCPSelected", 8, "N"},
        {"RhPrepared", 2, "Prepared by Orchard Advisers    14-Dec-2026"},
        {"RhEmployer", 2, "Employer: Acme Haulage Ltd"},
        {"RhReference", 2, "Employee: Jo Bloggs"},
        {"RhHeaderRef", 2, "Ref: =1+1"},
        {"RhPrepared2", 2, "Prepared by Orchard Advisers    14-Dec-2026"},
        {"RhEmployer2", 2, "Employer: Acme Haulage Ltd"},
        {"RhReference2", 2, "Employee: Jo Bloggs"},
        {"RhHeaderRef2", 2, "Ref: =1+1"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Shown(row.name, row.col), row.shown) << row.name << " column " << row.col;

    // Amounts are numbers a reader can add up; the plan's own texts stay texts.
    EXPECT_EQ(Value(QStringLiteral("RhListPrice"), 6), wb::CellValue::Num(20000));
    EXPECT_EQ(Value(QStringLiteral("RhCapitalContributions"), 8), wb::CellValue::Num(-1500));
    EXPECT_EQ(Value(QStringLiteral("RhMPG"), 6), wb::CellValue::Num(45.2));
    EXPECT_EQ(Value(QStringLiteral("RhCC"), 6), wb::CellValue::Num(1998));
    // A car bought in April 2010 has no expensive-car limit: the row says nothing.
    EXPECT_EQ(Shown(QStringLiteral("Expensive"), 2), QString());
    EXPECT_EQ(Shown(QStringLiteral("Expensive"), 6), QString());
    EXPECT_EQ(Value(QStringLiteral("RhRef"), 6), wb::CellValue::Str(QStringLiteral("=1+1")));
    EXPECT_EQ(Value(QStringLiteral("RhRegNo"), 6), wb::CellValue::Str(QStringLiteral("1234")));
    EXPECT_EQ(Shown(QStringLiteral("Petrol"), 8),
              QStringLiteral("£") + rt::Format(Report().PerGallonPetrol(), QStringLiteral("#,0.00")) +
                  QStringLiteral(" (Per gallon)"));
    // Without contract hire or purchase only the choice is written.
    EXPECT_TRUE(Value(QStringLiteral("RhCHMonthlyCharge"), 8).IsEmpty());
    EXPECT_TRUE(Value(QStringLiteral("RhPCPFirstExcessMiles"), 7).IsEmpty());
    // The sheet is left active with its first cell selected.
    EXPECT_EQ(&sheets.ExcelApp().ActiveSheet(), &Sheet(kData));
    EXPECT_EQ(Sheet(kData).CurrentSelection().firstRow, 1);
    EXPECT_EQ(Sheet(kData).CurrentSelection().col, 1);
}

// The period as the plan holds it, whether entered as tax years (the window sets the car's dates to the
// years' first and last days) or as dates: the dates, and each tax year any day of which is in the period.
TEST_F(DataSheet, PeriodRowsAndDatesFollowTheCarsPeriod) {
    // The rows run from 2010/11 unless the period starts earlier: then from its first year.
    struct Case {
        int16_t datePoint; // below 1: entered as dates
        QDate from, to;
        const char* rows;
        const char* firstRow = "Tax year 2010/11";
        const char* lastRow = "Tax year 2021/22";
    };
    const Case cases[] = {
        {9, QDate(2010, 4, 6), QDate(2014, 4, 5), "YYYYNNNNNNNN"},    // 2010/11 to 2013/14
        {8, QDate(2012, 4, 6), QDate(2013, 4, 5), "NNYNNNNNNNNN"},    // 2012/13 alone
        {36, QDate(2012, 4, 6), QDate(2016, 4, 5), "NNYYYYNNNNNN"},   // 2012/13 to 2015/16
        {4096, QDate(2021, 4, 6), QDate(2022, 4, 5), "NNNNNNNNNNNY"}, // 2021/22 alone
        {-1, QDate(2011, 10, 1), QDate(2013, 2, 15), "NYYNNNNNNNNN"}, // part of 2011/12 and of 2012/13
        {0, QDate(2013, 4, 5), QDate(2013, 4, 6),
         "NNYYNNNNNNNN"}, // the last day of one, the first of the next
        // Years before 2010/11 are the figures' years too.
        {0, QDate(2008, 4, 6), QDate(2010, 4, 6), "YYYNNNNNNNNN", "Tax year 2008/09", "Tax year 2019/20"},
        {-1, QDate(2009, 4, 6), QDate(2010, 4, 5), "YNNNNNNNNNNN", "Tax year 2009/10", "Tax year 2020/21"},
        {-1, QDate(2008, 6, 1), QDate(2012, 3, 31), "YYYYNNNNNNNN", "Tax year 2008/09", "Tax year 2019/20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(OpensTheReportTemplate(sheets));
        SetPeriod(c.from, c.to);
        Car().setDatePoint(c.datePoint);
        sheets.CreateDataSheet();
        EXPECT_EQ(TaxYearRows(), QString::fromLatin1(c.rows));
        EXPECT_EQ(TaxYearLabel(1), QString::fromLatin1(c.firstRow));
        EXPECT_EQ(TaxYearLabel(12), QString::fromLatin1(c.lastRow));
        EXPECT_EQ(Shown(QStringLiteral("RhFromDate"), 6), c.from.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(Shown(QStringLiteral("RhToDate"), 6), c.to.toString(QStringLiteral("dd/MM/yyyy")));
    }
    EXPECT_TRUE(boxes.Calls.empty());
}

// Each tax year's road tax, as the figures take it, beside the year's mark; the running-costs row is the
// first year's and says so. The fixture's diesel of 1,998 cc without a CO2 figure pays the duty of a car
// above 1,549 cc by engine size: 205 in 2010/11, 215, 220 and 225 to 2013/14 (VERA 1994 Sch. 1 Part 1
// para. 1(2) as amended each year, the DVLA's published rates).
TEST_F(DataSheet, EachYearsRoadTaxIsTheOneTheFiguresUse) {
    sheets.CreateDataSheet();
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join(u'\n').toStdString();
    QStringList duties;
    for (int i = 1; i <= 12; ++i)
        duties << Shown(QStringLiteral("RhTaxYear%1").arg(i), 8);
    EXPECT_EQ(duties.join(u'|'), QStringLiteral("£205.00|£215.00|£220.00|£225.00||||||||"));
    EXPECT_EQ(Shown(QStringLiteral("RhRoadTax"), 6), QStringLiteral("£205.00"));
    wb::Worksheet& ws = Sheet(kData);
    EXPECT_EQ(ws.Text(ws.Row(QStringLiteral("RhRoadTax")), 2),
              QStringLiteral("Road tax in the first tax year"));
    EXPECT_EQ(Car().TaxYearSelector(), 0) << "the first year selected again";
}

// A zero-emission car (CO2 0 with "No Approved Co2" unticked) prints its figure of 0, and its road tax is
// nil in every year (VERA 1994 Sch 2 para 20G).
TEST_F(DataSheet, ZeroEmissionCarPrintsItsFigureAndNoRoadTax) {
    Car().setNoApprovedCo2(false);
    sheets.CreateDataSheet();
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join(u'\n').toStdString();
    EXPECT_EQ(Shown(QStringLiteral("RhCO2"), 6), QStringLiteral("0"));
    QStringList duties;
    for (int i = 1; i <= 4; ++i)
        duties << Shown(QStringLiteral("RhTaxYear%1").arg(i), 8);
    EXPECT_EQ(duties.join(u'|'), QStringLiteral("£0.00|£0.00|£0.00|£0.00"));
}

// A rate of pence and a part of a penny is printed as the figures use it, and so are the prices: the
// adjusted ones are labelled as the prices after the contribution, and the capital contribution taken off
// them is the part that counts (at most 5000, ITEPA 2003 s.132(2)), so each column of prices adds up;
// beside them the whole price the employer's depreciation starts from, 17,500.50 + 1,000 = 18,500.50.
TEST_F(DataSheet, RatesAndPricesAreTheOnesTheFiguresUse) {
    Assumptions().setERCCBusinessMileageRate(0.135f);
    Assumptions().setEROCBusinessMileageRate(0.455f);
    Assumptions().setEmpContCapitalcosts(6000);
    // 19000 + 1000 of accessories - 5000 counted; 17500.50 + 1000 - 5000.
    Engine().setListPriceTotal(15000);
    Engine().setPurchaseCostTotal(13500.5);
    sheets.CreateDataSheet();
    const Row rows[] = {
        {"RhCCRateBusiness", 8, "13.50p"},
        {"RhCORateBusiness", 8, "45.50p"},
        {"RhCapitalContributions", 8, "-5,000.00"},
        {"RhCapitalContributions2", 9, "-5,000.00"},
        {"RhAdjustedMLP", 8, "15,000.00"},
        {"RhAdjustedPP", 9, "13,500.50"},
        {"RhListPrice", 6, "15,000.00"},
        {"RhCapitalContributions3", 8, "£6,000.00"}, // what the employee pays, as entered
        {"RhDepreciatedPrice", 9, "18,500.50"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Shown(row.name, row.col), row.shown) << row.name << " column " << row.col;
    wb::Worksheet& ws = Sheet(kData);
    EXPECT_EQ(ws.Text(ws.Row(QStringLiteral("RhListPrice")), 2),
              QStringLiteral("List price after the contribution"));
    EXPECT_EQ(ws.Text(ws.Row(QStringLiteral("RhPurchasePrice")), 2),
              QStringLiteral("Purchase price after the contribution"));
    EXPECT_EQ(ws.Text(ws.Row(QStringLiteral("RhAdjustedPP")), 2),
              QStringLiteral("Prices after the employee's contribution"));
    EXPECT_EQ(ws.Text(ws.Row(QStringLiteral("RhDepreciatedPrice")), 2),
              QStringLiteral("Purchase price the depreciation uses (before the contribution)"));
    // The list column adds up to the adjusted list price.
    double column = 0;
    for (const char* name :
         {"RhListPrice2", "RhMLPAccessoryWith", "RhMLPAccessoryAfter", "RhCapitalContributions"})
        column += Value(QString::fromLatin1(name), 8).number;
    EXPECT_DOUBLE_EQ(column, Value(QStringLiteral("RhAdjustedMLP"), 8).number);
}

TEST_F(DataSheet, ResidualPassRunsAndItsValuesAreShown) {
    Car().setTaxYearSelector(3);
    sheets.CreateDataSheet();
    EXPECT_EQ(Car().TaxYearSelector(), 0); // the first year selected again
    const double finalValue = Engine().FinalYearValueCash();
    EXPECT_EQ(Shown(QStringLiteral("RhDepreciation"), 7),
              QStringLiteral("£") + rt::Format(finalValue, QStringLiteral("#,0.00")));
    EXPECT_EQ(Shown(QStringLiteral("RhResidual"), 7), QStringLiteral("£0.00"));

    Car().setResidualPolicy(true);
    Car().setExpectedResidualValue(7250);
    ASSERT_TRUE(OpensTheReportTemplate(sheets));
    sheets.CreateDataSheet();
    EXPECT_EQ(Shown(QStringLiteral("RhDepreciation"), 7), QStringLiteral("£0.00"));
    EXPECT_EQ(Shown(QStringLiteral("RhResidual"), 7), QStringLiteral("£7,250.00"));
}

// The expensive-car limit of 12,000 (CAA 2001 s.74 as it stood, not the system row's 80,000) is printed only
// where it holds a year of the period, with the day it ends: for a car bought before 1 April 2009, to 5 April
// 2014 (FA 2009 Sch 11 para 31; HMRC CA23530); for a hired car, while the hire restriction went by the
// car's price, to 2008/09 (ITTOIA 2005 s.48 as it stood; from 2009/10 by CO2, FA 2009 Sch 11).
TEST_F(DataSheet, ExpensiveCarLimitIsPrintedOnlyWhereItHolds) {
    struct Case {
        QDate bought, from;
        bool hired;
        const char* label;
    };
    const Case cases[] = {
        {QDate(2009, 3, 31), QDate(2010, 4, 6), false, "Expensive car limit (to 05/04/2014)"},
        {QDate(2009, 3, 31), QDate(2013, 4, 6), false, "Expensive car limit (to 05/04/2014)"},
        {QDate(2009, 3, 31), QDate(2014, 4, 6), false, ""},
        {QDate(2009, 4, 1), QDate(2010, 4, 6), false, ""},
        {QDate(2008, 3, 1), QDate(2008, 4, 6), true, "Expensive car limit (to 05/04/2009)"},
        {QDate(2009, 3, 1), QDate(2009, 4, 6), true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bought.toString(Qt::ISODate).toStdString() + " from " +
                     c.from.toString(Qt::ISODate).toStdString() + (c.hired ? " hired" : ""));
        ASSERT_TRUE(OpensTheReportTemplate(sheets));
        Car().setRegDate(c.bought);
        Car().setDatePurchased(c.bought);
        // Bought before the period, it is held from then: one not held is costed as bought at its start.
        Car().setExistingCar(!c.hired && c.bought < c.from);
        Car().setNetBookValueDate(c.bought);
        SetPeriod(c.from, c.from.addYears(2).addDays(-1));
        Assumptions().setCHSelected(c.hired);
        sheets.CreateDataSheet();
        EXPECT_EQ(Shown(QStringLiteral("Expensive"), 2), QString::fromLatin1(c.label));
        EXPECT_EQ(Value(QStringLiteral("Expensive"), 6),
                  *c.label ? wb::CellValue::Num(12000) : wb::CellValue());
    }
    // A car held before the period: its original purchase date decides, not the stored purchase date.
    ASSERT_TRUE(OpensTheReportTemplate(sheets));
    Assumptions().setCHSelected(false);
    Car().setRegDate(QDate(2009, 1, 1));
    Car().setDatePurchased(QDate(2009, 6, 1));
    Car().setExistingCar(true);
    Car().setNetBookValueDate(QDate(2009, 1, 1));
    SetPeriod(QDate(2012, 4, 6), QDate(2014, 4, 5));
    sheets.CreateDataSheet();
    EXPECT_EQ(Shown(QStringLiteral("Expensive"), 2), QStringLiteral("Expensive car limit (to 05/04/2014)"));
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join(u'\n').toStdString();
}

TEST_F(DataSheet, CarHeldBeforeThePeriodNamesItsBookValueDate) {
    Car().setExistingCar(true);
    Car().setNetBookValueDate(QDate(2009, 1, 1));
    Car().setNetBookValue(12000);
    Car().setEmpNetbookvalue(11500.5);
    sheets.CreateDataSheet();
    EXPECT_EQ(Shown(QStringLiteral("OriginalNBV"), 8), QStringLiteral("£12,000.00"));
    EXPECT_EQ(Shown(QStringLiteral("OriginalNBV"), 9), QStringLiteral("£11,500.50"));
    EXPECT_EQ(Shown(QStringLiteral("OriginalDate"), 3),
              QStringLiteral("Period from 01/01/09 to start of review (06/04/10)"));
    EXPECT_EQ(Shown(QStringLiteral("OriginalWDV"), 8),
              QStringLiteral("£") + rt::Format(Engine().FindExistingwdv(), QStringLiteral("#,0.00")));
    EXPECT_EQ(Shown(QStringLiteral("RhPreDate"), 4), QStringLiteral("Basic Prices (Actual as at 01/01/09)"));
    // Its one purchase date, the original one the figures read, not the stored purchase date (03/04/2010).
    EXPECT_EQ(Shown(QStringLiteral("RhPurchaseDate"), 6), QStringLiteral("01/01/2009"));
}

// The capital allowance rate is the one each year of the period takes. A 44 g/km car bought new in June
// 2015 had the 100 % first-year allowance in 2015/16, the chargeable period of its purchase (CAA 2001
// ss.45D, 52(1)); held before a period from 2017/18 it is in the main pool (130 g/km or less bought from
// April 2013, s.104AA) at 18 % each year to 2019/20 (s.56(1)), not "100% (2017/18 to 2019/20)".
TEST_F(DataSheet, CapitalAllowanceRateOfACarPastItsYearOfPurchase) {
    Car().setFuel(QStringLiteral("Petrol"));
    Car().setNoApprovedCo2(false);
    Car().setCO2Emission(44);
    Car().setCO2EmissionActual(44);
    Car().setRegDate(QDate(2015, 6, 1));
    Car().setDatePurchased(QDate(2015, 6, 1));
    Car().setExistingCar(true);
    Car().setNetBookValueDate(QDate(2015, 6, 1));
    Car().setAutoCalcExistingCarWDV(false);
    Car().setTaxWrittenDownValue(15000);
    SetPeriod(QDate(2017, 4, 6), QDate(2020, 4, 5));
    sheets.CreateDataSheet();
    EXPECT_EQ(Shown(QStringLiteral("Capitalrate"), 6), QStringLiteral("18% (2017/18 to 2019/20)"));
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join(u'\n').toStdString();
}

TEST_F(DataSheet, MileageRatesShowOnlyWhenAnAgreedRateIsPaid) {
    struct Case {
        const char* ccActual;
        const char* coActual;
        bool statutory;
        const char* ccShown;
        const char* ccRate;
        const char* coShown;
        const char* coRate;
    };
    const Case cases[] = {
        {"True", "True", false, "Y", "", "Y", ""},
        {"true", "0", false, "N", "45.00p", "N", "40.00p"}, // only "True" exactly counts
        {"0", "0", true, "N", "45.00p", "N", ""},           // statutory rates: no own-car rate
        {"TRUE", "True", true, "N", "45.00p", "Y", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpensTheReportTemplate(sheets));
        Assumptions().setERCCBusinessActualCost(QString::fromLatin1(c.ccActual));
        Assumptions().setEROCBusinessActualCost(QString::fromLatin1(c.coActual));
        Assumptions().setStatutoryRateApplied(c.statutory);
        sheets.CreateDataSheet();
        const std::string at = std::string(c.ccActual) + "/" + c.coActual;
        EXPECT_EQ(Shown(QStringLiteral("RhCCActualBusiness"), 8), QString::fromLatin1(c.ccShown)) << at;
        EXPECT_EQ(Shown(QStringLiteral("RhCCRateBusiness"), 8), QString::fromLatin1(c.ccRate)) << at;
        EXPECT_EQ(Shown(QStringLiteral("RhCOActualBusiness"), 8), QString::fromLatin1(c.coShown)) << at;
        EXPECT_EQ(Shown(QStringLiteral("RhCORateBusiness"), 8), QString::fromLatin1(c.coRate)) << at;
        EXPECT_EQ(Shown(QStringLiteral("RhFPCS"), 8), c.statutory ? QStringLiteral("Y") : QStringLiteral("N"))
            << at;
    }
}

TEST_F(DataSheet, ContractHireAndPurchaseTermsWhenChosen) {
    Assumptions().setCHSelected(true);
    Assumptions().setCHMonthlyCharge(325.5);
    Assumptions().setCHIncludeInsurance(true);
    Assumptions().setCHServiceCharge(30);
    Assumptions().setCHAnnualMileage(15000);
    Assumptions().setCHExcessFirstMiles(2000);
    Assumptions().setCHExcessFirstPence(0.055);
    Assumptions().setCHExcessSecondPence(0.1);
    Assumptions().setPCPSelected(true);
    Assumptions().setPCPMonthlyCharge(299);
    Assumptions().setPCPService(true);
    Assumptions().setPCPAnnualMileage(12000);
    Assumptions().setPCPExcessFirstMiles(1500);
    Assumptions().setPCPExcessFirstPence(0.08);
    Assumptions().setPCPExcessSecondPence(0.125);
    sheets.CreateDataSheet();
    const Row rows[] = {
        {"RhCHSelected", 8, "Y"},
        {"RhCHMonthlyCharge", 8, "£325.50"},
        {"RhCHIncludeIns", 8, "Y"},
        {"RhCHIncludeRT", 8, "N"},
        {"RhCHIncludeBreakD", 8, "N"},
        {"RhCHPrivateUsage", 8, "5,000 miles per annum "},
        {"RhCHServiceCharge", 8, "£30.00"},
        {"RhCHContractMileage", 8, "15,000"},
        {"RhCHFirstExcessMiles", 6, "2,000"},
        {"RhCHFirstExcessMiles", 7, "5.50p"},
        {"RhCHRemainderExcess", 7, "10.00p"},
        {"RhPCPSelected", 8, "Y"},
        {"RhPCPMonthlyCharge", 8, "£299.00"},
        {"RhPCPServiceRepairs", 8, "Y"},
        {"RhPCPIncludeBreakD", 8, "N"},
        {"RhPCPContractMileage", 8, "12,000"},
        {"RhPCPFirstExcessMiles", 6, "1,500"},
        {"RhPCPFirstExcessMiles", 7, "8.00p"},
        {"RhPCPRemainderExcess", 7, "12.50p"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Shown(row.name, row.col), row.shown) << row.name << " column " << row.col;
    EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(DataSheet, CheckpointBoxesWhenTheSwitchHoldsAnyText) {
    QStringList fifteen;
    for (int i = 1; i <= 15; ++i)
        fifteen << QStringLiteral("Vista Test %1.0").arg(i);
    QStringList fourteen = fifteen;
    fourteen.removeAll(QStringLiteral("Vista Test 12.0"));

    SetCheckpoints(QStringLiteral("no")); // any text at all switches them on
    Assumptions().setCHSelected(true);
    sheets.CreateDataSheet();
    EXPECT_EQ(Prompts(), fifteen);
    for (const auto& call : boxes.Calls) {
        EXPECT_EQ(call.buttons, rt::ui::Buttons::OKOnly);
        EXPECT_EQ(call.icon, rt::ui::Icon::None);
        EXPECT_EQ(call.title, rt::ProductName());
    }

    boxes.Calls.clear();
    Assumptions().setCHSelected(false);
    sheets.CreateDataSheet();
    EXPECT_EQ(Prompts(), fourteen);

    boxes.Calls.clear();
    SetCheckpoints(QString());
    sheets.CreateDataSheet();
    EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(DataSheet, MissingNameStopsTheSheetThereAndIsReported) {
    SetCheckpoints(QStringLiteral("1"));
    wb::Worksheet& ws = Sheet(kData);
    ws.DeleteRows(ws.Row(QStringLiteral("RhMake"))); // the template without RhMake
    sheets.CreateDataSheet();                        // returns: the report goes on

    EXPECT_EQ(Shown(QStringLiteral("RhEmployeesName"), 6), QStringLiteral("Jo Bloggs"));
    EXPECT_EQ(Shown(QStringLiteral("RhDisability"), 6), QStringLiteral("N"));
    EXPECT_TRUE(Value(QStringLiteral("RhModel"), 6).IsEmpty());
    EXPECT_TRUE(Value(QStringLiteral("RhPrepared"), 2).IsEmpty());
    const QStringList prompts = Prompts();
    ASSERT_EQ(prompts.size(), 3); // two checkpoints, then the reporter's box; the rest are skipped
    EXPECT_EQ(prompts[1], QStringLiteral("Vista Test 2.0"));
    EXPECT_TRUE(prompts[2].startsWith(
        QStringLiteral("The following error has occurred in procedure/module (15 CreateDataSheet)-1004 ")))
        << prompts[2].toStdString();
    EXPECT_EQ(boxes.Calls[2].buttons, rt::ui::Buttons::AbortRetryIgnore);
    EXPECT_TRUE(LogLines().join(u'\n').contains(QStringLiteral("(15 CreateDataSheet)-1004")));
}

TEST_F(DataSheet, WrittenReportReadsBackAsNumbersAndTexts) {
    sheets.CreateDataSheet();
    const QString path = AppFile(QStringLiteral("data.xlsx"));
    sheets.ExcelApp().Save(path);
    Keep(path);
    const QJsonObject data = testxl::Sheet(testxl::Probe(path), kData);
    const QJsonObject cells = data.value(QStringLiteral("cells")).toObject();
    const auto cellAt = [&](const QString& name, const char* column) {
        return cells.value(QString::fromLatin1(column) + QString::number(Sheet(kData).Row(name))).toObject();
    };
    const auto value = [&](const QString& name, const char* column) {
        return cellAt(name, column).value(QStringLiteral("value")).toObject();
    };
    EXPECT_EQ(value(QStringLiteral("RhListPrice"), "F").value(QStringLiteral("num")).toDouble(), 20000);
    EXPECT_EQ(cellAt(QStringLiteral("RhListPrice"), "F").value(QStringLiteral("format")).toString(),
              QStringLiteral("#,##0.00"));
    EXPECT_EQ(value(QStringLiteral("RhInsurance"), "F").value(QStringLiteral("num")).toDouble(), 650);
    EXPECT_EQ(value(QStringLiteral("Vatrate"), "F").value(QStringLiteral("text")).toString(),
              QStringLiteral("18.13, 20% (2010/11 to 2013/14)"));
    EXPECT_EQ(value(QStringLiteral("RhRegDate"), "F").value(QStringLiteral("date")).toString(),
              QStringLiteral("2010-03-01T00:00:00"));
    EXPECT_EQ(value(QStringLiteral("RhCO2"), "F").value(QStringLiteral("text")).toString(),
              QStringLiteral("No Approved Co2"));
    EXPECT_EQ(value(QStringLiteral("RhRef"), "F").value(QStringLiteral("text")).toString(),
              QStringLiteral("=1+1"));
    EXPECT_EQ(value(QStringLiteral("RhCCRateBusiness"), "H").value(QStringLiteral("text")).toString(),
              QStringLiteral("45.00p"));
    // Every name of the sheet is there for the next report run.
    EXPECT_TRUE(data.value(QStringLiteral("names")).toObject().contains(QStringLiteral("RhTaxYear12")));
}

// The car's age is a number where it reads as one, and otherwise the text as the user typed it.
TEST_F(DataSheet, TheCarsAgeIsANumberWhenItIsOne) {
    struct Row {
        const char* age;
        wb::CellValue stored;
    };
    for (const Row& row : {Row{"0", wb::CellValue::Num(0)}, Row{"3", wb::CellValue::Num(3)},
                           Row{"New", wb::CellValue::Str(QStringLiteral("New"))},
                           Row{"=1+1", wb::CellValue::Str(QStringLiteral("=1+1"))}}) {
        Car().setAge(QString::fromLatin1(row.age));
        sheets.CreateDataSheet();
        const int r = Sheet(kData).Row(QStringLiteral("RhAge"));
        EXPECT_EQ(Sheet(kData).Value(r, 6), row.stored) << row.age;
        EXPECT_TRUE(Sheet(kData).Formula(r, 6).isEmpty()) << row.age;
    }
}

} // namespace
} // namespace reporttest

namespace reporttest {
namespace {

using ReportTemplate = SheetFixture;

TEST_F(ReportTemplate, DefinesEveryNameTheDataAndFrontSheetsWrite) {
    QStringList data = {"Petrol",
                        "Diesel",
                        "Vatrate",
                        "Capitalrate",
                        "Expensive",
                        "RhEmployersName",
                        "RhRef",
                        "RhRegisteredVAT",
                        "RhBusinessTaxRate",
                        "RhDepreciationRate",
                        "RhStraightLine",
                        "RhReducingBalance",
                        "RhEmployeesName",
                        "RhIncomeTax",
                        "RhDisability",
                        "RhMake",
                        "RhModel",
                        "RhCC",
                        "RhTransmission",
                        "RhFuelType",
                        "RhMPG",
                        "RhCO2",
                        "RhRegNo",
                        "RhListPrice",
                        "RhPurchasePrice",
                        "RhListPrice2",
                        "RhPurchasePrice2",
                        "RhMLPAccessoryWith",
                        "RhPPAccessoryWith",
                        "RhMLPAccessoryAfter",
                        "RhPPAccessoryAfter",
                        "RhPPAccessoryVAT",
                        "RhCapitalContributions",
                        "RhCapitalContributions2",
                        "RhAdjustedMLP",
                        "RhAdjustedPP",
                        "RhDepreciatedPrice",
                        "OriginalNBV",
                        "OriginalDate",
                        "OriginalWDV",
                        "RhPreDate",
                        "RhRegDate",
                        "RhPurchaseDate",
                        "RhAge",
                        "RhBusinessMiles",
                        "RhPrivateMiles",
                        "RhInsurance",
                        "RhRoadTax",
                        "RhMaintenance",
                        "RhBreakdown",
                        "RhFromDate",
                        "RhToDate",
                        "RhExpectedDate",
                        "RhDepreciation",
                        "RhResidual",
                        "RhCapitalContributions3",
                        "RhAnnualCosts",
                        "RhGrossAnnual",
                        "RhUnusedAsSalary",
                        "RhCCActualBusiness",
                        "RhCCRateBusiness",
                        "RhCCDispensation",
                        "RhCCAdvisory",
                        "RhCOActualBusiness",
                        "RhCORateBusiness",
                        "RhCCActualPrivate",
                        "RhCOActualPrivate",
                        "RhFPCS",
                        "RhEmployerFinance",
                        "RhEmployeeFinance",
                        "RhCHSelected",
                        "RhCHMonthlyCharge",
                        "RhCHIncludeIns",
                        "RhCHIncludeRT",
                        "RhCHIncludeBreakD",
                        "RhCHPrivateUsage",
                        "RhCHServiceCharge",
                        "RhCHContractMileage",
                        "RhCHFirstExcessMiles",
                        "RhCHRemainderExcess",
                        "RhPCPSelected",
                        "RhPCPMonthlyCharge",
                        "RhPCPIncludeIns",
                        "RhPCPIncludeRT",
                        "RhPCPIncludeBreakD",
                        "RhPCPServiceRepairs",
                        "RhPCPContractMileage",
                        "RhPCPFirstExcessMiles",
                        "RhPCPRemainderExcess",
                        "RhPrepared2",
                        "RhEmployer2",
                        "RhReference2",
                        "RhHeaderRef2",
                        "RhPrepared",
                        "RhEmployer",
                        "RhReference",
                        "RhHeaderRef"};
    for (int i = 1; i <= 12; ++i)
        data << QStringLiteral("RhTaxYear%1").arg(i);
    const QStringList front = {"FSVersion",      "FsEmployer", "FsEmployee", "FsRef",       "FsUserName",
                               "FsUserBusiness", "FsAddress1", "FsAddress2", "FsAddress3",  "FsCity",
                               "FsCounty",       "FsPostCode", "FsTel",      "FsFax",       "FsEmail",
                               "FsWeb",          "FsDate",     "FsLogo",     "FsPreparedby"};
    for (const QString& name : data)
        EXPECT_TRUE(Sheet(QStringLiteral("Data")).HasName(name)) << name.toStdString();
    for (const QString& name : front)
        EXPECT_TRUE(Sheet(QStringLiteral("Front Sheet")).HasName(name)) << name.toStdString();
}

} // namespace
} // namespace reporttest
