#include "model/clsTVN.h"

#include "core/ErrorLocation.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "core/modMain.h"
#include "model/PlanEngine.h"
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
                     const std::function<void()>& prepare) {
    const int32_t oldId = customer_ ? customer_->ID() : 0;
    const QString oldRef = customer_ ? customer_->CustomerRef() : QString();
    const bool oldNotNew = gPlanNotNew;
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
            if (customer_ && customer_->ID() != 0 &&
                MsgBox(replaced + QStringLiteral(" This plan cannot be saved over the plan of its number "
                                                 "there.\n\nSave it into that file as a new plan? (No "
                                                 "saves nothing: close the plan and open it again.)"),
                       Buttons::YesNo, Icon::Exclamation, QStringLiteral("Save"), 2) != Answer::Yes)
                return false;
            asNewPlan = true;
        }
        // A connection opened before the file was replaced still reads the old one.
        if (now && PlanDatabase->Identity() != *now)
            PlanDatabase = core::OpenPlanDatabase();
        if (asNewPlan)
            Customer().setID(0);
        if (prepare)
            prepare();
        rt::db::Transaction transaction(*PlanDatabase);
        work(*PlanDatabase);
        transaction.Commit();
        if (asNewPlan)
            planFile_ = *now;
        return true;
    } catch (const rt::RuntimeError& e) {
        if (customer_) {
            customer_->setID(oldId);
            customer_->setCustomerRef(oldRef);
        }
        gPlanNotNew = oldNotNew;
        // The reporter's Abort may discard this plan object: touch nothing of it afterwards.
        modMain::ReportError(e, location);
        return false;
    }
}

bool clsTVN::SharedRowsBelongHere() const {
    const std::optional<rt::db::FileId> now = Database::IdentityOf(databaseFile_);
    return !now || *now == sharedFile_;
}

bool clsTVN::SaveCustomerData() {
    QString location = Loc(ErrorLocation::SaveCustomerData);
    return RunSave(location, SaveKind::PlanRows, [this](Database& db) { WriteCustomerRow(db, false); });
}

bool clsTVN::SaveUserDetails() {
    QString location = Loc(ErrorLocation::SaveUserDetails);
    return RunSave(location, SaveKind::SharedRows, [this](Database& db) { WriteFirmRow(db); });
}

bool clsTVN::SaveUserAssumptions() {
    QString location = Loc(ErrorLocation::SaveUserAssumptions);
    return RunSave(location, SaveKind::SharedRows, [this](Database& db) { WriteRatesRow(db); });
}

bool clsTVN::saveaccessoriesData() {
    QString location = Loc(ErrorLocation::SaveAccessoriesData);
    return RunSave(location, SaveKind::PlanRows, [this](Database& db) { WriteAccessoriesRow(db); });
}

bool clsTVN::SaveEntirePlan() {
    // Until the first row is written (no connection, the write lock refused) the failure is the save's own.
    QString location = Loc(ErrorLocation::SaveEntirePlan);
    // The duty of the year selected on the car reads the tax-year table and may show a box.
    double roadTax = 0;
    const auto prepare = [this, &roadTax] { roadTax = Customer().Quote().Vehicle().RoadTax(); };
    const bool saved = RunSave(
        location, SaveKind::WholePlan,
        [this, &location, &roadTax](Database& db) {
            location = Loc(ErrorLocation::SaveCustomerData);
            WriteCustomerRow(db, true);
            location = Loc(ErrorLocation::SaveEntirePlan);
            WriteAssumptionsRow(db, roadTax);
            // The firm and the rates read from a file since replaced are not put over the new one's.
            if (SharedRowsBelongHere()) {
                location = Loc(ErrorLocation::SaveUserDetails);
                WriteFirmRow(db);
                location = Loc(ErrorLocation::SaveUserAssumptions);
                WriteRatesRow(db);
            }
            location = Loc(ErrorLocation::SaveAccessoriesData);
            WriteAccessoriesRow(db);
        },
        prepare);
    if (!saved) {
        gPlanSaved = false;
        return false;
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
        rs->AddNew();
        c.setID(rs->Fields(QStringLiteral("CuID")).AsLong());
        rs->Fields(QStringLiteral("CuCreated")).SetValue(rt::Today());
        c.GenerateReference();
        gPlanNotNew = false;
        // A whole plan saved under a header made in the same save is a saved plan, not one for the
        // clean-up to take away.
        if (wholePlan)
            rs->Fields(QStringLiteral("CuModified")).SetValue(rt::Today());
    } else {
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
    clsSystemAssumptions& s = Assumptions();
    auto rs = OpenSharedRow(db, QStringLiteral("SELECT assID, assPetrolPrice, assDieselPrice, assVAT, "
                                               "assCapitalAllowances, assExpensiveCar FROM tblAssumptions "
                                               "WHERE assID = ?"));
    rs->Fields(QStringLiteral("assPetrolPrice")).SetValue(s.Petrol());
    rs->Fields(QStringLiteral("assDieselPrice")).SetValue(s.Diesel());
    rs->Fields(QStringLiteral("assVAT")).SetValue(s.VatRate());
    rs->Fields(QStringLiteral("assCapitalAllowances")).SetValue(s.CapitalAllowances());
    rs->Fields(QStringLiteral("assExpensiveCar")).SetValue(s.ExpensiveCarLimit());
    rs->Update();
    rs->Close();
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
