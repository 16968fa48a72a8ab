#pragma once

#include "model/StoredRow.h"
#include "model/clsSystemAssumptions.h"
#include "runtime/db/DbTypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt {
class RuntimeError;
}
namespace rt::db {
class Claim;
class Database;
class Recordset;
} // namespace rt::db
class PlanEngine;
class clsCalculations;
class clsCusAssumptions;
class clsCustomer;
class clsFirm;

// The plan object: the open plan database connection, the open plan's object tree, the user's
// firm, the system-wide rates and the calculation engine. Saves, loads, replicates, validates
// and cleans up plans.
class clsTVN {
public:
    // What construction does when a step after the fixes fails with other than 75.
    enum class OnFailure {
        AskForAnotherDatabase, // asks whether to locate another database; chosen, the object is made again
        Refuse,                // tells the plan database refused, as every other refusal (start-up)
    };
    // Opens the plan database and runs the database fixes, then makes the customer (with its quote, car
    // and assumptions), the firm, the system rates and the engine, in that order. The plan database
    // refused is told in one box with its reason and construction stops there, the later members empty
    // (DatabaseRefused): at the open with any error, by a fix that meets a file it cannot use (refused by
    // the link rule, gone, keyed otherwise, damaged, no plan database), at a later step with 75, and with
    // Refuse at a later step with any error. A fix that fails on a sound plan database shows its own box and
    // construction goes on. With AskForAnotherDatabase a later step's other failure asks whether to locate
    // another database: a file chosen, the whole object is made again on it, open included; otherwise
    // construction stops there.
    explicit clsTVN(OnFailure onFailure = OnFailure::AskForAnotherDatabase);
    ~clsTVN();
    // Tests only: runs action with the step's name ("open", "fixes" once the file is open, then "customer",
    // "firm", "assumptions", "engine") before each step of construction, an error it raises taken for the
    // step's (but the fixes'); an empty action runs nothing.
    static void SetBeforeStepForTests(std::function<void(const char* step)> action);
    // Tests only: runs action after each of a plan's rows is read by a load or a save's look, with the row's
    // name ("header", "assumptions", "prices"); an empty action runs nothing.
    static void SetAfterRowReadForTests(std::function<void(const char* row)> action);
    clsTVN(const clsTVN&) = delete;
    clsTVN& operator=(const clsTVN&) = delete;

    // The plan object's own connection; opened by Fixes, reopened by the main window after a
    // backup or restore.
    std::unique_ptr<rt::db::Database> PlanDatabase;
    // The file the plan object was made on; its plans are written into no other.
    const QString& DatabaseFile() const { return databaseFile_; }

    // Opens PlanDatabase, brings the database up to date and sets gMaxTaxYearID. Shows its own
    // box on failure and never passes an error on; false when the plan database was refused.
    bool Fixes();

    // False when construction stopped early (members left empty): a box has said why, and nothing that
    // needs them should run, or report them again as objects not set.
    bool Built() const { return built_; }
    // Construction stopped as the plan database was refused, and a box has said why.
    bool DatabaseRefused() const { return refusalTold_; }

    // An empty member (construction stopped early) raises 91.
    clsSystemAssumptions& Assumptions();
    // The engine as the plan object uses it (model/PlanEngine.h).
    PlanEngine& Engine();
    // The same engine with all its figures. Defined beside the engine (calc/clsCalculations.cpp), which
    // alone knows its type: code that calls it links the engine.
    clsCalculations& Calculations();
    clsFirm& Firm();
    clsCustomer& Customer();
    bool HasCustomer() const { return customer_ != nullptr; }
    // Works the VAT reclaimed on the accessories bought after the car at the period's rate (it follows the
    // period, never the one in force when the prices were typed) and moves the adjusted purchase price by
    // what it changed; true when it changed.
    bool RepriceLaterAccessories();
    // Replaces the open plan's customer; nullptr leaves the plan without one.
    void setCustomer(std::unique_ptr<clsCustomer> customer);

    void Save() {}

