#include "model/clsTVN.h"

#include "core/ErrorLocation.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "core/modMain.h"
#include "model/PlanEngine.h"
#include "model/PlanRows.h"
#include "model/PlanRules.h"
#include "model/PlanWindowPort.h"
#include "model/SavePlanNameDialogPort.h"
#include "model/clsCustomer.h"
#include "model/clsFirm.h"
#include "model/clsSystemAssumptions.h"
#include "runtime/app/Clock.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/MessageBox.h"

#include <functional>

using rt::db::Database;
using rt::db::Recordset;
using rt::db::RecordsetType;
using rt::ui::Answer;
using rt::ui::Buttons;
using rt::ui::Icon;
using rt::ui::MsgBox;

namespace {

QString Loc(const char* code) {
    return QString::fromLatin1(code);
}

// Opens the plan's row of a per-plan table for writing: the first row of the plan, or a new one
// carrying the plan's number.
std::unique_ptr<Recordset> OpenPlanRow(Database& db, const QString& table, int32_t planId) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE CuID = ?"),
                               RecordsetType::Dynaset, {planId});
    if (rs->AtEOF()) {
        rs->AddNew();
        rs->Fields(QStringLiteral("CuID")).SetValue(planId);
    } else {
        rs->Edit();
    }
    return rs;
}

// Every save sets it: it tells nothing of what changed.
const QStringList kNotCompared{QStringLiteral("CuModified")};

// Another copy saved a row while this copy was asking what to do with it: nothing is saved.
struct ChangedMeanwhile {
    QString what;
};

bool ReferenceTaken(Database& db, const QString& ref, int32_t otherThan) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT CuID FROM tblCustomer WHERE cuRef = ? AND CuID <> ?"),
                               RecordsetType::Snapshot, {ref, otherThan});
    const bool taken = !rs->AtEOF();
    rs->Close();
    return taken;
}

QStringList ChangedParts(const clsTVN::PlanRowsRead& kept, const clsTVN::PlanRowsRead& now) {
    QStringList changed;
    if (kept.header.read)
        changed << kept.header.ChangedColumns(now.header);
    if (kept.assumptions.read)
        changed << kept.assumptions.ChangedColumns(now.assumptions);
    if (kept.accessories.read)
        changed << kept.accessories.ChangedColumns(now.accessories);
    return changed;
}

QString SharedRowQuestion(const QString& what, const QStringList& theirs, const QStringList& mine) {
    return QStringLiteral("Another copy of Torvane saved %1 after this copy read them. It changed: %2. This "
                          "copy changed: %3.\n\nYes: save this copy's version over the other's.\nNo: keep "
                          "the other copy's version; this copy's changes to %1 are not saved.")
        .arg(what, ColumnCaptions(theirs), ColumnCaptions(mine));
}

const QString kFirmRows = QStringLiteral("the firm's details");
const QString kRatesRows = QStringLiteral("the user assumptions");

// What a whole plan saved into a file its firm and rates were not read from writes, and what not.
QString SharedRowsLeftOutText(const QString& changedHere) {
    QString text = QStringLiteral("Only the plan is written: the firm's details and the user assumptions are "
                                  "not, and the plan takes those the file holds, which the User tab then "
                                  "shows.");
    if (!changedHere.isEmpty())
        text += QStringLiteral(" This copy's changes to them are not saved: ") + changedHere +
                QStringLiteral(".");
    return text;
}

// Opens the single shared row (firm or rates) for editing; it must exist.
std::unique_ptr<Recordset> OpenSharedRow(Database& db, const QString& sql) {
    auto rs = db.OpenRecordset(sql, RecordsetType::Dynaset, {1});
    rs->Edit(); // no row: no current record
    return rs;
}

} // namespace

