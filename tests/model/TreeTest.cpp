// The plan object tree: construction order and its prompt, the per-year arrays, the plan reference,
// the employer/employee defaults, the firm and system rates, and the car record's defaults.

#include "tests/model/PlanFixture.h"

#include "core/modMain.h"
#include "core/modMain_Database.h"
#include "model/clsCustomer.h"
#include "model/clsFirm.h"
#include "model/clsSystemAssumptions.h"
#include "runtime/app/AppInfo.h"
#include "runtime/error/RuntimeError.h"
#include "tests/support/RaisedError.h"

#include "calc/clsCalculations.h"

#include <QDir>
#include <QFile>

#include <optional>

#include <sys/stat.h>

using namespace modeltest;

using test_support::RaisedError;

TEST_F(PlanFixture, EveryPerYearArrayHoldsTheTaxYearsOfTheTable) {
    clsTVN& plan = NewPlanner();
    ASSERT_EQ(gMaxTaxYearID, 21);
    clsQuote& quote = plan.Customer().Quote();
    EXPECT_EQ(quote.Assumption(1), 0);
    quote.setAssumption(21, 7);
    EXPECT_EQ(quote.Assumption(21), 7);
    EXPECT_EQ(RaisedError([&] { quote.Assumption(0); }), 9);
    EXPECT_EQ(RaisedError([&] { quote.setAssumption(22, 1); }), 9);
    clsCalculations& engine = plan.Calculations();
    EXPECT_EQ(engine.DepreciationCost(21), 0);
    EXPECT_EQ(RaisedError([&] { engine.DepreciationCost(22); }), 9);
    EXPECT_EQ(RaisedError([&] { engine.ResidualValue(0); }), 9);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

// Plan references: the employer's first two characters, the plan number and the day of the month (the
// clock stands on the 13th), then made unique against the stored references.
TEST_F(PlanFixture, GenerateReferenceBuildsAndDeclashes) {
    struct Row {
        QString employer;
        int32_t id;
        QString ref;
        QStringList stored;
        QString expected; // empty: raises
    };
    const QStringList ac13to19 = {"Ac5713", "Ac5714", "Ac5715", "Ac5716", "Ac5717", "Ac5718", "Ac5719"};
    const Row rows[] = {
        {"Acme Ltd", 57, "", {}, "Ac5713"},
        {"A", 57, "", {}, "A5713"},
        {"", 57, "", {}, "5713"},
        {"Acme Ltd", 57, "", {"Ac5712"}, "Ac5713"},
        {"Acme Ltd", 57, "", ac13to19, "Ac5710"},
        {"Acme Ltd", 57, "", ac13to19 + QStringList{"Ac5710"}, "Ac571"},
        {"Acme Ltd", 57, "", ac13to19 + QStringList{"Ac5710", "Ac571"}, "Ac52"},
        {"", 0, "AcX", {"AcX"}, "AcX2"},
        {"", 0, "AcX", {"AcX", "AcX2"}, "AcX3"},
        {"Acme Ltd", 57, "Zed", {}, "Zed"},
        {"", 0, "ac5713", {"Ac5713"}, "ac5713"},
        // The changed reference is checked again from the first stored one: Ab9 -> A10 -> A1.
        {"", 0, "Ab9", {"A10", "Ab9"}, "A1"},
        // Too short for a two-character cut.
        {"", 0, "9", {"9"}, ""},
        // Whole characters only: an emoji, an emoji with its skin tone, a letter with a combining accent.
        {"A\U0001F600 Motors", 57, "", {}, "A\U0001F6005713"},
        {"\U0001F44D\U0001F3FD Cars", 57, "", {}, "\U0001F44D\U0001F3FD 5713"},
        {"e\u0301cole", 57, "", {}, "e\u0301c5713"},
        {"", 0, "\U0001F6009", {"\U0001F6009"}, "10"},
        {"", 0, "\U0001F600", {"\U0001F600"}, "\U0001F6002"},
        // The two-character cut falls after a whole emoji or accented letter, never inside one, and counts
        // characters, not UTF-16 units.
        {"", 0, "\U0001F600\U0001F6009", {"\U0001F600\U0001F6009"}, "\U0001F60010"},
        {"", 0, "e\u0301e\u03019", {"e\u0301e\u03019"}, "e\u030110"},
    };
    clsTVN& plan = NewPlanner();
    for (const Row& row : rows) {
        auto db = Db();
        db->Execute("DELETE FROM tblCustomer");
        for (const QString& ref : row.stored)
            db->Execute("INSERT INTO tblCustomer (cuRef) VALUES (?)", {ref});
        clsCustomer& c = plan.Customer();
        c.setCustomerName(row.employer);
        c.setID(row.id);
        c.setCustomerRef(row.ref);
        const int error = RaisedError([&] { c.GenerateReference(); });
        const auto inputs = QStringLiteral("employer '%1', id %2, ref '%3', stored {%4}")
                                .arg(row.employer)
                                .arg(row.id)
                                .arg(row.ref, row.stored.join(','));
        if (row.expected.isEmpty())
            EXPECT_EQ(error, 5) << inputs.toStdString();
        else
            EXPECT_EQ(c.CustomerRef(), row.expected) << inputs.toStdString() << " error " << error;
    }
}

TEST_F(PlanFixture, IncomeTaxDefaultFollowsTheDefaultsTable) {
    struct Row {
        const char* what;
        const char* setup;
        float expected;
    };
    const Row rows[] = {
        {"no defaults table", "DROP TABLE tblEmployerEmployee", 0},
        {"empty defaults table", "DELETE FROM tblEmployerEmployee", 20},
        {"stored row",
         "INSERT INTO tblEmployerEmployee VALUES (1, 40, 0, 0, 19, 25, 0, 1, 'Employer(1)', 'Employee(1)')",
         40},
    };
    for (const Row& row : rows) {
        gDatabasePath = CopyOfPlanDatabase(QStringLiteral("income%1.mdb").arg(row.expected));
        Db()->Execute(row.setup);
        clsTVN& plan = NewPlanner();
        EXPECT_EQ(plan.Customer().Quote().Assumptions().IncomeTax(), row.expected) << row.what;
    }
}

TEST_F(PlanFixture, TheFirstPlanObjectCreatesTheDefaultsTable) {
    Db()->Execute("DROP TABLE tblEmployerEmployee");
    clsTVN& first = NewPlanner();
    EXPECT_TRUE(Db()->TableNames().contains("tblEmployerEmployee"));
    EXPECT_EQ(first.Customer().CustomerName(), "Employer(1)");
    EXPECT_EQ(first.Customer().EmployeeName(), "Employee");
    EXPECT_TRUE(first.Customer().EmStraightLine());
    EXPECT_EQ(first.Customer().Quote().Assumptions().IncomeTax(), 0);
    clsTVN& second = NewPlanner();
    EXPECT_EQ(second.Customer().Quote().Assumptions().IncomeTax(), 20);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

TEST_F(PlanFixture, SetAsDefaultStoresTheDefaultsRowForTheNextPlan) {
    clsTVN& plan = NewPlanner();
    FillPlan(plan);
    clsCustomer& c = plan.Customer();
    ASSERT_TRUE(c.SaveDefaultCustomerData());
    ASSERT_TRUE(c.SaveDefaultCustomerData()); // overwrites the one row
    EXPECT_EQ(c.CustomerName(), "Acme Ltd");
    EXPECT_EQ(c.EmployeeName(), "Jo Bloggs");

    auto db = Db();
    auto count = db->OpenRecordset("SELECT COUNT(*) FROM tblEmployerEmployee");
    EXPECT_EQ(count->FieldAt(0).AsLong(), 1);

    clsTVN& next = NewPlanner();
    clsCustomer& n = next.Customer();
    EXPECT_EQ(n.CustomerName(), "Employer(1)");
    EXPECT_EQ(n.EmployeeName(), "Employee(1)");
    EXPECT_TRUE(n.VatRegistered());
    EXPECT_TRUE(n.Disability());
    EXPECT_EQ(n.EmCorpTax(), 19.5f);
    EXPECT_EQ(n.EmDepreciation(), 25.0f);
    EXPECT_FALSE(n.EmStraightLine());
    EXPECT_TRUE(n.EmReducingBalance());
    EXPECT_EQ(n.Quote().Assumptions().IncomeTax(), 40.0f);
}

TEST_F(PlanFixture, AFailedSetAsDefaultIsReportedAndAnsweredFalse) {
    clsTVN& plan = NewPlanner();
    Db()->Execute("DROP TABLE tblEmployerEmployee");
    EXPECT_FALSE(plan.Customer().SaveDefaultCustomerData());
    ASSERT_EQ(ErrorReports().size(), 1);
    EXPECT_TRUE(ErrorReports()[0].contains("procedure/module (33 SaveDefaultCustomerData)-"))
        << ErrorReports()[0].toStdString();
}

// Yes, and another file chosen: the whole object is made again on that file, its open and fixes included,
// never the failed step alone on a connection to the first.
TEST_F(PlanFixture, AMissingRatesRowPromptsAndMakesTheWholeObjectOnTheFileChosen) {
    auto db = Db();
    db->Execute("UPDATE tblFirm SET fmName = 'Old Firm'");
    db->Execute("DELETE FROM tblAssumptions");
    const QString original = gDatabasePath;
    const QString other = CopyOfPlanDatabase("other.mdb");
    {
        gDatabasePath = other;
        auto o = Db();
        o->Execute("UPDATE tblFirm SET fmName = 'New Firm'");
        o->Execute("UPDATE tblAssumptions SET assPetrolPrice = 1.5");
        gDatabasePath = original;
    }
    locationDialog.paths = {other};
    boxes.Script(rt::ui::Answer::Yes);

    clsTVN& plan = NewPlanner();
    ASSERT_EQ(boxes.Calls.size(), 1u) << Prompts().join("\n").toStdString();
    const auto& prompt = boxes.Calls[0];
    EXPECT_EQ(prompt.prompt, "The database could not be found or is write protected.\r\n"
                             "Do you wish to locate another database?");
    EXPECT_EQ(prompt.title, "Error - 3021");
    EXPECT_EQ(prompt.buttons, rt::ui::Buttons::YesNo);
    EXPECT_EQ(prompt.icon, rt::ui::Icon::Exclamation);
    EXPECT_EQ(locationDialog.shown, 1);
    EXPECT_TRUE(plan.Built());
    EXPECT_EQ(plan.Firm().FirmName(), "New Firm"); // made again, from the file chosen
    EXPECT_EQ(plan.Assumptions().Petrol(), 1.5f);
    EXPECT_EQ(plan.PlanDatabase->Path(), other);
    EXPECT_EQ(plan.DatabaseFile(), other);
    EXPECT_NO_THROW(plan.Calculations());
    gPlanner.reset();
    gDatabasePath = original;
}

// A colleague's link stands at the team's folder's name, in a shared folder others may write: the plan
// object's box names the link the open refused and offers no other database, as the setting is right.
TEST_F(PlanFixture, AColleaguesLinkOnTheWayIsNamedNotTakenForAWrongSetting) {
    const QString share = dir.filePath(QStringLiteral("share"));
    ASSERT_TRUE(QDir().mkpath(share));
    ASSERT_TRUE(QFile::setPermissions(share, QFileDevice::Permissions(0x7777)));
    const QString team = share + QStringLiteral("/team");
    ASSERT_TRUE(QFile::link(dir.path(), team));
    const QString original = gDatabasePath;
    gDatabasePath = team + QStringLiteral("/tvn.mdb");
    boxes.DefaultReply = rt::ui::Answer::No;
    NewPlanner();
    const QString why =
        QStringLiteral("The plan database %1 was not opened. The link %2 could be changed by other "
                       "users: other users may write in the folder %3.")
            .arg(gDatabasePath, team, share);
    ASSERT_FALSE(boxes.Calls.empty());
    for (const auto& box : boxes.Calls) {
        EXPECT_TRUE(box.prompt.contains(why)) << box.prompt.toStdString();
        EXPECT_EQ(box.buttons, rt::ui::Buttons::OKOnly) << box.prompt.toStdString();
    }
    EXPECT_EQ(locationDialog.shown, 0);
    gPlanner.reset();
    gDatabasePath = original;
}

// The start-up check passes the plan database; then a colleague moves it away in its folder, which others may
// write, and puts a link of theirs at its name, before the plan object is made or while it is made.
// Wherever the making meets the link (the fixes' open or write, the customer's, the firm's or the rates'
// open), the refusal is told in one box naming the file, no error report follows, and their file is not
// written.
TEST_F(PlanFixture, AFileSwappedForALinkAfterTheCheckIsToldInOneBox) {
    const QString shared = dir.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const QString theirs = CopyOfPlanDatabase(QStringLiteral("theirs.mdb"));
    gDatabasePath = theirs;
    Db()->Execute(QStringLiteral("UPDATE tblFirm SET fmName = 'Their Firm'"));
    QFile theirFile(theirs);
    ASSERT_TRUE(theirFile.open(QIODevice::ReadOnly));
    const QByteArray theirBytes = theirFile.readAll();
    theirFile.close();
    const QString original = dir.filePath(QStringLiteral("tvn.mdb"));
    const QString mine = shared + QStringLiteral("/tvn.mdb");
    const QString away = shared + QStringLiteral("/moved.mdb");
    rt::SetEndProgramAction([] { ADD_FAILURE() << "the program ended"; });
    for (const char* when : {"", "fixes", "customer", "firm", "assumptions"}) {
        SCOPED_TRACE(*when ? when : "before the plan object");
        ASSERT_TRUE(QFile::copy(original, mine));
        gDatabasePath = mine;
        // A row the fixes put back at every start, so that they write.
        Db()->Execute(QStringLiteral("DELETE FROM tblPostBenefit WHERE YearStart = 2018 AND Co2 = 100"));
        boxes.Calls.clear();
        modMain::CheckDatabase();
        ASSERT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
        bool swapped = false;
        const auto swap = [&] {
            swapped = true;
            ASSERT_TRUE(QFile::rename(mine, away));
            ASSERT_TRUE(QFile::link(theirs, mine));
        };
        if (*when)
            clsTVN::SetBeforeStepForTests([&](const char* step) {
                if (QLatin1String(step) == QLatin1String(when))
                    swap();
            });
        else
            swap();
        clsTVN& plan = NewPlanner();
        clsTVN::SetBeforeStepForTests({});

        EXPECT_TRUE(swapped);
        ASSERT_EQ(boxes.Calls.size(), 1u) << Prompts().join("\n").toStdString();
        EXPECT_TRUE(boxes.Calls[0].prompt.contains(mine)) << boxes.Calls[0].prompt.toStdString();
        EXPECT_TRUE(ErrorReports().isEmpty());
        EXPECT_FALSE(plan.Built());
        EXPECT_EQ(locationDialog.shown, 0);
        gPlanner.reset();
        rt::db::Database::ReleaseFile(mine);
        rt::db::Database::ReleaseFile(away);
        ASSERT_TRUE(QFile::remove(mine));
        ASSERT_TRUE(QFile::remove(away));
    }
    rt::SetEndProgramAction({});
    ASSERT_TRUE(theirFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(theirFile.readAll(), theirBytes);
    gDatabasePath = original;
}

// A fix that fails on a file lacking a plan database's tables (another program's, or one whose table was
// dropped) has met a file it cannot use: one box says it is no plan database and the making stops there,
// with no question after it. A fix that fails on a sound plan database keeps its own box and the making goes
// on.
TEST_F(PlanFixture, AFixMeetingAFileWithoutThePlanTablesRefusesItASoundFileKeepsTheFixesBox) {
    const QString original = gDatabasePath;
    struct Row {
        const char* damage;
        QString prompt;
        QString title;
        bool refused;
    };
    const Row rows[] = {
        {"DROP TABLE tblSystem", "The file\n%1\nis not a plan database.", "Data Location", true},
        {"DELETE FROM tblSystem",
         "Unable to update. 3021: No current record. - renumbering the periods of review", "Torvane Error",
         false},
    };
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.damage);
        gDatabasePath = CopyOfPlanDatabase(QStringLiteral("fixes%1.mdb").arg(n++));
        Db()->Execute(r.damage);
        boxes.Calls.clear();
        boxes.DefaultReply = rt::ui::Answer::No;
        clsTVN& plan = NewPlanner();
        ASSERT_EQ(boxes.Calls.size(), 1u) << Prompts().join("\n").toStdString();
        EXPECT_EQ(boxes.Calls[0].prompt, r.prompt.arg(gDatabasePath));
        EXPECT_EQ(boxes.Calls[0].title, r.title);
        EXPECT_EQ(plan.DatabaseRefused(), r.refused);
        EXPECT_EQ(plan.Built(), !r.refused);
        EXPECT_EQ(locationDialog.shown, 0);
        gPlanner.reset();
    }
    gDatabasePath = original;
}

// A failing step is only run again after someone has been shown the location dialog: with no dialog to
// show, or nobody to answer the prompt, construction stops at the step instead of looping.
TEST_F(PlanFixture, AFailingStepIsNotRetriedWithoutSomeoneToChooseADatabase) {
    Db()->Execute("DELETE FROM tblAssumptions");
    core::SetDatabaseLocationPort(nullptr);
    boxes.DefaultReply = rt::ui::Answer::Yes;
    clsTVN& plan = NewPlanner();
    EXPECT_EQ(boxes.Calls.size(), 1u) << Prompts().join("\n").toStdString();
    EXPECT_EQ(RaisedError([&] { plan.Assumptions(); }), 91);

    core::SetDatabaseLocationPort(&locationDialog);
    rt::ui::SetMessageBoxService(nullptr); // no window system: the prompt goes to the log
    clsTVN& unattended = NewPlanner();
    rt::ui::SetMessageBoxService(&boxes);
    EXPECT_EQ(locationDialog.shown, 0);
    EXPECT_EQ(RaisedError([&] { unattended.Assumptions(); }), 91);
    EXPECT_NO_THROW(unattended.Firm());
}

TEST_F(PlanFixture, AnsweringNoLeavesTheLaterMembersEmpty) {
    struct Row {
        const char* what;
        const char* setup;
        bool customer, firm;
    };
    const Row rows[] = {
        {"rates row missing", "DELETE FROM tblAssumptions", true, true},
        {"empty name in the defaults row",
         "INSERT INTO tblEmployerEmployee VALUES (1, 40, 0, 0, 19, 25, 0, 1, NULL, 'Employee(1)')", false,
         false},
    };
    int n = 0;
    for (const Row& row : rows) {
        gDatabasePath = CopyOfPlanDatabase(QStringLiteral("no%1.mdb").arg(n++));
        Db()->Execute(row.setup);
        boxes.Calls.clear();
        boxes.Script(rt::ui::Answer::No);
        clsTVN& plan = NewPlanner();
        EXPECT_EQ(boxes.Calls.size(), 1u) << row.what;
        EXPECT_EQ(locationDialog.shown, 0) << row.what;
        EXPECT_TRUE(plan.PlanDatabase != nullptr) << row.what;
        EXPECT_EQ(RaisedError([&] { plan.Customer(); }), row.customer ? 0 : 91) << row.what;
        EXPECT_EQ(RaisedError([&] { plan.Firm(); }), row.firm ? 0 : 91) << row.what;
        EXPECT_EQ(RaisedError([&] { plan.Assumptions(); }), 91) << row.what;
        EXPECT_EQ(RaisedError([&] { plan.Calculations(); }), 91) << row.what;
        gPlanner.reset(); // ends without trouble
    }
}

// The open's failure is told once, with its reason, as the start-up's check tells it; no later step runs on
// a file that did not open.
TEST_F(PlanFixture, APlanObjectWithoutADatabaseEndsQuietly) {
    const QString original = gDatabasePath;
    gDatabasePath = dir.filePath("missing.mdb");
    boxes.DefaultReply = rt::ui::Answer::No;
    clsTVN& plan = NewPlanner();
    EXPECT_EQ(plan.PlanDatabase, nullptr);
    EXPECT_FALSE(plan.Built());
    EXPECT_TRUE(plan.DatabaseRefused());
    ASSERT_EQ(boxes.Calls.size(), 1u) << Prompts().join("\n").toStdString();
    EXPECT_EQ(boxes.Calls[0].prompt,
              "The tvn.mdb file could not be accessed at; " + gDatabasePath +
                  ".\r\nPlease check that the file is not write protected or missing.");
    EXPECT_EQ(boxes.Calls[0].title, "Data Location");
    EXPECT_EQ(locationDialog.shown, 0);
    EXPECT_NO_THROW(gPlanner.reset());
    gDatabasePath = original;
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.mdb")));
}

TEST_F(PlanFixture, FirmLoadsItsRowAndLogoDefaults) {
    Db()->Execute(
        "UPDATE tblFirm SET fmName = 'Orchard Advisers', fmAddress1 = '1 High St', fmTown = 'Leeds', "
        "fmFax = NULL, fmWeb = '', fmContactName = 'NoTip', fmBusinessName = 'Orchard', "
        "fmImagePath = 'logo.png', fmImageWidth = 5, fmImageHeight = 6");
    clsFirm& firm = NewPlanner().Firm();
    EXPECT_EQ(firm.FirmName(), "Orchard Advisers");
    EXPECT_EQ(firm.Address1(), "1 High St");
    EXPECT_EQ(firm.Town(), "Leeds");
    EXPECT_EQ(firm.BusinessName(), "Orchard");
    EXPECT_EQ(firm.Fax(), "");
    EXPECT_EQ(firm.Web(), "");
    EXPECT_EQ(firm.ContactName(), "NoTip");
    EXPECT_EQ(firm.LogoPath(), "");
    EXPECT_EQ(firm.LogoWidth(), 160);
    EXPECT_EQ(firm.LogoHeight(), 110);
    EXPECT_TRUE(ErrorReports().isEmpty());
}

TEST_F(PlanFixture, AMissingFirmRowIsReportedOnceAndTheFirmStaysEmpty) {
    Db()->Execute("DELETE FROM tblFirm");
    clsTVN& plan = NewPlanner();
    ASSERT_EQ(ErrorReports().size(), 1) << Prompts().join("\n").toStdString();
    EXPECT_TRUE(ErrorReports()[0].startsWith(
        "The following error has occurred in procedure/module (32 LoadUserDetails)-3021 "))
        << ErrorReports()[0].toStdString();
    EXPECT_EQ(plan.Firm().FirmName(), "");
    EXPECT_EQ(plan.Firm().ContactName(), "");
    EXPECT_EQ(plan.Firm().LogoWidth(), 160);
    EXPECT_EQ(plan.Firm().LogoHeight(), 110);
    EXPECT_NO_THROW(plan.Assumptions()); // construction went on
}

TEST_F(PlanFixture, SystemRatesLoadTheirRowAndANullKeepsZero) {
    Db()->Execute("UPDATE tblAssumptions SET assPetrolPrice = 1.25, assDieselPrice = 1.5, assVAT = NULL, "
                  "assCapitalAllowances = 18, assExpensiveCar = 12000, assDepreciation = 30");
    clsSystemAssumptions& rates = NewPlanner().Assumptions();
    EXPECT_EQ(rates.Petrol(), 1.25f);
    EXPECT_EQ(rates.Diesel(), 1.5f);
    EXPECT_EQ(rates.VatRate(), 0.0f);
    EXPECT_EQ(rates.CapitalAllowances(), 18.0f);
    EXPECT_EQ(rates.ExpensiveCarLimit(), 12000.0);
    EXPECT_EQ(rates.UADepreciation(), 0.0f);
    EXPECT_FALSE(rates.UAStraightLine());
    EXPECT_FALSE(rates.UAReducingBalance());
}

TEST_F(PlanFixture, ANewPlanStartsWithTheBuiltInAssumptions) {
    clsCusAssumptions& a = NewPlanner().Customer().Quote().Assumptions();
    EXPECT_EQ(a.ERCCBusinessActualCost(), "True");
    EXPECT_EQ(a.EROCBusinessActualCost(), "True");
    EXPECT_EQ(a.BusinessMiles(), 0);
    EXPECT_EQ(a.EmpGrossAnnual(), 0);
    EXPECT_FALSE(a.CHSelected());
    EXPECT_FALSE(a.PCPBreakD());
    EXPECT_EQ(a.Name(), "");
}

TEST_F(PlanFixture, ANewCarHasItsDefaults) {
    gMaxTaxYearID = 21;
    clsVehicle v;
    EXPECT_EQ(v.CarAvailableFrom(), QDate(2001, 4, 6));
    EXPECT_EQ(v.CarAvailableTo(), QDate(2022, 4, 5));
    EXPECT_EQ(v.RegDate(), QDate(2001, 4, 5));
    EXPECT_EQ(v.Fuel(), "Petrol");
    EXPECT_EQ(v.Age(), "0");
    EXPECT_TRUE(v.AutoCalcExistingCar());
    EXPECT_TRUE(v.AutoCalcExistingCarWDV());
    EXPECT_EQ(v.NetBookValueDate(), now.date());
    EXPECT_EQ(v.DatePurchased(), QDate(1899, 12, 30));
    EXPECT_EQ(v.TaxYearSelector(), 0);
    EXPECT_EQ(v.DatePoint(), 0);
    EXPECT_TRUE(v.EuroIV());

    gMaxTaxYearID = 0;
    EXPECT_EQ(RaisedError([] { clsVehicle none; }), 9);
}

// The CO2 Lets keep a whole number, halves going to the even neighbour; a text must be a number.
TEST_F(PlanFixture, CO2FiguresAreKeptAsWholeNumbers) {
    struct Row {
        QVariant given;
        int32_t expected;
        int error;
    };
    const Row rows[] = {
        {QVariant(142), 142, 0},   {QVariant("142"), 142, 0},   {QVariant(142.5), 142, 0},
        {QVariant(143.5), 144, 0}, {QVariant("143.5"), 144, 0}, {QVariant(), 0, 0},
        {QVariant("abc"), 99, 13}, {QVariant(""), 99, 13},      {QVariant(3e10), 99, 6},
    };
    gMaxTaxYearID = 21;
    for (const Row& row : rows) {
        clsVehicle v;
        v.setCO2Emission(99);
        v.setCO2EmissionActual(99);
        const int e1 = RaisedError([&] { v.setCO2EmissionActual(row.given); });
        const int e2 = RaisedError([&] { v.setCO2Emission(row.given); });
        const std::string input = row.given.toString().toStdString();
        EXPECT_EQ(e1, row.error) << input;
        EXPECT_EQ(e2, row.error) << input;
        EXPECT_EQ(v.CO2EmissionActual(), row.expected) << input;
        EXPECT_EQ(v.CO2Emission(), row.expected) << input;
    }
}

TEST_F(PlanFixture, AbortInTheErrorReporterDropsThePlanObjectBeforeTheEnd) {
    NewPlanner();
    bool planGoneAtEnd = false;
    const auto endBefore = rt::SetEndProgramAction([&] { planGoneAtEnd = (gPlanner == nullptr); });
    boxes.Script(rt::ui::Answer::Abort);
    modMain::ReportError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("12"));
    rt::SetEndProgramAction(endBefore);
    EXPECT_TRUE(planGoneAtEnd);
}