    // Persistence. Each reports its own failure through the error reporter and answers false;
    // a failed save or replicate leaves the database and the plan's number and reference as
    // they were.
    bool SaveEntirePlan();
    bool saveaccessoriesData();
    bool SaveUserAssumptions();
    bool SaveUserDetails();
    bool ReplicateRecord();
    bool SaveCustomerData();
    // The system assumptions window's save: the rates row's eight columns, through the same checks as a
    // plan's save; the object takes the rates when they are written.
    bool SaveSystemRates(const clsSystemAssumptions::Rates& rates);

    // The plan's three rows as this copy last read or wrote them; a row not read is not compared.
    struct PlanRowsRead {
        int32_t id = 0;
        StoredRow header, assumptions, accessories;
    };

    // Checks the open plan and starts the report asked for (ReportRequest) or explains why not.
    void DataValidations(int16_t Index);
    // Loads a saved plan's header row. Its assumptions and prices rows are read with it, in one snapshot of
    // the file, and kept for LoadAssumptionsRow and LoadAccData to take: whatever another copy saves
    // meanwhile, the plan holds one save's rows. NoSuchPlan: no row has that plan ID (someone deleted the
    // plan), told to no one; Failed: the failure has been reported.
    enum class PlanLoad { Loaded, NoSuchPlan, Failed };
    PlanLoad LoadSavedPlan(int32_t lngID);
    // As LoadSavedPlan, a plan ID without a row told in the loader's own box.
    bool LoadCustomer(int32_t lngID);
    // Reads the plan's assumptions and prices rows in one snapshot for LoadAssumptionsRow and LoadAccData to
    // take, unless LoadSavedPlan left that plan's in hand. Errors rise.
    void ReadRowsToLoad(int32_t lngID);
    // The plan's prices row, as kept in hand or read now.
    bool LoadAccData(int32_t lngID);
    // Nothing calls it; null when there is no such row.
    std::unique_ptr<clsCusAssumptions> LoadCustomerAssumption(int32_t ID);

    // What the CO2 column of a loaded assumptions row held, for the plan window's CO2 box.
    struct StoredCo2 {
        enum Kind { NoRow, NoFigure, Blank, Zero, Figure }; // NoFigure: Null or below 0
        Kind kind = NoRow;
        int32_t figure = 0; // the car's CO2 figure with Figure (above 0)
    };
    // Reads the plan's assumptions row (as kept in hand or read now) into the car, its terms and the engine's
    // price totals; a column without a value gives its property's default, a date column leaves its date. A
    // blank, zero or positive CO2 becomes the car's CO2 figure. Unlike the loads above, errors rise.
    StoredCo2 LoadAssumptionsRow(int32_t lngID);
    // Deletes the plans that were never saved and that no running copy (this one included) still holds:
    // this copy's own left-overs first, then those of copies that ended without saving them.
    void Cleanup();

private:
    // One try at construction, on the file gDatabasePath names: true when the user chose another file on
    // which the whole object is to be made again.
    bool Make(OnFailure onFailure);
    // Lets go of what a try at construction made, the connection last.
    void Unmake();
    // A fix's failure that refuses the file itself is told; false for one a sound plan database may meet.
    bool FixesRefused(const rt::RuntimeError& error);

    // Nothing calls it.
    bool AskSaveData(const QString& text);

    // What a save writes: the plan's own rows, the shared rows (firm, rates), or the whole plan with both.
    enum class SaveKind { PlanRows, SharedRows, WholePlan };
    // One save in one transaction, after prepare; location names the step under way when it fails. A
    // save never writes into a file put in place of the one its rows came from: it says so, and a whole
    // plan may instead be saved there as a new plan, if the user agrees. Prepare may ask the user and
    // answers false when nothing is to be saved; whenever nothing is saved the plan keeps its number and
    // reference.
    bool RunSave(QString& location, SaveKind kind, const std::function<void(rt::db::Database&)>& work,
                 const std::function<bool()>& prepare = {});

