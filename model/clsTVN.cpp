#include "model/clsTVN.h"

#include "core/DatabaseFixes.h"
#include "core/DatabaseLocationPort.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "core/modMain.h"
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

// Runs one step of construction. When it fails the user may locate another database, after which
// the same step runs again; false when the user declines, or when no location dialog can be shown, so
// that the step is never run again unchanged without someone choosing a database.
// refusalTold: the fixes' box has told that the plan database was refused. name is the step's, for tests.
bool BuildStep(const std::function<void()>& step, bool refusalTold, const char* name) {
    BeforeStep(name);
    for (;;) {
        try {
            step();
            return true;
        } catch (const rt::RuntimeError& e) {
            // The file was refused when the fixes opened it or wrote to it: their box named what was met.
            if (refusalTold)
                return false;
            // Refused by the link rule (a colleague's link on the way, a file put in place of the one
            // looked at): the setting is right, so the box names what was met and offers no other database.
            if (e.Number() == rt::errPathFileAccess) {
                rt::ui::MsgBox(e.Description(), rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation,
                               QStringLiteral("Error - ") + QString::number(rt::errPathFileAccess));
                return false;
            }
            const auto answer = rt::ui::MsgBox(QStringLiteral("The database could not be found or is write "
                                                              "protected.\r\nDo you wish to locate another "
                                                              "database?"),
                                               rt::ui::Buttons::YesNo, rt::ui::Icon::Exclamation,
                                               QStringLiteral("Error - ") + QString::number(e.Number()));
            core::DatabaseLocationPort* port = core::DatabaseLocation();
            if (answer != rt::ui::Answer::Yes || !port)
                return false;
            port->ShowModal();
        }
    }
}

} // namespace

void SetPlanEngineFactory(PlanEngineFactory factory) {
    engineFactory = factory;
}

void clsTVN::SetBeforeStepForTests(std::function<void(const char* step)> action) {
    gBeforeStep = std::move(action);
}

clsTVN::clsTVN() {
    Fixes();
    if (!BuildStep([this] { customer_ = std::make_unique<clsCustomer>(this); }, refusalTold_, "customer"))
        return;
    if (!BuildStep([this] { firm_ = std::make_unique<clsFirm>(); }, refusalTold_, "firm"))
        return;
    if (!BuildStep([this] { assumptions_ = std::make_unique<clsSystemAssumptions>(); }, refusalTold_,
                   "assumptions"))
        return;
    built_ = BuildStep(
        [this] {
            if (engineFactory)
                engine_ = engineFactory(*this);
        },
        refusalTold_, "engine");
}

clsTVN::~clsTVN() {
    LetGoOfDraft();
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

void clsTVN::Fixes() {
    try {
        databaseFile_ = gDatabasePath;
        PlanDatabase = core::OpenPlanDatabase();
        planFile_ = sharedFile_ = PlanDatabase->Identity();
    } catch (const rt::RuntimeError& e) {
        refusalTold_ = e.Number() == rt::errPathFileAccess;
        // Nothing was updated: a refusal is told as the start-up's check tells it, its reason alone.
        if (refusalTold_)
            core::ShowPlanDatabaseRefused(e, gDatabasePath);
        else
            core::ShowFixesFailure(e);
        return;
    }
    BeforeStep("fixes");
    // A failed step has shown its own box; the arrays still take the tax years the table holds.
    int failure = 0;
    const bool fixed = core::RunDatedFixes(*PlanDatabase, &failure);
    // A write refused as the file left its name since the open (a link put there): every later open is
    // refused too, and the fixes' box has told it.
    refusalTold_ = failure == rt::errPathFileAccess;
    try {
        gMaxTaxYearID = core::MaxTaxYearID(*PlanDatabase);
    } catch (const rt::RuntimeError& e) {
        if (fixed)
            core::ShowFixesFailure(e, QStringLiteral("20 July 2005"));
    }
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
