/*
 * Loads a stored plan from the plan database into the planner's customer, vehicle, terms and
 * engine objects. LoadSavedPlan opens its own connection and reads the header, assumptions and
 * prices rows under one read scope. It applies the header and parks the other two recordsets in
 * inHand_. LoadAssumptionsRow and LoadAccData later take their row from there, or query
 * PlanDatabase afresh when none for that plan is held. Each loader records the row it applied in
 * planRead_ for later comparison. Null columns fall back to defaults through the small field
 * helpers.
 */
#include "model/clsTVN.h"

#include "core/ErrorLocation.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "core/modMain.h"
#include "model/PlanEngine.h"
#include "model/PlanRows.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsQuote.h"
#include "model/clsVehicle.h"
#include "runtime/app/Clock.h"
#include "runtime/date/Dates.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/ui/MessageBox.h"

#include <functional>
#include <optional>
#include <vector>

using rt::db::Field;
using rt::db::Recordset;
using rt::db::RecordsetType;
using namespace rt::ui;

namespace {

// Drops the time part of the stored date-time.
QDate DateOf(const rt::db::Field& field) {
    return field.AsDate().date();
}

// Rows of older plans may hold Null in columns added later: such a field takes its default.
QString TextOr(const Field& f, const QString& fallback = QString()) {
    return f.IsNull() ? fallback : f.AsString();
}
// Unlike TextOr and the Bool helpers, which test only IsNull, the numeric helpers test HasValue
// before converting.
double DoubleOr0(const Field& f) {
    return HasValue(f) ? f.AsDouble() : 0;
}
float SingleOr0(const Field& f) {
    return HasValue(f) ? f.AsSingle() : 0;
}
int32_t LongOr0(const Field& f) {
    return HasValue(f) ? f.AsLong() : 0;
}
int16_t IntegerOr0(const Field& f) {
    return HasValue(f) ? f.AsInteger() : 0;
}
bool BoolOrFalse(const Field& f) {
    return f.IsNull() ? false : f.AsBool();
}
// Used for the auto-calculate flags, which are on unless a row says otherwise.
bool BoolOrTrue(const Field& f) {
    return f.IsNull() ? true : f.AsBool();
}
// A date column without a date leaves the date as it was.
void SetDate(const Field& f, clsVehicle& car, void (clsVehicle::*set)(const QDate&)) {
    if (!f.IsNull())
        (car.*set)(f.AsDate().date());
}

const QString kBusinessFuelDefault = QStringLiteral("True"); // what a new plan holds

// Test hook, empty by default so nothing is called; each call receives the name of the row just
// opened ("header", "assumptions" or "prices").
std::function<void(const char*)> gAfterRowRead;

// Opens a snapshot with the plan number as the only parameter, then fires the hook, so a test can
// act between one row's read and the next.
std::unique_ptr<Recordset> ReadPlanRow(rt::db::Database& db, const QString& sql, int32_t id,
                                       const char* row) {
    auto rs = db.OpenRecordset(sql, RecordsetType::Snapshot, {id});
    if (gAfterRowRead)
        gAfterRowRead(row);
    return rs;
}

// Copies every column of an assumptions row except caCO2, which LoadAssumptionsRow classifies
// itself. The col lambda returns the field by reference, so nothing is copied per column.
void ReadAssumptionsRow(Recordset& rs, clsVehicle& car, clsCusAssumptions& terms, PlanEngine& engine) {
    auto col = [&rs](const char* name) -> Field& { return rs.Fields(QString::fromLatin1(name)); };

    car.setManufacturer(TextOr(col("caManufacturer")));
    car.setMakeModel(TextOr(col("caVehicleModel")));
    car.setRegNo(TextOr(col("caRegistrationNo")));
    engine.setListPriceTotal(DoubleOr0(col("caVehicleMLP")));
    engine.setPurchaseCostTotal(DoubleOr0(col("caVehiclePurchasePrice")));
    SetDate(col("caRegistrationDate"), car, &clsVehicle::setRegDate);
    car.setAge(TextOr(col("caAge")));
    car.setCubicCapacity(IntegerOr0(col("caEngineSize")));
    car.setTransmission(TextOr(col("caTransmission")));
    car.setFuel(TextOr(col("caFuelType")));
    car.setMPG(SingleOr0(col("caMPG")));
    car.setNoApprovedCo2(BoolOrFalse(col("caNoApprovedCo2")));
    car.setNoCC(BoolOrFalse(col("caNoCC")));
    terms.setBusinessMiles(LongOr0(col("caBusinessMiles")));
    terms.setPrivateMiles(LongOr0(col("caPrivateMiles")));
    car.setCarInsurance(DoubleOr0(col("caInsurance")));
    car.setMaintenance(DoubleOr0(col("caMaintenance")));
    car.setAARAC(DoubleOr0(col("caAARAC")));
    SetDate(col("caAvailableFrom"), car, &clsVehicle::setCarAvailableFrom);
    SetDate(col("caAvailableTo"), car, &clsVehicle::setCarAvailableTo);
    car.setDatePoint(IntegerOr0(col("caDatePoint")));
    terms.setStatutoryRateApplied(BoolOrFalse(col("caFPCS")));
    car.setResidualPolicy(BoolOrFalse(col("caResidualPolicy")));
    if (HasValue(col("caResidual")))
        car.setExpectedResidualValue(rt::ParseNumber(rt::Format(col("caResidual").AsDouble(), "##,0.00")));
    terms.setEmpContCapitalcosts(DoubleOr0(col("caCapitalCosts")));
    terms.setEmpContributionToCar(DoubleOr0(col("caAnnualCosts")));
    terms.setEmpGrossAnnual(DoubleOr0(col("caGrossAnnual")));
    terms.setEmpContAsSalary(DoubleOr0(col("caUnusedSalary")));
    terms.setERCCPrivateActualCost(BoolOrFalse(col("caCCPrivateFuel")));
    terms.setEROCPrivateActualCost(BoolOrFalse(col("caCOPrivateFuel")));

    // A mileage rate above 0 and an actual-cost text exclude each other.
    if (SingleOr0(col("caCCMileageRate")) > 0) {
        // SingleOr0 above 0 already proved the field is not Null, so it is read directly.
        terms.setERCCBusinessMileageRate(col("caCCMileageRate").AsSingle());
        terms.setERCCBusinessActualCost(QStringLiteral("None"));
    } else {
        // Neither a positive rate nor a text: the plan gets the new-plan default "True".
        terms.setERCCBusinessActualCost(TextOr(col("caCCBusinessFuel"), kBusinessFuelDefault));
        terms.setERCCBusinessMileageRate(0);
    }
    if (SingleOr0(col("caCOMileageRate")) > 0) {
        terms.setEROCBusinessMileageRate(col("caCOMileageRate").AsSingle());
        terms.setEROCBusinessActualCost(QStringLiteral("None"));
    } else {
        terms.setEROCBusinessActualCost(TextOr(col("caCOBusinessFuel"), kBusinessFuelDefault));
        terms.setEROCBusinessMileageRate(0);
    }

    terms.setERCCDispensation(BoolOrFalse(col("caDispensation")));
    terms.setERCCAdvisory(BoolOrFalse(col("caAdvisory")));
    terms.setCCFinance(SingleOr0(col("caCCFinance")));
    terms.setCOFinance(SingleOr0(col("caCOFinance")));
    terms.setCHSelected(BoolOrFalse(col("caCHSelected")));
    terms.setCHMonthlyCharge(DoubleOr0(col("caCHMonthlyCharge")));
    terms.setCHIncludeInsurance(BoolOrFalse(col("caCHInsIncluded")));
    terms.setCHIncludeRoadTax(BoolOrFalse(col("caCHRTIncluded")));
    terms.setCHIncludeBreakDown(BoolOrFalse(col("caCHBreakDIncluded")));
    terms.setCHServiceCharge(DoubleOr0(col("caCHServiceCharge")));
    terms.setCHAnnualMileage(LongOr0(col("caCHContractMileage")));
    terms.setCHExcessFirstMiles(DoubleOr0(col("caCHExcessFirstMiles")));
    terms.setCHExcessFirstPence(DoubleOr0(col("caCHExcessFirstPence")));
    terms.setCHExcessSecondPence(DoubleOr0(col("caCHExcessSecondPence")));
    terms.setPCPSelected(BoolOrFalse(col("caPCPSelected")));
    terms.setPCPMonthlyCharge(DoubleOr0(col("caPCPMonthlyCharge")));
    terms.setPCPIncludeInsurance(BoolOrFalse(col("caPCPInsIncluded")));
    terms.setPCPIncludeRoadTax(BoolOrFalse(col("caPCPRTIncluded")));
    terms.setPCPBreakD(BoolOrFalse(col("caPCPBreakDIncluded")));
    terms.setPCPService(BoolOrFalse(col("caPCPServiceIncluded")));
    terms.setPCPAnnualMileage(LongOr0(col("caPCPAnnualMileage")));
    terms.setPCPExcessFirstMiles(DoubleOr0(col("caPCPExcessFirstMiles")));
    terms.setPCPExcessFirstPence(DoubleOr0(col("caPCPExcessFirstPence")));
    terms.setPCPExcessSecondPence(DoubleOr0(col("caPCPExcessSecondPence")));
}

} // namespace