    // A plan's rows as one snapshot of the file gives them: another copy's save commits before the reads or
    // after them, never between. Without the header, only the other two.
    struct PlanRecords {
        std::unique_ptr<rt::db::Recordset> header, assumptions, prices;
    };
    static PlanRecords ReadPlanRecords(rt::db::Database& db, int32_t id, bool withHeader = true);
    static PlanRowsRead ReadPlanRows(rt::db::Database& db, int32_t id);
    // The rows read with a plan's header, each until the load that applies it takes it.
    struct RowsInHand {
        int32_t id = 0;
        std::unique_ptr<rt::db::Recordset> assumptions, prices;
    };
    std::unique_ptr<rt::db::Recordset> TakeInHand(int32_t id,
                                                  std::unique_ptr<rt::db::Recordset> RowsInHand::*row);
    // What a save of a shared row (firm or rates) is to do, decided before the write lock is taken.
    struct SharedWrite {
        bool write = false;
        StoredRow expected; // the row as the file must still hold it when it is written
    };
    // What the plan's save is to do with the plan's rows.
    struct PlanWrite {
        bool check = false; // the rows are edited: they must still hold what expected holds
        PlanRowsRead expected;
    };
    // Before the plan's rows are written: a plan that another copy changed or deleted since this copy read
    // it, and a reference that another plan uses, are put to the user. False: nothing is to be saved.
    bool DecidePlanWrite(PlanWrite& decision);
    bool DecideReference();
    // Before a shared row is written: it is written only when this copy changed it, and over another
    // copy's change only with the user's word. False: nothing is to be saved.
    bool DecideFirmWrite(SharedWrite& decision);
    bool DecideRatesWrite(SharedWrite& decision, const clsSystemAssumptions::Rates& rates,
                          const QStringList& columns);
    // A save of one shared row: decide, then under the write lock check and write, then keep what was
    // written as the row this copy last read.
    bool SaveSharedRow(const char* location, const QString& sql, const QString& what,
                       const std::function<bool(SharedWrite&)>& decide,
                       const std::function<void(rt::db::Database&)>& write,
                       const std::function<void(const StoredRow&)>& keep);
    // Under the write lock: the rows still hold what the user was shown, or the save stops.
    void CheckPlanUnchanged(rt::db::Database& db, const PlanWrite& decision) const;
    static void CheckUnchanged(rt::db::Database& db, const SharedWrite& decision, const QString& sql,
                               const QString& what);
    // False when the file at the plan's path is not the one the firm and the rates were read from.
    bool SharedRowsBelongHere() const;
    // The captions of what this copy changed in the firm's details and the user assumptions; empty when
    // nothing.
    QString SharedChangesHere();
    // A whole plan saved into a file its firm and rates were not read from writes neither: this copy's
    // changes to them are put to the user first unless told already. False: nothing is to be saved.
    bool DecideSharedRowsLeftOut(bool told);
    void WriteCustomerRow(rt::db::Database& db, bool wholePlan);
    void WriteAssumptionsRow(rt::db::Database& db, double roadTax);
    void WriteFirmRow(rt::db::Database& db);
    void WriteRatesRow(rt::db::Database& db);
    void WriteAccessoriesRow(rt::db::Database& db);

    // A never-saved header this plan object wrote, claimed in its file (Database::ClaimNumber) so that no
    // copy's clean-up takes it while this object may still save it.
    struct Draft {
        int32_t id = 0;
        rt::db::FileId file;
        std::unique_ptr<rt::db::Claim> claim;
    };
    // Lets go of the draft, which becomes one of this copy's left-overs for the next clean-up.
    void LetGoOfDraft();
    // Lets go of the draft once the plan has moved on to another number (saved as a new plan, another plan
    // loaded), so that any copy's clean-up may take it.
    void LetGoOfDraftLeftBehind();
    // This copy's left-overs in a file, taken off the list.
    static std::vector<int32_t> TakeLeftOvers(const rt::db::FileId& file);

    Draft draft_;
    Draft newDraft_; // claimed by the save under way; the plan's draft once that save commits
    PlanRowsRead planRead_;
    RowsInHand inHand_; // dropped by a save of the plan's rows, which may have changed them
    QString databaseFile_;
    bool built_ = false;
    bool refusalTold_ = false;  // construction stopped as the plan database was refused, told in a box
    rt::db::FileId planFile_;   // the file the plan was loaded from or saved into as new
    rt::db::FileId sharedFile_; // the file the firm and the rates were read from
    std::unique_ptr<clsCustomer> customer_;
    std::unique_ptr<clsFirm> firm_;
    std::unique_ptr<clsSystemAssumptions> assumptions_;
    std::unique_ptr<PlanEngine> engine_;
};

// The one plan object of the program.
extern std::unique_ptr<clsTVN> gPlanner;
