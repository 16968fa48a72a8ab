#include "tests/model/PlanFixture.h"

#include "calc/clsCalculations.h"
#include "model/clsCustomer.h"
#include "model/clsFirm.h"
#include "model/clsSystemAssumptions.h"
#include "runtime/app/AppInfo.h"
#include "runtime/app/Clock.h"
#include "tests/support/PlanDbFixture.h"

#include <QFile>

namespace modeltest {

QString PlanFixture::templatePath_;

void PlanFixture::SetUpTestSuite() {
    if (!templatePath_.isEmpty())
        return;
    static test_support::PlanDbFixture fresh(QStringLiteral("template.mdb"));
    templatePath_ = fresh.Path();
    // One run of the dated fixes (tax years to 2021/22 and so on), so each test starts from a database
    // as start-up leaves it.
    rt::ui::RecordingMessageBoxService quiet;
    quiet.DefaultReply = rt::ui::Answer::Ignore;
    const QString saved = gDatabasePath;
    gDatabasePath = templatePath_;
    { clsTVN once; }
    gDatabasePath = saved;
    rt::db::Database::ReleaseFile(templatePath_);
}

void PlanFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    rt::SetAppPathForTests(dir.path());
    rt::SetClockForTests(now);
    // Error reports answer Ignore; questions answer No unless a test scripts otherwise.
    boxes.DefaultReply = rt::ui::Answer::Ignore;
    SetPlanWindowPort(&window);
    SetSavePlanNameDialogPort(&saveDialog);
    SetReportRunPort(&reports);
    core::SetDatabaseLocationPort(&locationDialog);
    gPlanner.reset();
    gMaxTaxYearID = 0;
    gPlanNotNew = false;
    gPlanSaved = true;
    gDatabasePath = CopyOfPlanDatabase(QStringLiteral("tvn.mdb"));
}

void PlanFixture::TearDown() {
    gPlanner.reset();
    for (const auto& f : files_)
        rt::db::Database::ReleaseFile(f);
    core::SetDatabaseLocationPort(nullptr);
    SetReportRunPort(nullptr);
    SetSavePlanNameDialogPort(nullptr);
    SetPlanWindowPort(nullptr);
    rt::SetClockForTests(std::nullopt);
    rt::SetAppPathForTests(QString());
}