// Runs one save as a single transaction on the plan's connection. On failure everything is rolled
// back, the plan keeps its number and reference, and the failure is reported once at the location
// of the step that failed. Whatever may read or show a box runs in prepare, before the transaction:
// the file is write-locked while it is open, and no other workstation can save while a box waits.
bool clsTVN::RunSave(QString& location, SaveKind kind, const std::function<void(Database&)>& work,
                     const std::function<bool()>& prepare) {
    const int32_t oldId = customer_ ? customer_->ID() : 0;
    const QString oldRef = customer_ ? customer_->CustomerRef() : QString();
    const bool oldNotNew = gPlanNotNew;
    const auto putBack = [&] {
        if (customer_) {
            customer_->setID(oldId);
            customer_->setCustomerRef(oldRef);
        }
        gPlanNotNew = oldNotNew;
    };
    try {
        if (!PlanDatabase)
            rt::Raise(rt::errObjectNotSet);
        // A connection reopened on another file (the location changed under the plan) never gets it.
        if (!Database::SameFile(PlanDatabase->Path(), databaseFile_))
            rt::Raise(rt::db::errDbOperationInvalid,
                      QStringLiteral("The plan belongs to the database %1 and is not written into %2.")
                          .arg(databaseFile_, PlanDatabase->Path()));
        // Another file under the same name (a restore by another copy): the rows read from the old one
        // would land on whatever rows of the new one carry their numbers.
        const std::optional<rt::db::FileId> now = Database::IdentityOf(databaseFile_);
        // A connection opened before the file was replaced still reads the old one. Opened before any
        // question: a file the link rule refuses is refused at once, not after the user agreed to save.
        std::unique_ptr<Database> reopened;
        // No file the open would reach (gone, or behind a link it refuses): the open says which.
        if (!now || PlanDatabase->Identity() != *now)
            reopened = core::OpenPlanDatabase();
        bool asNewPlan = false;
        if (now && *now != (kind == SaveKind::SharedRows ? sharedFile_ : planFile_)) {
            const QString replaced = QStringLiteral("The plan database\n") + databaseFile_ +
                                     QStringLiteral("\nwas replaced after this plan was opened (restored "
                                                    "from a backup, perhaps by another copy of Torvane).");
            if (kind != SaveKind::WholePlan) {
                MsgBox(replaced + QStringLiteral(" Nothing was saved into it: save the plan as a new "
                                                 "plan, or close it and open it again."),
                       Buttons::OKOnly, Icon::Exclamation, QStringLiteral("Save"));
                return false;
            }
            // The question names what goes into the file and what does not.
            const bool stored = customer_ && customer_->ID() != 0;
            const QString changedHere = *now != sharedFile_ ? SharedChangesHere() : QString();
            if ((stored || !changedHere.isEmpty()) &&
                MsgBox(replaced +
                           (stored ? QStringLiteral(" This plan cannot be saved over the plan of its number "
                                                    "there.\n\nSave it into that file as a new plan? ")
                                   : QStringLiteral("\n\nSave the plan into that file? ")) +
                           (*now != sharedFile_ ? SharedRowsLeftOutText(changedHere) : QString()) +
                           (stored ? QStringLiteral("\n\nNo saves nothing: close the plan and open it again.")
                                   : QStringLiteral("\n\nNo saves nothing.")),
                       Buttons::YesNo, Icon::Exclamation, QStringLiteral("Save"), 2) != Answer::Yes)
                return false;
            asNewPlan = true;
        }
        if (reopened)
            PlanDatabase = std::move(reopened);
        if (asNewPlan)
            Customer().setID(0);
        if (prepare && !prepare()) {
            putBack();
            return false;
        }
        {
            rt::db::Transaction transaction(*PlanDatabase);
            work(*PlanDatabase);
            transaction.Commit();
        }
        // Rows a load left in hand may no longer be what the file holds.
        if (kind != SaveKind::SharedRows)
            inHand_ = {};
        // A draft's claim ends only outside the transaction: closing a descriptor of the file inside one
        // would let go of SQLite's own locks.
        if (newDraft_.claim) {
            LetGoOfDraft();
            draft_ = std::move(newDraft_);
        }
        LetGoOfDraftLeftBehind();
        if (asNewPlan)
            planFile_ = *now;
        return true;
    } catch (const ChangedMeanwhile& changed) {
        newDraft_ = {};
        putBack();
        MsgBox(QStringLiteral("Another copy of Torvane saved %1 while this copy was asking what to save. "
                              "Nothing was saved: save again to see what changed.")
                   .arg(changed.what),
               Buttons::OKOnly, Icon::Exclamation, QStringLiteral("Save"));
        return false;
    } catch (const rt::RuntimeError& e) {
        newDraft_ = {};
        putBack();
        // The reporter's Abort may discard this plan object: touch nothing of it afterwards.
        modMain::ReportError(e, location);
        return false;
    }
}

clsTVN::PlanRowsRead clsTVN::ReadPlanRows(Database& db, int32_t id) {
    const PlanRecords records = ReadPlanRecords(db, id);
    return {id, StoredRow::Of(*records.header, kNotCompared), StoredRow::Of(*records.assumptions),
            StoredRow::Of(*records.prices)};
}