// Replaces the hook outright; passing an empty function turns it off.
void clsTVN::SetAfterRowReadForTests(std::function<void(const char* row)> action) {
    gAfterRowRead = std::move(action);
}

// Reads in a fixed order: header (only when withHeader), assumptions, then prices. With withHeader
// false, rows.header stays null.
clsTVN::PlanRecords clsTVN::ReadPlanRecords(rt::db::Database& db, int32_t id, bool withHeader) {
    // One read transaction, held for these reads alone: a copy saving meanwhile waits (the busy timeout) to
    // commit until they are done. Within a save's own transaction they read in it.
    const rt::db::ReadScope snapshot(db);
    PlanRecords rows;
    if (withHeader)
        rows.header = ReadPlanRow(db, kPlanHeaderSql, id, "header");
    rows.assumptions = ReadPlanRow(db, kPlanAssumptionsSql, id, "assumptions");
    rows.prices = ReadPlanRow(db, kPlanPricesSql, id, "prices");
    return rows;
}

// Both rows must still be held: once either has been taken by TakeInHand, both are read again.
void clsTVN::ReadRowsToLoad(int32_t lngID) {
    if (inHand_.id == lngID && inHand_.assumptions && inHand_.prices)
        return;
    if (!PlanDatabase)
        rt::Raise(rt::errObjectNotSet);
    PlanRecords rows = ReadPlanRecords(*PlanDatabase, lngID, false);
    // Replaces inHand_ whole, dropping any rows held for another plan.
    inHand_ = {lngID, std::move(rows.assumptions), std::move(rows.prices)};
}