QString PlanFixture::CopyOfPlanDatabase(const QString& name) {
    const QString path = dir.filePath(name);
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(templatePath_, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    files_ << path;
    return path;
}

std::unique_ptr<rt::db::Database> PlanFixture::Db() const {
    return core::OpenPlanDatabase();
}

QStringList PlanFixture::Prompts() const {
    QStringList out;
    for (const auto& call : boxes.Calls)
        out << call.prompt;
    return out;
}

QStringList PlanFixture::ErrorReports() const {
    QStringList out;
    for (const auto& call : boxes.Calls)
        if (call.buttons == rt::ui::Buttons::AbortRetryIgnore)
            out << call.prompt;
    return out;
}

clsTVN& PlanFixture::NewPlanner() {
    gPlanner.reset();
    gPlanner = std::make_unique<clsTVN>();
    return *gPlanner;
}

// A plan with a value in every saved property, none of them a default.
void FillPlan(clsTVN& plan) {
    clsCustomer& c = plan.Customer();
    c.setCustomerName("Acme Ltd");
    c.setEmployeeName("Jo Bloggs");
    c.setVatRegistered(true);
    c.setDisability(true);
    c.setEmCorpTax(19.5f);
    c.setEmDepreciation(25);
    c.setEmStraightLine(false);
    c.setEmReducingBalance(true);

    clsVehicle& v = c.Quote().Vehicle();
    v.setManufacturer("Make");
    v.setMakeModel("Model 1.6 GL");
    v.setRegNo("AB12 CDE");
    v.setRegDate(QDate(2012, 3, 1));
    v.setAge("Under 4 Years");
    v.setCubicCapacity(1598);
    v.setTransmission("Manual");
    v.setFuel("Diesel");
    v.setMPG(52.5f);
    v.setNoApprovedCo2(true);
    v.setNoCC(true);
    v.setCO2EmissionActual(129);
    v.setAARAC(95);
    v.setCarInsurance(650.25);
    v.setMaintenance(300.5);
    v.setCarAvailableFrom(QDate(2012, 4, 6));
    v.setCarAvailableTo(QDate(2015, 4, 5));
    v.setDatePoint(20); // 2012/13 to 2014/15, the dates above
    v.setExpectedResidualValue(4500);
    v.setResidualPolicy(true);
    v.setListPrice(18000);
    v.setPurchaseCost(16500.5);
    v.setAccessoryAfter(250);
    v.setAccessoryBefore(500);
    v.setAccessoryAfterPP(225);
    v.setAccessoryBeforePP(450);
    v.setAccAfterPPVAT(-37.5);
    v.setExistingCar(true);
    v.setNetBookValue(9000);
    v.setTaxWrittenDownValue(8000);
    v.setNetBookValueDate(QDate(2012, 3, 20));
    v.setAutoCalcExistingCar(false);
    v.setAutoCalcExistingCarWDV(false);
    v.setEmpNetbookvalue(8500);
    v.setDatePurchased(QDate(2012, 3, 15));

    clsCusAssumptions& a = c.Quote().Assumptions();
    a.setIncomeTax(40);
    a.setEmpContCapitalcosts(1000);
    a.setEmpContributionToCar(600);
    a.setEmpGrossAnnual(5000);
    a.setERCCPrivateActualCost(true);
    a.setEROCPrivateActualCost(true);
    a.setERCCBusinessActualCost("0");
    a.setERCCBusinessMileageRate(0.25f);
    a.setEROCBusinessMileageRate(0.45f);
    a.setEROCBusinessActualCost("None");
    a.setBusinessMiles(12000);
    a.setPrivateMiles(8000);
    a.setCCFinance(5.5f);
    a.setCOFinance(7.25f);
    a.setStatutoryRateApplied(true);
    a.setCHSelected(true);
    a.setCHMonthlyCharge(350.5);
    a.setCHIncludeInsurance(true);
    a.setCHIncludeRoadTax(false);
    a.setCHIncludeBreakDown(true);
    a.setCHServiceCharge(25.75);
    a.setCHAnnualMileage(20000);
    a.setCHExcessFirstMiles(2500.4);
    a.setCHExcessFirstPence(0.05);
    a.setCHExcessSecondPence(0.08);
    a.setPCPSelected(true);
    a.setPCPMonthlyCharge(299.99);
    a.setPCPIncludeInsurance(false);
    a.setPCPIncludeRoadTax(true);
    a.setPCPBreakD(true);
    a.setPCPService(true);
    a.setPCPAnnualMileage(15000);
    a.setPCPExcessFirstMiles(1000.5);
    a.setPCPExcessFirstPence(0.06);
    a.setPCPExcessSecondPence(0.09);
    a.setEmpContAsSalary(1200);
    a.setERCCDispensation(true);
    a.setERCCAdvisory(true);

    clsFirm& f = plan.Firm();
    f.setFirmName("Orchard Advisers");
    f.setBusinessName("Orchard");
    f.setAddress1("1 High St");
    f.setAddress2("Floor 2");
    f.setAddress3("Suite 3");
    f.setTown("Leeds");
    f.setCounty("West Yorkshire");
    f.setPostCode("LS1 1AA");
    f.setTel("0113 000000");
    f.setFax("0113 000001");
    f.setEmail("a@example.org");
    f.setWeb("example.org");
    f.setContactName("NoTip");

    clsSystemAssumptions& s = plan.Assumptions();
    s.setPetrol(1.25f);
    s.setDiesel(1.375f);
    s.setVatRate(20);
    s.setCapitalAllowances(18);
    s.setExpensiveCarLimit(12000);
    plan.Calculations().setListPriceTotal(18750);
    plan.Calculations().setPurchaseCostTotal(17175.5);
}

int32_t Count(rt::db::Database& db, const QString& sql, const QVariantList& params) {
    return db.OpenRecordset(sql, rt::db::RecordsetType::Snapshot, params)->FieldAt(0).AsLong();
}

clsVehicle& Car(clsTVN& plan) {
    return plan.Customer().Quote().Vehicle();
}

QVariantMap RowOf(rt::db::Database& db, const QString& sql, const QVariantList& params) {
    QVariantMap row;
    auto rs = db.OpenRecordset(sql, rt::db::RecordsetType::Snapshot, params);
    if (rs->AtEOF())
        return row;
    for (int i = 0; i < rs->FieldCount(); ++i)
        row.insert(rs->FieldAt(i).Name(), rs->FieldAt(i).Value());
    return row;
}

} // namespace modeltest