bool clsTVN::DecidePlanWrite(PlanWrite& decision) {
    decision = {};
    clsCustomer& c = Customer();
    if (c.ID() == 0)
        return true;
    const PlanRowsRead now = ReadPlanRows(*PlanDatabase, c.ID());
    const bool kept = planRead_.id == c.ID();
    const StoredRow& named = now.header.exists ? now.header : planRead_.header;
    const QString plan =
        QStringLiteral("plan ") +
        (kept && named.read ? named.Value(QStringLiteral("cuRef")).toString() : c.CustomerRef());
    if (!now.header.exists) {
        // The header carries the number: without it the plan is gone, whatever rows are left.
        if (MsgBox(
                QStringLiteral("Another copy of Torvane deleted %1 after this copy opened it.\n\nYes: save "
                               "this copy's version as a new plan.\nNo: save nothing and leave it deleted.")
                    .arg(plan),
                Buttons::YesNo, Icon::Exclamation, QStringLiteral("Save"), 2) != Answer::Yes)
            return false;
        c.setID(0);
        return true;
    }
    if (kept) {
        const QStringList changed = ChangedParts(planRead_, now);
        if (!changed.isEmpty()) {
            const Answer answer =
                MsgBox(QStringLiteral(
                           "Another copy of Torvane saved %1 after this copy opened it. It changed: %2.\n\n"
                           "Yes: save this copy's version over it.\nNo: save this copy's version as a new "
                           "plan.\nCancel: save nothing and keep the other copy's version (open the plan "
                           "again to see it).")
                           .arg(plan, ColumnCaptions(changed)),
                       Buttons::YesNoCancel, Icon::Exclamation, QStringLiteral("Save"), 3);
            if (answer == Answer::No) {
                c.setID(0);
                return true;
            }
            if (answer != Answer::Yes)
                return false;
        }
    }
    decision.check = true;
    decision.expected = now;
    return true;
}

bool clsTVN::DecideReference() {
    clsCustomer& c = Customer();
    const QString ref = c.CustomerRef();
    // An empty reference is made when the header is added, and is free by then.
    if (ref.isEmpty())
        return true;
    if (c.ID() != 0) {
        // The reference a plan holds stays its own, even where an older file holds it twice.
        const StoredRow header = StoredRow::Read(
            *PlanDatabase, QStringLiteral("SELECT cuRef FROM tblCustomer WHERE CuID = ?"), {c.ID()});
        if (header.exists && header.Value(QStringLiteral("cuRef")).toString() == ref)
            return true;
    }
    if (!ReferenceTaken(*PlanDatabase, ref, c.ID()))
        return true;
    c.GenerateReference();
    const QString free = c.CustomerRef();
    c.setCustomerRef(ref);
    if (MsgBox(QStringLiteral("The reference %1 is already used by another plan.\n\nSave this plan under the "
                              "reference %2? (No saves nothing: type another reference.)")
                   .arg(ref, free),
               Buttons::YesNo, Icon::Exclamation, QStringLiteral("Save"), 2) != Answer::Yes)
        return false;
    c.setCustomerRef(free);
    return true;
}

bool clsTVN::DecideFirmWrite(SharedWrite& decision) {
    decision = {};
    clsFirm& f = Firm();
    const QStringList mine = f.ChangedHere();
    const StoredRow now = StoredRow::Read(*PlanDatabase, clsFirm::RowSql(), {1});
    // No row to keep: the write fails and says so.
    const QStringList theirs = f.Stored().read && now.exists ? f.Stored().ChangedColumns(now) : QStringList();
    if (mine.isEmpty()) {
        // Nothing of this copy's to write: it holds what another copy saved, as the plan reopened would.
        if (!theirs.isEmpty())
            f.Take(now);
        return true;
    }
    if (!theirs.isEmpty() && MsgBox(SharedRowQuestion(kFirmRows, theirs, mine), Buttons::YesNo,
                                    Icon::Exclamation, QStringLiteral("Save"), 2) != Answer::Yes) {
        f.Take(now);
        return true;
    }
    decision.write = true;
    decision.expected = now;
    return true;
}

