#include "model/clsTVN.h"

#include "core/DatabaseFixes.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "core/modMain.h"
#include "core/modMain_Database.h"
#include "model/PlanEngine.h"
#include "model/clsCustomer.h"
#include "model/clsFirm.h"
#include "model/clsQuote.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsVehicle.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/MessageBox.h"

#include <algorithm>
#include <functional>
#include <utility>

std::unique_ptr<clsTVN> gPlanner;

namespace {
// Abort in the error reporter drops the plan object before the program ends.
const bool abortDiscardsThePlan = (modMain::SetDiscardPlanAction([] { gPlanner.reset(); }), true);
} // namespace

namespace {

// Plain storage, so that a factory installed by a static initialiser is never overwritten.
PlanEngineFactory engineFactory = nullptr;

std::function<void(const char*)> gBeforeStep;

void BeforeStep(const char* step) {
    if (gBeforeStep)
        gBeforeStep(step);
}

// What became of one step of construction.
enum class StepEnd { Done, Refused, Declined, Relocated };

// Runs one step of construction; name is the step's, for tests. A refusal is told in one box with its
// reason. Asked, the user may locate another database, on which the whole object is then made again: a
// step that failed is never run again unchanged, and never without the open and the fixes before it.
StepEnd BuildStep(const std::function<void()>& step, const char* name, clsTVN::OnFailure onFailure,
                  const QString& path) {
    try {
        BeforeStep(name);
        step();
        return StepEnd::Done;
    } catch (const rt::RuntimeError& e) {
        // 75, a link on the way or a file put at the name: the setting is right, so the box names what was
        // met and offers no other database.
        if (e.Number() == rt::errPathFileAccess || onFailure == clsTVN::OnFailure::Refuse) {
            core::ShowPlanDatabaseUnusable(e, path);
            return StepEnd::Refused;
        }
        const auto answer = rt::ui::MsgBox(QStringLiteral("The database could not be found or is write "
                                                          "protected.\r\nDo you wish to locate another "
                                                          "database?"),
                                           rt::ui::Buttons::YesNo, rt::ui::Icon::Exclamation,
                                           QStringLiteral("Error - ") + QString::number(e.Number()));
        if (answer == rt::ui::Answer::Yes && modMain::AskForLocation() && modMain::CheckDatabase())
            return StepEnd::Relocated;
        return StepEnd::Declined;
    }
}

// Errors that say the file itself cannot be used, whichever step met them.
bool RefusesTheFile(int number) {
    switch (number) {
    case rt::errPathFileAccess:
    case rt::db::errDbFileNotFound:
    case rt::db::errDbNotValidPassword:
    case rt::db::errDbCannotOpen:
    case rt::db::errDbUnrecognizedFormat:
    case core::errCorruptDatabase:
        return true;
    default:
        return false;
    }
}

} // namespace

void SetPlanEngineFactory(PlanEngineFactory factory) {
    engineFactory = factory;
}

void clsTVN::SetBeforeStepForTests(std::function<void(const char* step)> action) {
    gBeforeStep = std::move(action);
}

clsTVN::clsTVN(OnFailure onFailure) {
    while (Make(onFailure))
        Unmake();
}

bool clsTVN::Make(OnFailure onFailure) {
    refusalTold_ = false;
    if (!Fixes()) {
        refusalTold_ = true;
        return false;
    }
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"customer", [this] { customer_ = std::make_unique<clsCustomer>(this); }},
        {"firm", [this] { firm_ = std::make_unique<clsFirm>(); }},
        {"assumptions", [this] { assumptions_ = std::make_unique<clsSystemAssumptions>(); }},
        {"engine",
         [this] {
             if (engineFactory)
                 engine_ = engineFactory(*this);
         }},
    };
    for (const auto& [name, step] : steps) {
        switch (BuildStep(step, name, onFailure, databaseFile_)) {
        case StepEnd::Done:
            continue;
        case StepEnd::Refused:
            refusalTold_ = true;
            return false;
        case StepEnd::Declined:
            return false;
        case StepEnd::Relocated:
            return true;
        }
    }
    built_ = true;
    return false;
}