// The member pointer picks which held recordset to hand over. It is moved out, so a second take
// for the same plan returns null and the caller queries again. Another plan's number also gets
// null.
std::unique_ptr<Recordset> clsTVN::TakeInHand(int32_t id, std::unique_ptr<Recordset> RowsInHand::*row) {
    if (inHand_.id != id)
        return nullptr;
    return std::move(inHand_.*row);
}

// Only NoSuchPlan shows a box here; a Failed load has already been reported inside LoadSavedPlan.
bool clsTVN::LoadCustomer(int32_t lngID) {
    const PlanLoad outcome = LoadSavedPlan(lngID);
    if (outcome == PlanLoad::NoSuchPlan)
        MsgBox(QStringLiteral("Customer ID (") + QString::number(lngID) +
                   QStringLiteral(") is not present in the database"),
               Buttons::OKOnly, Icon::Critical, QStringLiteral("Internal Error"));
    return outcome == PlanLoad::Loaded;
}

// marker holds the last step reached, passed as the error location as "LineN". Some steps follow
// each other with no work between, so a failure names the later number.
clsTVN::PlanLoad clsTVN::LoadSavedPlan(int32_t lngID) {
    QString marker = QStringLiteral("Line0");
    auto step = [&marker](int n) { marker = QStringLiteral("Line") + QString::number(n); };
    try {
        // A connection of its own rather than PlanDatabase; its Identity becomes planFile_ on
        // success.
        auto db = core::OpenPlanDatabase();
        step(1);
        step(2);
        step(3);
        PlanRecords rows = ReadPlanRecords(*db, lngID);
        Recordset* rs = rows.header.get();
        step(4);
        step(5);
        // Returned before any customer field changes. The rows just read are dropped with rows.
        if (rs->AtEOF())
            return PlanLoad::NoSuchPlan;
        step(6);
        clsCustomer& c = Customer();
        c.setID(0);
        step(7);
        c.setCustomerName(rs->Fields(QStringLiteral("cuName")).AsString());
        step(8);
        c.setEmployeeName(rs->Fields(QStringLiteral("EmName")).AsString());
        step(9);
        c.setVatRegistered(rs->Fields(QStringLiteral("cuVatRegistered")).AsBool());
        step(10);
        c.setCustomerRef(rs->Fields(QStringLiteral("cuRef")).AsString());
        step(11);
        // The plan takes its number only once it has loaded whole: one left half-loaded by a failure below
        // is never saved over the stored plan (nor over the one the object held before).
        const int32_t id = rs->Fields(QStringLiteral("CuID")).AsLong();
        step(12);
        c.setEmDepreciation(rs->Fields(QStringLiteral("cuDepreciationRate")).AsSingle());
        step(13);
        c.setDisability(rs->Fields(QStringLiteral("CuDisability")).AsBool());
        step(14);
        // A Null flag is not False: it leaves the method as it was.
        const auto& straightLine = rs->Fields(QStringLiteral("CuStraightLine"));
        // Each flag acts only when it reads False. If both are stored False, the second block runs
        // last and the plan ends as straight line.
        if (!straightLine.IsNull() && !straightLine.AsBool()) {
            step(15);
            c.setEmReducingBalance(true);
            c.setEmStraightLine(false);
        }
        step(16);
        const auto& reducingBalance = rs->Fields(QStringLiteral("CuReducingBalance"));
        if (!reducingBalance.IsNull() && !reducingBalance.AsBool()) {
            c.setEmStraightLine(true);
            c.setEmReducingBalance(false);
        }
        step(17);
        c.setEmCorpTax(rs->Fields(QStringLiteral("CuCorpTax")).AsSingle());
        step(18);
        step(19);
        // Income tax lives on the quote's assumptions, not on the customer.
        c.Quote().Assumptions().setIncomeTax(rs->Fields(QStringLiteral("EmIncomeTax")).AsSingle());
        step(20);
        step(21);
        // A creation date that is no date (a number beyond any date, a text, a blob) keeps no plan shut: the
        // plan opens with the flag as it was, and the log names the row.
        std::optional<QDateTime> created;
        const auto& createdField = rs->Fields(QStringLiteral("CuCreated"));
        try {
            // Only a failing conversion is caught here.
            created = createdField.AsDate();
        } catch (const rt::RuntimeError& e) {
            // A Null creation date is not tolerated: the rethrow reaches the outer handler and the
            // load returns Failed.
            if (createdField.IsNull())
                throw;
            modMain::WriteErrorLog(
                QStringLiteral("Opening a plan: tblCustomer row CuID %1 holds in CuCreated a "
                               "value that is no date (error %2 %3); the plan is opened "
                               "without it.")
                    .arg(QString::number(lngID), QString::number(e.Number()), e.Description()));
        }
        step(22);
        // More than a day after the creation date's midnight: made on an earlier calendar day.
        if (created && rt::ToSerial(rt::Now()) - rt::ToSerial(*created) > 1.0)
            gPlanNotNew = true;
        step(23);
        // What a later save compares with the file, to see what another copy changed meanwhile: the header
        // now, each other row once a load applies it.
        planRead_ = {lngID, StoredRow::Of(*rs, {QStringLiteral("CuModified")}), {}, {}};
        // The assumptions and prices recordsets stay open in inHand_ for the later loaders; only
        // the header is closed below.
        inHand_ = {lngID, std::move(rows.assumptions), std::move(rows.prices)};
        rs->Close();
        step(24);
        c.setID(id);
        // Its rows are written back only into this very file.
        planFile_ = db->Identity();
        LetGoOfDraftLeftBehind();
        return PlanLoad::Loaded;
    } catch (const rt::RuntimeError& e) {
        // Reported once with the step marker, so LoadCustomer adds no box of its own.
        modMain::ReportError(e, ErrorLocation::LoadCustomer(marker));
        return PlanLoad::Failed;
    }
}