bool clsTVN::DecideRatesWrite(SharedWrite& decision, const clsSystemAssumptions::Rates& rates,
                              const QStringList& columns) {
    decision = {};
    clsSystemAssumptions& a = Assumptions();
    const QStringList mine = a.ChangedFrom(rates, columns);
    const StoredRow now = StoredRow::Read(*PlanDatabase, clsSystemAssumptions::RowSql(), {1});
    QStringList theirs;
    if (a.Stored().read && now.exists)
        for (const QString& column : a.Stored().ChangedColumns(now))
            if (columns.contains(column, Qt::CaseInsensitive))
                theirs << column;
    if (mine.isEmpty()) {
        // As for the firm's details: another copy's rates are the ones the plan reopened would use.
        if (!theirs.isEmpty())
            a.Take(now, columns);
        return true;
    }
    if (!theirs.isEmpty() && MsgBox(SharedRowQuestion(kRatesRows, theirs, mine), Buttons::YesNo,
                                    Icon::Exclamation, QStringLiteral("Save"), 2) != Answer::Yes) {
        a.Take(now, columns);
        return true;
    }
    decision.write = true;
    decision.expected = now;
    return true;
}

void clsTVN::CheckPlanUnchanged(Database& db, const PlanWrite& decision) const {
    if (!decision.check)
        return;
    if (!ChangedParts(decision.expected, ReadPlanRows(db, decision.expected.id)).isEmpty())
        throw ChangedMeanwhile{QStringLiteral("plan ") +
                               decision.expected.header.Value(QStringLiteral("cuRef")).toString()};
}

void clsTVN::CheckUnchanged(Database& db, const SharedWrite& decision, const QString& sql,
                            const QString& what) {
    if (decision.write && !decision.expected.ChangedColumns(StoredRow::Read(db, sql, {1})).isEmpty())
        throw ChangedMeanwhile{what};
}

bool clsTVN::SharedRowsBelongHere() const {
    const std::optional<rt::db::FileId> now = Database::IdentityOf(databaseFile_);
    return !now || *now == sharedFile_;
}

QString clsTVN::SharedChangesHere() {
    return ColumnCaptions(
        Firm().ChangedHere() +
        Assumptions().ChangedFrom(Assumptions().CurrentRates(), clsSystemAssumptions::PlanColumns()));
}

bool clsTVN::DecideSharedRowsLeftOut(bool told) {
    const QString changedHere = SharedChangesHere();
    if (told || changedHere.isEmpty())
        return true;
    return MsgBox(
               QStringLiteral(
                   "The firm's details and the user assumptions this copy holds were read from the "
                   "plan database\n") +
                   databaseFile_ +
                   QStringLiteral("\nbefore it was replaced (restored from a backup, perhaps by another copy "
                                  "of Torvane), and are not written into the file now there.\n\nSave the "
                                  "plan? ") +
                   SharedRowsLeftOutText(changedHere) + QStringLiteral("\n\nNo saves nothing."),
               Buttons::YesNo, Icon::Exclamation, QStringLiteral("Save"), 2) == Answer::Yes;
}

bool clsTVN::SaveCustomerData() {
    QString location = Loc(ErrorLocation::SaveCustomerData);
    PlanWrite plan;
    StoredRow header;
    const bool saved = RunSave(
        location, SaveKind::PlanRows,
        [this, &plan, &header](Database& db) {
            CheckPlanUnchanged(db, plan);
            WriteCustomerRow(db, false);
            header = StoredRow::Read(db, kPlanHeaderSql, {Customer().ID()}, kNotCompared);
        },
        [this, &plan] { return DecidePlanWrite(plan); });
    if (saved) {
        // Only the header was written: the other rows keep what this copy read of them.
        if (planRead_.id != Customer().ID())
            planRead_ = {Customer().ID(), {}, {}, {}};
        planRead_.header = header;
    }
    return saved;
}

bool clsTVN::SaveSharedRow(const char* location, const QString& sql, const QString& what,
                           const std::function<bool(SharedWrite&)>& decide,
                           const std::function<void(Database&)>& write,
                           const std::function<void(const StoredRow&)>& keep) {
    QString at = Loc(location);
    SharedWrite decision;
    StoredRow written;
    const bool saved = RunSave(
        at, SaveKind::SharedRows,
        [&](Database& db) {
            if (!decision.write)
                return;
            CheckUnchanged(db, decision, sql, what);
            write(db);
            written = StoredRow::Read(db, sql, {1});
        },
        [&] { return decide(decision); });
    if (saved && decision.write)
        keep(written);
    return saved;
}

