// Two running copies of the program saving one plan database: what one copy saved is never undone by the
// other without a word. The other copy is a real second process (plan_copy) on the same file.

#include "tests/model/TwoCopiesFixture.h"

using namespace twocopies;

namespace {

// Another copy saved the plan's insurance; this copy changed its service and repairs. The box names what
// the other copy changed, and the user's answer decides: this copy's over it, this copy's as a new plan (the
// reference then asked for, as B1 is the original's), or nothing saved.
TEST_F(TwoCopiesTest, APlanSavedByAnotherCopyIsNotOverwrittenWithoutAWord) {
    struct Case {
        Answer answer;
        bool saved;
        double originalInsurance, originalMaintenance; // the plan B1 afterwards
        bool newPlan;                                  // this copy's version stored as B2
    };
    const Case cases[] = {
        {Answer::Yes, true, 650.25, 222, false},
        {Answer::No, true, 111, 300.5, true},
        {Answer::Cancel, false, 111, 300.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        FreshFile();
        const int32_t id = OpenStoredPlan();
        OtherCopy({QStringLiteral("insurance"), QString::number(id), QStringLiteral("111")});
        clsTVN& plan = *gPlanner;
        plan.Customer().Quote().Vehicle().setMaintenance(222);
        boxes.Script(c.answer);
        boxes.Script(Answer::Yes); // the reference B2 for a new plan

        EXPECT_EQ(plan.SaveEntirePlan(), c.saved);
        ASSERT_GE(boxes.Calls.size(), 1u);
        const auto& box = boxes.Calls[0];
        EXPECT_EQ(box.buttons, Buttons::YesNoCancel);
        EXPECT_EQ(box.defaultButton, 3); // nothing saved unless chosen
        EXPECT_TRUE(box.prompt.contains("plan B1")) << box.prompt.toStdString();
        EXPECT_TRUE(box.prompt.contains("It changed: Insurance.")) << box.prompt.toStdString();
        EXPECT_EQ(Car(id).value("caInsurance").toDouble(), c.originalInsurance);
        EXPECT_EQ(Car(id).value("caMaintenance").toDouble(), c.originalMaintenance);
        EXPECT_EQ(Plans(), c.newPlan ? 2 : 1);
        if (c.newPlan) {
            ASSERT_EQ(boxes.Calls.size(), 2u);
            EXPECT_EQ(boxes.Calls[1].prompt, "The reference B1 is already used by another plan.\n\nSave this "
                                             "plan under the reference B2? (No saves nothing: type another "
                                             "reference.)");
            EXPECT_NE(plan.Customer().ID(), id);
            EXPECT_EQ(plan.Customer().CustomerRef(), "B2");
            const QVariantMap copy = Car(plan.Customer().ID());
            EXPECT_EQ(copy.value("caInsurance").toDouble(), 650.25);
            EXPECT_EQ(copy.value("caMaintenance").toDouble(), 222);
        } else {
            EXPECT_EQ(boxes.Calls.size(), 1u);
            EXPECT_EQ(plan.Customer().ID(), id);
        }
        gPlanner.reset();
        boxes.Calls.clear();
        boxes.Scripted.clear();
    }
}

// Once this copy has saved over the other's change, its next save asks nothing: the rows it wrote are the
// ones it now compares with.
TEST_F(TwoCopiesTest, AfterSavingOverItTheNextSaveAsksNothing) {
    const int32_t id = OpenStoredPlan();
    OtherCopy({QStringLiteral("insurance"), QString::number(id), QStringLiteral("111")});
    clsTVN& plan = *gPlanner;
    plan.Customer().Quote().Vehicle().setMaintenance(222);
    boxes.Script(Answer::Yes);
    ASSERT_TRUE(plan.SaveEntirePlan());
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_TRUE(boxes.Calls[0].prompt.contains("It changed: Insurance."))
        << boxes.Calls[0].prompt.toStdString();
    boxes.Calls.clear();
    plan.Customer().Quote().Vehicle().setMaintenance(333);
    EXPECT_TRUE(plan.SaveEntirePlan());
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
    EXPECT_EQ(Car(id).value("caMaintenance").toDouble(), 333);
}

// The firm's details and the user assumptions that this copy did not change are not written by its save:
// what the other copy saved there stays, and nothing is asked.
TEST_F(TwoCopiesTest, SharedRowsThisCopyDidNotChangeKeepTheOtherCopysSave) {
    struct Case {
        QStringList other;
        const char* sql;
        const char* column;
        QVariant expected;
    };
    const Case cases[] = {
        {{"firm-name", "North Advisers"},
         "SELECT fmName AS v FROM tblFirm WHERE fmID = 1",
         "fmName",
         QStringLiteral("North Advisers")},
        // 1.5 is exact in binary: the single stored reads back as written.
        {{"petrol", "1.5"},
         "SELECT assPetrolPrice AS v FROM tblAssumptions WHERE assID = 1",
         "assPetrolPrice",
         1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        FreshFile();
        const int32_t id = OpenStoredPlan();
        OtherCopy(c.other);
        gPlanner->Customer().Quote().Vehicle().setMaintenance(222);
        EXPECT_TRUE(gPlanner->SaveEntirePlan());
        EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
        EXPECT_EQ(RowOf(*Db(), c.sql).value("v"), c.expected);
        EXPECT_EQ(Car(id).value("caMaintenance").toDouble(), 222);
        gPlanner.reset();
    }
}

// Both copies changed the same shared row: the box names what each changed; Yes writes this copy's, No
// keeps the other's, which this copy then holds too.
TEST_F(TwoCopiesTest, SharedRowsBothCopiesChangedAreAskedAbout) {
    struct Case {
        QStringList other;
        std::function<void(clsTVN&)> mine;
        const char* sql;
        Answer answer;
        QVariant expected;
        const char* named; // "It changed: ... This copy changed: ..."
    };
    const auto firmName = [](clsTVN& p) { p.Firm().setFirmName("South Advisers"); };
    const auto dieselAndPetrol = [](clsTVN& p) {
        p.Assumptions().setPetrol(1.375f);
        p.Assumptions().setDiesel(1.75f);
    };
    const char* firmSql = "SELECT fmName AS v FROM tblFirm WHERE fmID = 1";
    const char* petrolSql = "SELECT assPetrolPrice AS v FROM tblAssumptions WHERE assID = 1";
    const Case cases[] = {
        {{"firm-name", "North Advisers"},
         firmName,
         firmSql,
         Answer::Yes,
         QStringLiteral("South Advisers"),
         "the firm's details after this copy read them. It changed: Firm name. This copy changed: Firm "
         "name."},
        {{"firm-name", "North Advisers"},
         firmName,
         firmSql,
         Answer::No,
         QStringLiteral("North Advisers"),
         "the firm's details after this copy read them. It changed: Firm name. This copy changed: Firm "
         "name."},
        {{"petrol", "1.5"},
         dieselAndPetrol,
         petrolSql,
         Answer::Yes,
         1.375,
         "the user assumptions after this copy read them. It changed: Price of Petrol. This copy changed: "
         "Price "
         "of Petrol, Price of Diesel."},
        {{"petrol", "1.5"},
         dieselAndPetrol,
         petrolSql,
         Answer::No,
         1.5,
         "the user assumptions after this copy read them. It changed: Price of Petrol. This copy changed: "
         "Price "
         "of Petrol, Price of Diesel."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        SCOPED_TRACE(static_cast<int>(c.answer));
        FreshFile();
        OpenStoredPlan();
        OtherCopy(c.other);
        c.mine(*gPlanner);
        boxes.Script(c.answer);
        EXPECT_TRUE(gPlanner->SaveEntirePlan());
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].buttons, Buttons::YesNo);
        EXPECT_EQ(boxes.Calls[0].defaultButton, 2);
        EXPECT_TRUE(boxes.Calls[0].prompt.contains(c.named)) << boxes.Calls[0].prompt.toStdString();
        EXPECT_EQ(RowOf(*Db(), c.sql).value("v"), c.expected);
        if (c.answer == Answer::No) {
            // This copy holds the other's now: a later save leaves it and asks nothing.
            boxes.Calls.clear();
            EXPECT_TRUE(gPlanner->SaveEntirePlan());
            EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
            EXPECT_EQ(RowOf(*Db(), c.sql).value("v"), c.expected);
        }
        gPlanner.reset();
        boxes.Calls.clear();
    }
}

// Another copy deleted the open plan: its save says so; No saves nothing (no row comes back), Yes stores
// this copy's version as a new plan, keeping the reference B1, which is free again.
TEST_F(TwoCopiesTest, APlanDeletedByAnotherCopyComesBackOnlyWhenAsked) {
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(static_cast<int>(answer));
        FreshFile();
        const int32_t id = OpenStoredPlan();
        OtherCopy({QStringLiteral("delete"), QString::number(id)});
        boxes.Script(answer);
        EXPECT_EQ(gPlanner->SaveEntirePlan(), answer == Answer::Yes);
        EXPECT_EQ(Prompts(),
                  QStringList{"Another copy of Torvane deleted plan B1 after this copy opened it.\n\n"
                              "Yes: save this copy's version as a new plan.\nNo: save nothing and "
                              "leave it deleted."});
        EXPECT_EQ(boxes.Calls[0].defaultButton, 2);
        EXPECT_TRUE(Car(id).isEmpty());
        if (answer == Answer::Yes) {
            EXPECT_EQ(Plans(), 1);
            EXPECT_NE(gPlanner->Customer().ID(), id);
            EXPECT_EQ(gPlanner->Customer().CustomerRef(), "B1");
            EXPECT_EQ(Car(gPlanner->Customer().ID()).value("caInsurance").toDouble(), 650.25);
        } else {
            EXPECT_EQ(Plans(), 0);
            EXPECT_EQ(gPlanner->Customer().ID(), id);
        }
        gPlanner.reset();
        boxes.Calls.clear();
    }
}

// The system assumptions window's save goes through the same checks as a plan's: another copy's petrol price
// is put to the user, and a file put in place of the one read is not written.
TEST_F(TwoCopiesTest, TheSystemAssumptionsSaveChecksLikeAPlansSave) {
    const clsSystemAssumptions::Rates mine{1.25f, 1.75f, 20, 18, 12000, 25, false, true};
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(static_cast<int>(answer));
        FreshFile();
        clsTVN& plan = NewPlanner();
        boxes.Calls.clear();
        OtherCopy({QStringLiteral("petrol"), QStringLiteral("1.5")});
        boxes.Script(answer);
        EXPECT_TRUE(plan.SaveSystemRates(mine));
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_TRUE(boxes.Calls[0].prompt.contains("It changed: Price of Petrol."))
            << boxes.Calls[0].prompt.toStdString();
        const QVariantMap row = RowOf(*Db(), "SELECT * FROM tblAssumptions WHERE assID = 1");
        EXPECT_EQ(row.value("assPetrolPrice").toDouble(), answer == Answer::Yes ? 1.25 : 1.5);
        EXPECT_EQ(plan.Assumptions().Petrol(), answer == Answer::Yes ? 1.25f : 1.5f);
        gPlanner.reset();
        boxes.Calls.clear();
    }