// Uses the held prices row when there is one for lngID, else queries PlanDatabase. Errors are
// reported and turned into false.
bool clsTVN::LoadAccData(int32_t lngID) {
    try {
        std::unique_ptr<Recordset> rs = TakeInHand(lngID, &RowsInHand::prices);
        if (!rs) {
            if (!PlanDatabase)
                rt::Raise(rt::errObjectNotSet);
            rs = ReadPlanRow(*PlanDatabase, kPlanPricesSql, lngID, "prices");
        }
        // An empty result leaves the vehicle's prices as they were, yet the empty row is still
        // recorded in planRead_ below.
        if (!rs->AtEOF()) {
            clsVehicle& v = Customer().Quote().Vehicle();
            auto field = [&rs](const char* column) -> const rt::db::Field& {
                return rs->Fields(QString::fromLatin1(column));
            };
            // A column an upgrade added holds Null in older rows: it reads as a new plan's value.
            v.setListPrice(DoubleOr0(field("ListPrice")));
            v.setPurchaseCost(DoubleOr0(field("PurchaseCost")));
            v.setAccessoryAfter(DoubleOr0(field("AccessoryAfter")));
            v.setAccessoryBefore(DoubleOr0(field("AccessoryBefore")));
            v.setAccessoryAfterPP(DoubleOr0(field("AccessoryAfterPP")));
            v.setAccessoryBeforePP(DoubleOr0(field("AccessoryBeforePP")));
            v.setAccAfterPPVAT(DoubleOr0(field("AccAfterPPVAT")));
            v.setExistingCar(BoolOrFalse(field("ExistingCar")));
            v.setAutoCalcExistingCar(BoolOrTrue(field("AutoCalcNBV")));
            v.setAutoCalcExistingCarWDV(BoolOrTrue(field("AutoCalcExistingWDV")));
            const auto& purchased = field("DatePurchased");
            // A Null purchase date sets a fixed date rather than keeping the vehicle's current
            // one.
            v.setDatePurchased(purchased.IsNull() ? QDate(1899, 12, 30) : DateOf(purchased));
            v.setNetBookValue(DoubleOr0(field("NBV")));
            v.setEmpNetbookvalue(DoubleOr0(field("NBVEee")));
            v.setTaxWrittenDownValue(DoubleOr0(field("taxwdv")));
            const auto& bought = field("ExistingCarDate");
            // A Null date takes whatever available-from date the vehicle holds now.
            // LoadAssumptionsRow sets that date from caAvailableFrom, so it only reflects the
            // stored plan if that load ran first.
            v.setNetBookValueDate(bought.IsNull() ? v.CarAvailableFrom() : DateOf(bought));
        }
        // Recorded only while planRead_ belongs to this plan, i.e. after LoadSavedPlan of the same
        // number.
        if (planRead_.id == lngID)
            planRead_.accessories = StoredRow::Of(*rs);
        rs->Close();
        return true;
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::LoadAccData));
        return false;
    }
}