bool clsTVN::SaveUserDetails() {
    return SaveSharedRow(
        ErrorLocation::SaveUserDetails, clsFirm::RowSql(), kFirmRows,
        [this](SharedWrite& firm) { return DecideFirmWrite(firm); },
        [this](Database& db) { WriteFirmRow(db); }, [this](const StoredRow& row) { Firm().setStored(row); });
}

bool clsTVN::SaveUserAssumptions() {
    return SaveSharedRow(
        ErrorLocation::SaveUserAssumptions, clsSystemAssumptions::RowSql(), kRatesRows,
        [this](SharedWrite& rates) {
            return DecideRatesWrite(rates, Assumptions().CurrentRates(), clsSystemAssumptions::PlanColumns());
        },
        [this](Database& db) { WriteRatesRow(db); },
        [this](const StoredRow& row) { Assumptions().setStored(row); });
}

bool clsTVN::SaveSystemRates(const clsSystemAssumptions::Rates& values) {
    return SaveSharedRow(
        ErrorLocation::SaveUserAssumptions, clsSystemAssumptions::RowSql(), kRatesRows,
        [this, &values](SharedWrite& rates) {
            return DecideRatesWrite(rates, values, clsSystemAssumptions::Columns());
        },
        [&values](Database& db) {
            clsSystemAssumptions::WriteRates(db, values, clsSystemAssumptions::Columns());
        },
        [this, &values](const StoredRow& row) {
            Assumptions().TakeRates(values);
            Assumptions().setStored(row);
        });
}

bool clsTVN::saveaccessoriesData() {
    QString location = Loc(ErrorLocation::SaveAccessoriesData);
    PlanWrite plan;
    StoredRow prices;
    const bool saved = RunSave(
        location, SaveKind::PlanRows,
        [this, &plan, &prices](Database& db) {
            CheckPlanUnchanged(db, plan);
            WriteAccessoriesRow(db);
            prices = StoredRow::Read(db, kPlanPricesSql, {Customer().ID()});
        },
        [this, &plan] { return DecidePlanWrite(plan); });
    if (saved && planRead_.id == Customer().ID())
        planRead_.accessories = prices;
    return saved;
}

bool clsTVN::SaveEntirePlan() {
    // Until the first row is written (no connection, the write lock refused) the failure is the save's own.
    QString location = Loc(ErrorLocation::SaveEntirePlan);
    double roadTax = 0;
    PlanWrite plan;
    SharedWrite firm, rates;
    bool takeShared = false;
    const auto prepare = [this, &roadTax, &plan, &firm, &rates, &takeShared] {
        // A plan is not kept with its own car's business miles paid at nothing: the user is asked to choose.
        const clsCusAssumptions& terms = Customer().Quote().Assumptions();
        if (!PlanRules::OwnCarBusinessFuelChosen(terms.StatutoryRateApplied(), terms.EROCBusinessActualCost(),
                                                 terms.EROCBusinessMileageRate())) {
            rt::ui::MsgBox(PlanRules::OwnCarBusinessFuelMissingMessage(), rt::ui::Buttons::OKOnly,
                           rt::ui::Icon::Exclamation, QStringLiteral("Own Car"));
            return false;
        }
        // Before the plan is saved into it: a file put in place of the plan's has been put to the user.
        const bool toldOfReplacement = Database::IdentityOf(databaseFile_) != planFile_;
        // The duty of the year selected on the car reads the tax-year table and may show a box.
        roadTax = Customer().Quote().Vehicle().RoadTax();
        if (!DecidePlanWrite(plan) || !DecideReference())
            return false;
        // The firm and the rates read from a file since replaced are not put over the new one's; the plan
        // takes that file's, as it would reopened.
        if (!SharedRowsBelongHere()) {
            takeShared = true;
            return DecideSharedRowsLeftOut(toldOfReplacement);
        }
        return DecideFirmWrite(firm) &&
               DecideRatesWrite(rates, Assumptions().CurrentRates(), clsSystemAssumptions::PlanColumns());
    };
    PlanRowsRead written;
    StoredRow firmWritten, ratesWritten, firmThere, ratesThere;
    std::optional<rt::db::FileId> sharedThere;
    const bool saved = RunSave(
        location, SaveKind::WholePlan,
        [&](Database& db) {
            if (takeShared) {
                firmThere = StoredRow::Read(db, clsFirm::RowSql(), {1});
                ratesThere = StoredRow::Read(db, clsSystemAssumptions::RowSql(), {1});
                sharedThere = db.Identity();
            }
            CheckPlanUnchanged(db, plan);
            CheckUnchanged(db, firm, clsFirm::RowSql(), kFirmRows);
            CheckUnchanged(db, rates, clsSystemAssumptions::RowSql(), kRatesRows);
            location = Loc(ErrorLocation::SaveCustomerData);
            WriteCustomerRow(db, true);
            location = Loc(ErrorLocation::SaveEntirePlan);
            WriteAssumptionsRow(db, roadTax);
            if (firm.write) {
                location = Loc(ErrorLocation::SaveUserDetails);
                WriteFirmRow(db);
                firmWritten = StoredRow::Read(db, clsFirm::RowSql(), {1});
            }
            if (rates.write) {
                location = Loc(ErrorLocation::SaveUserAssumptions);
                WriteRatesRow(db);
                ratesWritten = StoredRow::Read(db, clsSystemAssumptions::RowSql(), {1});
            }
            location = Loc(ErrorLocation::SaveAccessoriesData);
            WriteAccessoriesRow(db);
            written = ReadPlanRows(db, Customer().ID());
        },
        prepare);
    if (!saved) {
        gPlanSaved = false;
        return false;
    }
    planRead_ = written;
    if (firm.write)
        Firm().setStored(firmWritten);
    if (rates.write)
        Assumptions().setStored(ratesWritten);
    if (sharedThere) {
        if (firmThere.exists)
            Firm().Take(firmThere);
        if (ratesThere.exists)
            Assumptions().Take(ratesThere, clsSystemAssumptions::Columns());
        sharedFile_ = *sharedThere;
    }
    if (auto* window = PlanWindow()) {
        const clsCustomer& c = *customer_;
        window->SetCaption(QStringLiteral("Company Car Plan for ") + c.CustomerName() +
                           QStringLiteral(" & ") + c.EmployeeName() + QStringLiteral("  Ref. ") +
                           c.CustomerRef());
        window->SetEmployersRef(c.CustomerRef());
        window->SetEmployersName(c.CustomerName());
        window->SetEmployeesName(c.EmployeeName());
    }
    return true;
}