    // Another file put under the same name after this copy read the rates.
    FreshFile();
    clsTVN& plan = NewPlanner();
    boxes.Calls.clear();
    const QString replacement = CopyOfPlanDatabase(QStringLiteral("replacement.mdb"));
    rt::db::Database::ReleaseFile(gDatabasePath);
    ASSERT_TRUE(QFile::remove(gDatabasePath));
    ASSERT_TRUE(QFile::rename(replacement, gDatabasePath));
    EXPECT_FALSE(plan.SaveSystemRates(mine));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_TRUE(boxes.Calls[0].prompt.contains("was replaced")) << boxes.Calls[0].prompt.toStdString();
    const QVariantMap row = RowOf(*Db(), "SELECT * FROM tblAssumptions WHERE assID = 1");
    EXPECT_NE(row.value("assPetrolPrice").toDouble(), 1.25);
}

// A reference another plan holds: Replicate and a plain Save say the same thing, and the typed reference is
// changed only with the user's Yes.
TEST_F(TwoCopiesTest, ATakenReferenceIsNeverChangedWithoutAWord) {
    const QString question = "The reference B2 is already used by another plan.\n\nSave this plan under the "
                             "reference B3? (No saves nothing: type another reference.)";
    for (const bool replicate : {false, true}) {
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(replicate ? "Replicate" : "Save");
            SCOPED_TRACE(static_cast<int>(answer));
            FreshFile();
            OpenStoredPlan(QStringLiteral("B2"));
            const int32_t id = OpenStoredPlan(QStringLiteral("B1"));
            clsTVN& plan = *gPlanner;
            bool saved = false;
            // What the plan-name dialog does with the reference typed into it.
            const auto typeAndSave = [&] {
                plan.Customer().setCustomerRef("B2");
                saved = plan.SaveEntirePlan();
            };
            boxes.Script(answer);
            if (replicate) {
                saveDialog.onShow = [&] {
                    typeAndSave();
                    saveDialog.saves = saved;
                };
                plan.ReplicateRecord();
                saveDialog.onShow = nullptr;
            } else {
                typeAndSave();
            }
            EXPECT_EQ(Prompts(), QStringList{question});
            EXPECT_EQ(saved, answer == Answer::Yes);
            const int stored =
                RowOf(*Db(), "SELECT COUNT(*) AS n FROM tblCustomer WHERE cuRef = 'B3'").value("n").toInt();
            EXPECT_EQ(stored, answer == Answer::Yes ? 1 : 0);
            EXPECT_EQ(
                RowOf(*Db(), "SELECT COUNT(*) AS n FROM tblCustomer WHERE cuRef = 'B2'").value("n").toInt(),
                1);
            EXPECT_EQ(
                RowOf(*Db(), "SELECT cuRef FROM tblCustomer WHERE CuID = ?", {id}).value("cuRef").toString(),
                replicate || answer == Answer::No ? "B1" : "B3");
            gPlanner.reset();
            boxes.Calls.clear();
        }
    }
}