// Queries by caID on PlanDatabase directly, never the rows in hand. It returns an object holding
// only the ID and name, or nullptr after the box for a missing row or after an error report.
std::unique_ptr<clsCusAssumptions> clsTVN::LoadCustomerAssumption(int32_t ID) {
    try {
        if (!PlanDatabase)
            rt::Raise(rt::errObjectNotSet);
        auto rs =
            PlanDatabase->OpenRecordset(QStringLiteral("SELECT * FROM tblCustomerAssumptions WHERE caID = ?"),
                                        RecordsetType::Snapshot, {ID});
        if (rs->AtEOF()) {
            MsgBox(QStringLiteral("Customer assumption ID (") + QString::number(ID) +
                       QStringLiteral(") is not present in database"),
                   Buttons::OKOnly, Icon::Critical, QStringLiteral("Internal Error"));
            return nullptr;
        }
        auto assumptions = std::make_unique<clsCusAssumptions>();
        assumptions->setID(rs->Fields(QStringLiteral("caID")).AsLong());
        const auto& name = rs->Fields(QStringLiteral("caName"));
        assumptions->setName(name.IsNull() ? QString() : name.AsString());
        rs->Close();
        return assumptions;
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::LoadCustomerAssumption));
        return nullptr;
    }
}

// Unlike the other loaders this has no handler: a missing PlanDatabase or a read error reaches the
// caller. The row is recorded in planRead_ before the EOF test, so an empty one is kept too.
clsTVN::StoredCo2 clsTVN::LoadAssumptionsRow(int32_t lngID) {
    std::unique_ptr<Recordset> rs = TakeInHand(lngID, &RowsInHand::assumptions);
    if (!rs) {
        if (!PlanDatabase)
            rt::Raise(rt::errObjectNotSet);
        rs = ReadPlanRow(*PlanDatabase, kPlanAssumptionsSql, lngID, "assumptions");
    }
    StoredCo2 co2;
    if (planRead_.id == lngID)
        planRead_.assumptions = StoredRow::Of(*rs);
    if (!rs->AtEOF()) {
        clsVehicle& car = Customer().Quote().Vehicle();
        ReadAssumptionsRow(*rs, car, Customer().Quote().Assumptions(), Engine());
        const Field& stored = rs->Fields(QStringLiteral("caCO2"));
        // caCO2 cases: Null gives NoFigure and leaves the emission as it was. Blank text and a
        // numeric 0 set the emission to 0. A positive number is stored as a whole number and set.
        // A negative value stays NoFigure and leaves the emission unchanged.
        co2.kind = StoredCo2::NoFigure;
        if (!stored.IsNull()) {
            // Tested as text first, so a blank value is never converted to a number.
            if (Field::TextOf(stored.Value()).isEmpty()) {
                co2.kind = StoredCo2::Blank;
                car.setCO2Emission(0);
            } else if (stored.AsDouble() == 0) {
                co2.kind = StoredCo2::Zero;
                car.setCO2Emission(0);
            } else if (stored.AsDouble() > 0) {
                co2.kind = StoredCo2::Figure;
                co2.figure = stored.AsLong();
                car.setCO2Emission(co2.figure);
            }
        }
    }
    rs->Close();
    return co2;
}

// text is joined directly to "have not been saved", so it must end with a space: "changes " gives
// "The changes have not been saved…". The function returns true only for Yes.
bool clsTVN::AskSaveData(const QString& text) {
    return MsgBox(QStringLiteral("The ") + text + QStringLiteral("have not been saved to the system.") +
                      QStringLiteral("\r\nDo you wish to save them now?"),
                  Buttons::YesNo, Icon::Question, QStringLiteral("Save Data?")) == Answer::Yes;
}