// The copy is stored only by the dialog's Save: until then the plan keeps its own number, and a Cancel
// gives back the plan as it was, with no row left behind.
bool clsTVN::ReplicateRecord() {
    const QString location = Loc(ErrorLocation::ReplicateRecord);
    clsCustomer& c = Customer();
    const int32_t oldId = c.ID();
    const QString oldRef = c.CustomerRef();
    const bool oldNotNew = gPlanNotNew;
    const auto putBack = [&] {
        c.setID(oldId);
        c.setCustomerRef(oldRef);
        gPlanNotNew = oldNotNew;
    };
    try {
        // No stored plan has number 0: the save adds a new header row and takes its number.
        c.setID(0);
        c.GenerateReference();
    } catch (const rt::RuntimeError& e) {
        putBack();
        modMain::ReportError(e, location);
        return false;
    }
    const bool global = gPlanner.get() == this;
    bool saved = false;
    if (auto* dialog = SavePlanNameDialog()) {
        dialog->SetCaption(QStringLiteral("Replicate"));
        saved = dialog->ShowModal();
        dialog->SetCaption(QStringLiteral("Save"));
    }
    // A failed save's Abort may have discarded this plan object.
    if (!saved && (!global || gPlanner.get() == this))
        putBack();
    return saved;
}