// What another copy saved in any of the plan's rows is put to the user: its prices row (the list price)
// and its header row (the employer's name, the employer's tax rate) as much as its car. No saves this
// copy's version as a new plan, so the other copy's value stays in the plan.
TEST_F(TwoCopiesTest, EachRowOfThePlanThatAnotherCopySavedIsNamed) {
    struct Case {
        QStringList other; // after the plan number
        const char* named; // "It changed: ..."
        const char* sql;   // the other copy's value, read back
        QVariant theirs;
    };
    const Case cases[] = {
        {{"list-price", "17250"},
         "It changed: MLP - Manufacturers List Price.",
         "SELECT ListPrice AS v FROM tblAccessories WHERE CuID = ?",
         17250.0},
        {{"employer", "Bell & Co"},
         "It changed: Employer's Name.",
         "SELECT cuName AS v FROM tblCustomer WHERE CuID = ?",
         QStringLiteral("Bell & Co")},
        // 21.5 is exact in binary: the single stored reads back as written.
        {{"corp-tax", "21.5"},
         "It changed: Employer's Tax Rate.",
         "SELECT CuCorpTax AS v FROM tblCustomer WHERE CuID = ?",
         21.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        FreshFile();
        const int32_t id = OpenStoredPlan();
        OtherCopy(QStringList{c.other[0], QString::number(id), c.other[1]});
        gPlanner->Customer().Quote().Vehicle().setMaintenance(222);
        boxes.Script(Answer::No);  // as a new plan
        boxes.Script(Answer::Yes); // under the reference B2
        EXPECT_TRUE(gPlanner->SaveEntirePlan());
        ASSERT_FALSE(boxes.Calls.empty());
        EXPECT_TRUE(boxes.Calls[0].prompt.contains(c.named)) << boxes.Calls[0].prompt.toStdString();
        EXPECT_EQ(RowOf(*Db(), c.sql, {id}).value("v"), c.theirs);
        EXPECT_EQ(Car(id).value("caMaintenance").toDouble(), 300.5);
        EXPECT_NE(gPlanner->Customer().ID(), id);
        gPlanner.reset();
        boxes.Calls.clear();
    }
}

// Another copy saves the plan (its insurance in the car's row, its list price in the prices row, in one
// save) while this copy is between two reads of the plan's rows: the plan object's load, or the look a save
// takes at the file before it asks. Each reads the rows at one moment, so the other copy's save lands
// whole, before them or after (it waits for the reads to end), and every part it changed is named. The
// other copy's save is kept either way.
TEST_F(TwoCopiesTest, APlansRowsAreReadAtOneMomentWhileAnotherCopySaves) {
    enum class Reads { Load, SavesLook };
    struct Case {
        Reads reads;
        const char* after; // the row read before the other copy saves
    };
    const Case cases[] = {
        {Reads::Load, "header"},
        {Reads::Load, "assumptions"},
        {Reads::SavesLook, "header"},
        {Reads::SavesLook, "assumptions"},
    };
    const QString theirQuestion = QStringLiteral(
        "Another copy of Torvane saved plan B1 after this copy opened it. It changed: Insurance, MLP - "
        "Manufacturers List Price.\n\nYes: save this copy's version over it.\nNo: save this copy's version "
        "as "
        "a new plan.\nCancel: save nothing and keep the other copy's version (open the plan again to see "
        "it).");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reads == Reads::Load ? "load" : "save's look") + " after " + c.after);
        FreshFile();
        clsTVN& maker = NewPlanner();
        FillPlan(maker);
        maker.Customer().Quote().Assumptions().setERCCBusinessActualCost("None");
        maker.Customer().setCustomerRef(QStringLiteral("B1"));
        ASSERT_TRUE(maker.SaveEntirePlan());
        const int32_t id = maker.Customer().ID();
        test_support::CopySavingMeanwhile other(QStringLiteral(TORVANE_PLAN_COPY), gDatabasePath,
                                                {QStringLiteral("insurance"), QString::number(id),
                                                 QStringLiteral("111"), QStringLiteral("list-price"),
                                                 QStringLiteral("22222")});
        clsTVN& plan = NewPlanner();
        if (c.reads == Reads::Load)
            other.SaveAfterRow(c.after);
        ASSERT_TRUE(plan.LoadCustomer(id));
        plan.LoadAssumptionsRow(id);
        ASSERT_TRUE(plan.LoadAccData(id));
        const clsVehicle& car = plan.Customer().Quote().Vehicle();
        if (c.reads == Reads::Load) {
            other.Finish();
            // The plan as saved before the other copy's save, both parts.
            EXPECT_EQ(car.CarInsurance(), 650.25);
            EXPECT_EQ(car.ListPrice(), 18000);
        } else {
            other.SaveAfterRow(c.after);
            // The look saw the plan as it was opened; the other copy's save then landed before this one's
            // write, which finds it and writes nothing.
            EXPECT_FALSE(plan.SaveEntirePlan());
            other.Finish();
            EXPECT_EQ(Prompts(),
                      QStringList{"Another copy of Torvane saved plan B1 while this copy was asking "
                                  "what to save. Nothing was saved: save again to see what changed."});
            boxes.Calls.clear();
        }
        boxes.Script(Answer::Cancel);
        EXPECT_FALSE(plan.SaveEntirePlan());
        EXPECT_EQ(Prompts(), QStringList{theirQuestion});
        EXPECT_EQ(Car(id).value("caInsurance").toDouble(), 111);
        EXPECT_EQ(
            RowOf(*Db(), "SELECT ListPrice FROM tblAccessories WHERE CuID = ?", {id}).value("ListPrice"),
            22222.0);
        gPlanner.reset();
        boxes.Calls.clear();
        boxes.Scripted.clear();
    }
}

