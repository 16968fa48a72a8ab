#pragma once

// Two running copies of the program on one plan database: the other copy is a real second process
// (plan_copy) on the same file, and the fixture stores and opens plans as the plan window does.

#include "tests/model/PlanFixture.h"

#include "core/PlanDatabase.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsFirm.h"
#include "model/clsQuote.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsVehicle.h"
#include "tests/support/CopySavingMeanwhile.h"
#include "tests/support/RawDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <cstdio>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace twocopies {

using namespace modeltest;
using rt::ui::Answer;
using rt::ui::Buttons;

// The other copy makes its change and saves it; this test waits for it to end.
inline void OtherCopy(const QStringList& args) {
    QProcess other;
    other.start(QStringLiteral(TORVANE_PLAN_COPY), QStringList{gDatabasePath} + args);
    ASSERT_TRUE(other.waitForFinished(-1));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    ASSERT_EQ(other.readAllStandardOutput(), QByteArray("saved\n"));
}

// Answers boxes as the recording service does; before the first box is answered, the other copy saves
// (while this copy's question is open).
class SavingWhileAsked : public rt::ui::RecordingMessageBoxService {
public:
    explicit SavingWhileAsked(QStringList other) : other_(std::move(other)) {}
    Answer Show(const rt::ui::MessageBoxRequest& request) override {
        if (!saved_) {
            saved_ = true;
            OtherCopy(other_);
        }
        return RecordingMessageBoxService::Show(request);
    }

private:
    QStringList other_;
    bool saved_ = false;
};

class TwoCopiesTest : public PlanFixture {
protected:
    // Each case on a database of its own.
    void FreshFile() { gDatabasePath = CopyOfPlanDatabase(QStringLiteral("case%1.mdb").arg(++cases_)); }
    int cases_ = 0;

    // Plan B1 stored with FillPlan's car (insurance 650.25, service and repairs 300.5), then opened as the
    // plan window opens a plan, on a plan object of its own.
    int32_t OpenStoredPlan(const QString& ref = QStringLiteral("B1")) {
        clsTVN& maker = NewPlanner();
        FillPlan(maker);
        // A mileage rate is paid, so no actual cost: as a loaded plan holds it.
        maker.Customer().Quote().Assumptions().setERCCBusinessActualCost("None");
        maker.Customer().setCustomerRef(ref);
        EXPECT_TRUE(maker.SaveEntirePlan());
        const int32_t id = maker.Customer().ID();
        clsTVN& plan = NewPlanner();
        EXPECT_TRUE(plan.LoadCustomer(id));
        plan.LoadAssumptionsRow(id);
        EXPECT_TRUE(plan.LoadAccData(id));
        boxes.Calls.clear();
        return id;
    }

    // The file put in place as another copy's restore does (this copy's connections still read the old
    // file): a copy of it whose firm, petrol price and plans' employers are another team's.
    void PutTheirFileInPlace() {
        const QString replacement = gDatabasePath + QStringLiteral(".restored");
        ASSERT_TRUE(QFile::copy(gDatabasePath, replacement));
        {
            auto db = rt::db::Database::Open(replacement, core::DatabasePassword());
            db->Execute("UPDATE tblFirm SET fmName = 'Their Firm' WHERE fmID = 1");
            db->Execute("UPDATE tblAssumptions SET assPetrolPrice = 1.5 WHERE assID = 1");
            db->Execute("UPDATE tblCustomer SET cuName = 'Their Client'");
        }
        rt::db::Database::ReleaseFile(replacement);
        ASSERT_EQ(std::rename(QFile::encodeName(replacement).constData(),
                              QFile::encodeName(gDatabasePath).constData()),
                  0);
    }

    // The plan object holding stored plan id when their file is put in place. Opened after: its connection
    // made again (Tools, Backup does) and the plan read from the file now there; its firm and rates stay
    // those read before.
    clsTVN& OpenedAroundTheirFile(int32_t id, bool openedAfter) {
        PutTheirFileInPlace();
        clsTVN& plan = *gPlanner;
        if (openedAfter) {
            plan.PlanDatabase = core::OpenPlanDatabase();
            EXPECT_TRUE(plan.LoadCustomer(id));
            plan.LoadAssumptionsRow(id);
            EXPECT_TRUE(plan.LoadAccData(id));
        }
        return plan;
    }

    QVariantMap Car(int32_t id) {
        return RowOf(*Db(), "SELECT * FROM tblCustomerAssumptions WHERE CuID = ?", {id});
    }
    int Plans() { return RowOf(*Db(), "SELECT COUNT(*) AS n FROM tblCustomer").value("n").toInt(); }
};

} // namespace twocopies