void clsTVN::WriteCustomerRow(Database& db, bool wholePlan) {
    clsCustomer& c = Customer();
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tblCustomer WHERE CuID = ?"),
                               RecordsetType::Dynaset, {c.ID()});
    if (rs->AtEOF()) {
        // A whole plan's reference was typed or agreed to, and is kept; another plan taking it meanwhile
        // stops the save rather than change it.
        if (wholePlan && !c.CustomerRef().isEmpty() && ReferenceTaken(db, c.CustomerRef(), 0))
            throw ChangedMeanwhile{QStringLiteral("a plan with the reference ") + c.CustomerRef()};
        rs->AddNew();
        c.setID(rs->Fields(QStringLiteral("CuID")).AsLong());
        rs->Fields(QStringLiteral("CuCreated")).SetValue(rt::Today());
        if (!wholePlan || c.CustomerRef().isEmpty())
            c.GenerateReference();
        gPlanNotNew = false;
        // A whole plan saved under a header made in the same save is a saved plan, not one for the
        // clean-up to take away; a header alone is claimed before any other copy can see it.
        if (wholePlan)
            rs->Fields(QStringLiteral("CuModified")).SetValue(rt::Today());
        else
            newDraft_ = {c.ID(), db.Identity(), db.ClaimNumber(c.ID())};
    } else {
        const QString stored = rs->Fields(QStringLiteral("cuRef")).IsNull()
                                   ? QString()
                                   : rs->Fields(QStringLiteral("cuRef")).AsString();
        if (wholePlan && c.CustomerRef() != stored && ReferenceTaken(db, c.CustomerRef(), c.ID()))
            throw ChangedMeanwhile{QStringLiteral("a plan with the reference ") + c.CustomerRef()};
        rs->Edit();
        rs->Fields(QStringLiteral("CuModified")).SetValue(rt::Today());
    }
    const float incomeTax = c.Quote().Assumptions().IncomeTax();
    if (incomeTax > 0)
        rs->Fields(QStringLiteral("EmIncomeTax")).SetValue(incomeTax);
    rs->Fields(QStringLiteral("cuVatRegistered")).SetValue(c.VatRegistered());
    rs->Fields(QStringLiteral("CuDisability")).SetValue(c.Disability());
    rs->Fields(QStringLiteral("CuCorpTax")).SetValue(c.EmCorpTax());
    rs->Fields(QStringLiteral("cuDepreciationRate")).SetValue(c.EmDepreciation());
    rs->Fields(QStringLiteral("CuReducingBalance")).SetValue(c.EmReducingBalance());
    rs->Fields(QStringLiteral("CuStraightLine")).SetValue(c.EmStraightLine());
    if (c.CustomerName().isEmpty())
        c.setCustomerName(QStringLiteral("Employer(1)"));
    rs->Fields(QStringLiteral("cuName")).SetValue(c.CustomerName());
    if (c.EmployeeName().isEmpty())
        c.setEmployeeName(QStringLiteral("Employee(1)"));
    rs->Fields(QStringLiteral("EmName")).SetValue(c.EmployeeName());
    rs->Fields(QStringLiteral("cuRef")).SetValue(c.CustomerRef());
    rs->Update();
    rs->Close();
}

void clsTVN::WriteAssumptionsRow(Database& db, double roadTax) {
    clsCustomer& c = Customer();
    clsVehicle& v = c.Quote().Vehicle();
    clsCusAssumptions& a = c.Quote().Assumptions();
    auto rs = OpenPlanRow(db, QStringLiteral("tblCustomerAssumptions"), c.ID());
    auto set = [&rs](const char* column, const QVariant& value) {
        rs->Fields(QString::fromLatin1(column)).SetValue(value);
    };
    set("CaManufacturer", v.Manufacturer());
    set("caVehicleModel", v.MakeModel());
    set("CaRegistrationNo", v.RegNo());
    set("caVehicleMLP", Engine().ListPriceTotal());
    set("caVehiclePurchasePrice", Engine().PurchaseCostTotal());
    set("caRegistrationDate", v.RegDate());
    set("caAge", v.Age());
    set("caEngineSize", v.CubicCapacity());
    set("caTransmission", v.Transmission());
    set("caFuelType", v.Fuel());
    set("caEuroIV", v.EuroIV());
    set("caMPG", v.MPG());
    set("caNoApprovedCo2", v.NoApprovedCo2());
    set("caNoCC", v.NoCC());
    set("caCO2", v.CO2EmissionActual());
    set("caCapitalCosts", a.EmpContCapitalcosts());
    set("caAnnualCosts", a.EmpContributionToCar());
    set("caGrossAnnual", a.EmpGrossAnnual());
    set("caCCPrivateFuel", a.ERCCPrivateActualCost());
    set("caCOPrivateFuel", a.EROCPrivateActualCost());
    set("caCCBusinessFuel", a.ERCCBusinessActualCost());
    set("caCCMileageRate", a.ERCCBusinessMileageRate());
    set("caCOMileageRate", a.EROCBusinessMileageRate());
    set("caCOBusinessFuel", a.EROCBusinessActualCost());
    set("caBusinessMiles", a.BusinessMiles());
    set("caPrivateMiles", a.PrivateMiles());
    set("caRoadTax", roadTax);
    set("caAARAC", v.AARAC());
    set("caInsurance", v.CarInsurance());
    set("caMaintenance", v.Maintenance());
    set("caAvailableFrom", v.CarAvailableFrom());
    set("caAvailableTo", v.CarAvailableTo());
    set("caDatePoint", v.DatePoint());
    set("caCCFinance", a.CCFinance());
    set("caCOFinance", a.COFinance());
    set("caResidual", v.ExpectedResidualValue());
    set("caFPCS", a.StatutoryRateApplied());
    set("caCHSelected", a.CHSelected());
    set("caCHMonthlyCharge", a.CHMonthlyCharge());
    set("caCHInsIncluded", a.CHIncludeInsurance());
    set("caCHRTIncluded", a.CHIncludeRoadTax());
    set("caCHBreakDIncluded", a.CHIncludeBreakDown());
    set("caCHServiceCharge", a.CHServiceCharge());
    set("caCHContractMileage", a.CHAnnualMileage());
    set("caCHExcessFirstMiles", rt::CLng(a.CHExcessFirstMiles()));
    set("caCHExcessFirstPence", a.CHExcessFirstPence());
    set("caCHExcessSecondPence", a.CHExcessSecondPence());
    set("caPCPSelected", a.PCPSelected());
    set("caPCPMonthlyCharge", a.PCPMonthlyCharge());
    set("caPCPInsIncluded", a.PCPIncludeInsurance());
    set("caPCPRTIncluded", a.PCPIncludeRoadTax());
    set("caPCPBreakDIncluded", a.PCPBreakD());
    set("caPCPServiceIncluded", a.PCPService());
    set("caPCPAnnualMileage", a.PCPAnnualMileage());
    set("caPCPExcessFirstMiles", rt::CLng(a.PCPExcessFirstMiles()));
    set("caPCPExcessFirstPence", a.PCPExcessFirstPence());
    set("caPCPExcessSecondPence", a.PCPExcessSecondPence());
    set("caUnusedSalary", a.EmpContAsSalary());
    set("caDispensation", a.ERCCDispensation());
    set("caAdvisory", a.ERCCAdvisory());
    set("caResidualPolicy", v.ResidualPolicy());
    rs->Update();
    rs->Close();
}