// A save of the prices alone, or of the header alone, keeps what it wrote as what this copy last read:
// the next save finds nothing another copy changed and asks nothing.
TEST_F(TwoCopiesTest, APartSavedAloneIsNotTakenForAnotherCopysChange) {
    struct Case {
        const char* part;
        std::function<void(clsTVN&)> edit;
        std::function<bool(clsTVN&)> save;
    };
    const Case cases[] = {
        {"the prices", [](clsTVN& p) { p.Customer().Quote().Vehicle().setListPrice(17999); },
         [](clsTVN& p) { return p.saveaccessoriesData(); }},
        {"the header", [](clsTVN& p) { p.Customer().setCustomerName("Renamed Ltd"); },
         [](clsTVN& p) { return p.SaveCustomerData(); }},
        {"the header's tax rate", [](clsTVN& p) { p.Customer().setEmCorpTax(23); },
         [](clsTVN& p) { return p.SaveCustomerData(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        FreshFile();
        const int32_t id = OpenStoredPlan();
        clsTVN& plan = *gPlanner;
        c.edit(plan);
        ASSERT_TRUE(c.save(plan));
        plan.Customer().Quote().Vehicle().setMaintenance(222);
        EXPECT_TRUE(plan.SaveEntirePlan());
        EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
        EXPECT_EQ(plan.Customer().ID(), id);
        EXPECT_EQ(Car(id).value("caMaintenance").toDouble(), 222);
        gPlanner.reset();
        boxes.Calls.clear();
    }
}

// Another copy saves again while this copy's question about its first save is open: this copy's Yes
// writes nothing, and says why, whichever row the question was about (the plan's, the firm's details, the
// user assumptions) and whichever save asked it (the whole plan, its prices alone).
TEST_F(TwoCopiesTest, AnotherCopySavingWhileTheQuestionIsOpenStopsTheSave) {
    struct Case {
        const char *what, *named;     // in the box that stops the save
        QStringList first, meanwhile; // the other copy's saves; %1 stands for the plan's number
        std::function<void(clsTVN&)> mine;
        std::function<bool(clsTVN&)> save;
        const char* sql; // the row the other copy saved last, which stays
        QVariant kept;
    };
    const auto wholePlan = [](clsTVN& p) { return p.SaveEntirePlan(); };
    const Case cases[] = {
        {"the plan",
         "plan B1",
         {"insurance", "%1", "111"},
         {"insurance", "%1", "444"},
         [](clsTVN& p) { p.Customer().Quote().Vehicle().setCarInsurance(999); },
         wholePlan,
         "SELECT caInsurance AS v FROM tblCustomerAssumptions WHERE CuID = %1",
         444.0},
        {"the prices",
         "plan B1",
         {"list-price", "%1", "17250"},
         {"list-price", "%1", "16500"},
         [](clsTVN& p) { p.Customer().Quote().Vehicle().setListPrice(19999); },
         [](clsTVN& p) { return p.saveaccessoriesData(); },
         "SELECT ListPrice AS v FROM tblAccessories WHERE CuID = %1",
         16500.0},
        {"the firm's details",
         "the firm's details",
         {"firm-name", "North Advisers"},
         {"firm-name", "East Advisers"},
         [](clsTVN& p) { p.Firm().setFirmName("South Advisers"); },
         wholePlan,
         "SELECT fmName AS v FROM tblFirm WHERE fmID = 1",
         QStringLiteral("East Advisers")},
        {"the user assumptions",
         "the user assumptions",
         {"petrol", "1.5"},
         {"petrol", "1.25"},
         [](clsTVN& p) { p.Assumptions().setPetrol(1.375f); },
         wholePlan,
         "SELECT assPetrolPrice AS v FROM tblAssumptions WHERE assID = 1",
         1.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshFile();
        const int32_t id = OpenStoredPlan();
        const auto numbered = [id](QStringList args) {
            args.replaceInStrings(QStringLiteral("%1"), QString::number(id));
            return args;
        };
        OtherCopy(numbered(c.first));
        c.mine(*gPlanner);
        SavingWhileAsked asked(numbered(c.meanwhile));
        asked.Script(Answer::Yes); // save this copy's version over the other's
        EXPECT_FALSE(c.save(*gPlanner));
        ASSERT_EQ(asked.Calls.size(), 2u);
        EXPECT_TRUE(asked.Calls[1].prompt.startsWith(
            QStringLiteral("Another copy of Torvane saved %1 while this copy was asking what to save.")
                .arg(QString::fromLatin1(c.named))))
            << asked.Calls[1].prompt.toStdString();
        EXPECT_EQ(RowOf(*Db(), QString::fromLatin1(c.sql).replace(QStringLiteral("%1"), QString::number(id)))
                      .value("v"),
                  c.kept);
        EXPECT_EQ(gPlanner->Customer().ID(), id);
        gPlanner.reset();
        boxes.Calls.clear();
    }
}

} // namespace