void clsTVN::Unmake() {
    // Rows read and kept for a load hold the connection's statements.
    inHand_ = {};
    // The engine refers to the plan, so it goes first; the connection last.
    engine_.reset();
    assumptions_.reset();
    firm_.reset();
    customer_.reset();
    if (PlanDatabase)
        PlanDatabase->Close();
    PlanDatabase.reset();
}

clsTVN::~clsTVN() {
    LetGoOfDraft();
    Unmake();
}

bool clsTVN::Fixes() {
    databaseFile_ = gDatabasePath;
    try {
        BeforeStep("open");
        PlanDatabase = core::OpenPlanDatabase();
        planFile_ = sharedFile_ = PlanDatabase->Identity();
    } catch (const rt::RuntimeError& e) {
        // Nothing was updated: told as the start-up's check tells it, its reason alone.
        core::ShowPlanDatabaseRefused(e, databaseFile_);
        return false;
    }
    BeforeStep("fixes");
    // A fix that failed on a sound file has shown its own box; the arrays still take the tax years the table
    // holds. One that met a file it cannot use stops the making.
    bool refused = false;
    const bool fixed = core::RunDatedFixes(*PlanDatabase, [&](const rt::RuntimeError& e) {
        refused = FixesRefused(e);
        return refused;
    });
    if (refused)
        return false;
    try {
        gMaxTaxYearID = core::MaxTaxYearID(*PlanDatabase);
    } catch (const rt::RuntimeError& e) {
        if (fixed)
            core::ShowFixesFailure(e, QStringLiteral("20 July 2005"));
    }
    return true;
}

bool clsTVN::FixesRefused(const rt::RuntimeError& error) {
    if (!RefusesTheFile(error.Number())) {
        try {
            // A fix that failed on a sound plan database keeps its own box.
            if (!core::LacksAPlanTable(*PlanDatabase))
                return false;
            core::ShowPlanDatabaseUnusable(
                rt::RuntimeError(rt::db::errDbUnrecognizedFormat,
                                 QStringLiteral("'%1' lacks a plan database's tables.").arg(databaseFile_)),
                databaseFile_);
            return true;
        } catch (const rt::RuntimeError&) {
            // Not even its tables could be read: the fix's error says why.
        }
    }
    core::ShowPlanDatabaseUnusable(error, databaseFile_);
    return true;
}

clsSystemAssumptions& clsTVN::Assumptions() {
    if (!assumptions_)
        rt::Raise(rt::errObjectNotSet);
    return *assumptions_;
}

PlanEngine& clsTVN::Engine() {
    if (!engine_)
        rt::Raise(rt::errObjectNotSet);
    return *engine_;
}

bool clsTVN::RepriceLaterAccessories() {
    clsVehicle& car = Customer().Quote().Vehicle();
    const double vat = car.LaterAccessoriesVat(Customer().VatRegistered());
    const double change = vat - car.AccAfterPPVAT();
    if (change == 0)
        return false;
    car.setAccAfterPPVAT(vat);
    // The adjusted purchase price includes the reclaim; one held at 0, a contribution above the price, stays.
    PlanEngine& engine = Engine();
    if (engine.PurchaseCostTotal() > 0)
        engine.setPurchaseCostTotal(std::max(0.0, rt::Pence(engine.PurchaseCostTotal() + change)));
    return true;
}

clsFirm& clsTVN::Firm() {
    if (!firm_)
        rt::Raise(rt::errObjectNotSet);
    return *firm_;
}

void clsTVN::setCustomer(std::unique_ptr<clsCustomer> customer) {
    customer_ = std::move(customer);
}

clsCustomer& clsTVN::Customer() {
    if (!customer_)
        rt::Raise(rt::errObjectNotSet);
    return *customer_;
}