void clsTVN::WriteFirmRow(Database& db) {
    clsFirm& f = Firm();
    auto rs = OpenSharedRow(db, QStringLiteral("SELECT * FROM tblFirm WHERE fmID = ?"));
    auto set = [&rs](const char* column, const QString& value) {
        rs->Fields(QString::fromLatin1(column)).SetValue(value);
    };
    set("fmName", f.FirmName());
    set("fmBusinessName", f.BusinessName());
    set("fmAddress1", f.Address1());
    set("fmAddress2", f.Address2());
    set("fmAddress3", f.Address3());
    set("fmTown", f.Town());
    set("fmCounty", f.County());
    set("fmPostCode", f.PostCode());
    set("fmTel", f.Tel());
    set("fmFax", f.Fax());
    set("fmEmail", f.Email());
    set("fmWeb", f.Web());
    set("fmContactName", f.ContactName());
    rs->Update();
    rs->Close();
}

void clsTVN::WriteRatesRow(Database& db) {
    clsSystemAssumptions::WriteRates(db, Assumptions().CurrentRates(), clsSystemAssumptions::PlanColumns());
}

void clsTVN::WriteAccessoriesRow(Database& db) {
    clsCustomer& c = Customer();
    clsVehicle& v = c.Quote().Vehicle();
    auto rs = OpenPlanRow(db, QStringLiteral("tblAccessories"), c.ID());
    auto set = [&rs](const char* column, const QVariant& value) {
        rs->Fields(QString::fromLatin1(column)).SetValue(value);
    };
    set("ListPrice", v.ListPrice());
    set("PurchaseCost", v.PurchaseCost());
    set("AccessoryAfter", v.AccessoryAfter());
    set("AccessoryBefore", v.AccessoryBefore());
    set("AccessoryAfterPP", v.AccessoryAfterPP());
    set("AccessoryBeforePP", v.AccessoryBeforePP());
    set("AccAfterPPVAT", v.AccAfterPPVAT());
    set("ExistingCar", v.ExistingCar());
    set("NBV", v.NetBookValue());
    set("taxwdv", v.TaxWrittenDownValue());
    set("ExistingCarDate", v.NetBookValueDate());
    set("AutoCalcNBV", v.AutoCalcExistingCar());
    set("AutoCalcExistingWDV", v.AutoCalcExistingCarWDV());
    set("NBVEee", v.EmpNetbookvalue());
    set("DatePurchased", v.DatePurchased());
    rs->Update();
    rs->Close();
}
