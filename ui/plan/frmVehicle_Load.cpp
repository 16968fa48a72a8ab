// A stored plan into the window: its assumptions row into the plan objects, then every tab from them.

#include "core/ErrorLocation.h"
#include "core/Globals.h"
#include "core/modMain.h"
#include "runtime/db/Database.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "ui/main/PlanDialogShared.h"
#include "ui/plan/AccessoriesDialogPort.h"
#include "ui/plan/PlanAccess.h"
#include "ui/plan/PlanMainWindowPort.h"
#include "ui/plan/frmVehicle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

using rt::db::Field;
using rt::db::Recordset;

namespace {

bool HoldsValue(const Field& f) {
    return !f.IsNull() && !Field::TextOf(f.Value()).isEmpty();
}

// Rows of older plans may hold Null in columns added later: such a field takes its default.
QString TextOr(const Field& f, const QString& fallback = QString()) {
    return f.IsNull() ? fallback : f.AsString();
}
double DoubleOr0(const Field& f) {
    return HoldsValue(f) ? f.AsDouble() : 0;
}
float SingleOr0(const Field& f) {
    return HoldsValue(f) ? f.AsSingle() : 0;
}
int32_t LongOr0(const Field& f) {
    return HoldsValue(f) ? f.AsLong() : 0;
}
int16_t IntegerOr0(const Field& f) {
    return HoldsValue(f) ? f.AsInteger() : 0;
}
bool BoolOrFalse(const Field& f) {
    return f.IsNull() ? false : f.AsBool();
}
// A date column without a date leaves the date as it was.
void SetDate(const Field& f, clsVehicle& car, void (clsVehicle::*set)(const QDate&)) {
    if (!f.IsNull())
        (car.*set)(f.AsDate().date());
}

const QString kBusinessFuelDefault = QStringLiteral("True"); // what a new plan holds

void ReadAssumptionsRow(Recordset& rs) {
    clsVehicle& car = ui::plan::Car();
    clsCusAssumptions& terms = ui::plan::Terms();
    clsCalculations& engine = ui::plan::Engine();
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
    car.setRoadTax(DoubleOr0(col("caRoadTax")));
    car.setCarInsurance(DoubleOr0(col("caInsurance")));
    car.setMaintenance(DoubleOr0(col("caMaintenance")));
    car.setAARAC(DoubleOr0(col("caAARAC")));
    SetDate(col("caAvailableFrom"), car, &clsVehicle::setCarAvailableFrom);
    SetDate(col("caAvailableTo"), car, &clsVehicle::setCarAvailableTo);
    car.setDatePoint(IntegerOr0(col("caDatePoint")));
    terms.setStatutoryRateApplied(BoolOrFalse(col("caFPCS")));
    car.setEuroIV(BoolOrFalse(col("caEuroIV")));
    car.setResidualPolicy(BoolOrFalse(col("caResidualPolicy")));
    if (HoldsValue(col("caResidual")))
        car.setExpectedResidualValue(rt::ParseNumber(rt::Format(col("caResidual").AsDouble(), "##,0.00")));
    terms.setEmpContCapitalcosts(DoubleOr0(col("caCapitalCosts")));
    terms.setEmpContributionToCar(DoubleOr0(col("caAnnualCosts")));
    terms.setEmpGrossAnnual(DoubleOr0(col("caGrossAnnual")));
    terms.setEmpContAsSalary(DoubleOr0(col("caUnusedSalary")));
    terms.setERCCPrivateActualCost(BoolOrFalse(col("caCCPrivateFuel")));
    terms.setEROCPrivateActualCost(BoolOrFalse(col("caCOPrivateFuel")));

    // A mileage rate above 0 and an actual-cost text exclude each other.
    if (SingleOr0(col("caCCMileageRate")) > 0) {
        terms.setERCCBusinessMileageRate(col("caCCMileageRate").AsSingle());
        terms.setERCCBusinessActualCost(QStringLiteral("None"));
    } else {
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

void frmVehicle::GetMainData() {
    using rt::Format;
    using rt::Str;
    try {
        clsVehicle& car = ui::plan::Car();
        clsCusAssumptions& terms = ui::plan::Terms();
        const int32_t id = ui::plan::Customer().ID();

        // The assumptions row, then the CO2 figure, which the CO2 box's own rule stores.
        auto rs = ui::plan::Plan().PlanDatabase->OpenRecordset(
            QStringLiteral("SELECT * FROM tblCustomerAssumptions WHERE tblCustomerAssumptions.cuID = ?"),
            rt::db::RecordsetType::Snapshot, {id});
        if (rs->AtEOF()) {
            Fill([&] { txtCo2->setText(QStringLiteral("0")); });
        } else {
            ReadAssumptionsRow(*rs);
            const Field& co2 = rs->Fields(QStringLiteral("caCO2"));
            if (!co2.IsNull()) {
                const QString text = Field::TextOf(co2.Value());
                if (text.isEmpty()) {
                    car.setCO2Emission(0);
                    Fill([&] { txtCo2->setText(QStringLiteral("0")); });
                    Fill([&] { ChkCo2->setChecked(true); });
                } else if (co2.AsDouble() == 0) {
                    car.setCO2Emission(0);
                    Fill([&] { txtCo2->setText(QStringLiteral("0")); });
                    if (car.NoApprovedCo2())
                        Fill([&] { ChkCo2->setChecked(true); });
                } else if (co2.AsDouble() > 0) {
                    car.setCO2Emission(co2.AsLong());
                    Fill([&] { txtCo2->setText(Str(static_cast<long long>(co2.AsLong()))); });
                }
            }
        }
        rs->Close();
        ui::plan::Plan().LoadAccData(id);
        if (auto* prices = ui::AccessoriesDialog())
            prices->UpdateAllSubs();

        // Every tab, in this order: each control's own rule runs as it is filled.
        if (terms.ERCCAdvisory())
            Fill([&] { chkAdvisoryFuel->setChecked(true); });
        Fill([&] { SetPair(optDispensation, terms.ERCCDispensation()); });
        Fill([&] {
            if (car.Fuel() == QLatin1String("Petrol"))
                optFuel[1]->setChecked(true);
            else if (car.Fuel() == QLatin1String("Diesel"))
                optFuel[2]->setChecked(true);
        });
        Fill([&] { txtAge->setText(car.Age()); });
        Fill([&] { txtMPG->setText(Str(car.MPG())); });
        Fill([&] { ChkCo2->setChecked(car.NoApprovedCo2()); });
        Fill([&] { dtpRegDate->setDate(car.RegDate()); });
        Fill([&] { dtpRegDate_Change(); });
        Fill([&] { txtCubicCapacity->setText(Format(car.CubicCapacity(), "##,0")); });
        Fill([&] { chkCC->setChecked(car.NoCC()); });
        Fill([&] { cmbTransmission->setEditText(car.Transmission()); });
        Fill([&] { txtModel->setText(car.Manufacturer()); });
        Fill([&] { txtVehicle->setText(car.MakeModel()); });
        Fill([&] { txtVehicleReg->setText(car.RegNo()); });
        Fill([&] { txtCostOfVehicle->setText(Format(ui::plan::Engine().PurchaseCostTotal(), "##,0.00")); });
        Fill([&] { txtVehicleListPrice->setText(Format(ui::plan::Engine().ListPriceTotal(), "##,0.00")); });
        Fill([&] { txtPrivateMiles->setText(Format(terms.PrivateMiles(), "##,0")); });
        Fill([&] { txtBusinessMiles->setText(Format(terms.BusinessMiles(), "##,0")); });
        Fill([&] { txtInsurance->setText(Format(car.CarInsurance(), "##,0.00")); });
        Fill([&] { txtRoadTax->setText(Format(car.RoadTax(), "##,0.00")); });
        Fill([&] { txtMaintenance->setText(Format(car.Maintenance(), "##,0.00")); });
        Fill([&] { txtAARAC->setText(Format(car.AARAC(), "##,0.00")); });
        Fill([&] { ShowPlanPeriod(); });

        // Finance
        Fill([&] { txtEmpCCFinance->setText(Format(terms.CCFinance(), "0.00")); });
        Fill([&] { txtEmpOCFinance->setText(Format(terms.COFinance(), "0.00")); });
        Fill([&] { SetPair(optCHSelected, terms.CHSelected()); });
        if (terms.CHSelected()) {
            Fill([&] { suppressContractHire(1); });
            Fill([&] { txtCHMonthlyCharge->setText(Format(terms.CHMonthlyCharge(), "##,0.00")); });
            Fill([&] { SetPair(optCHIncludeIns, terms.CHIncludeInsurance()); });
            Fill([&] { SetPair(optCHIncludeRoadTax, terms.CHIncludeRoadTax()); });
            Fill([&] { SetPair(optCHIncludeBreakD, terms.CHIncludeBreakDown()); });
            Fill([&] { txtCHServiceCharge->setText(Format(terms.CHServiceCharge(), "##,0.00")); });
            Fill([&] { txtCHAnnualMileage->setText(Format(terms.CHAnnualMileage(), "##,0")); });
            Fill([&] { txtCHExcessFirstMiles->setText(Format(terms.CHExcessFirstMiles(), "##,0")); });
            Fill([&] { txtCHExcessFirstPence->setText(Format(terms.CHExcessFirstPence() * 100, "0.00")); });
            Fill([&] { txtCHExcessSecondPence->setText(Format(terms.CHExcessSecondPence() * 100, "0.00")); });
        } else {
            Fill([&] { suppressContractHire(0); });
        }
        if (terms.PCPSelected()) {
            Fill([&] { suppressPersonalHire(1); });
            Fill([&] { SetPair(optPCPSelected, terms.PCPSelected()); });
            Fill([&] { txtPCPMonthlyCharge->setText(Format(terms.PCPMonthlyCharge(), "##,0.00")); });
            Fill([&] { SetPair(optPCPIncludeIns, terms.PCPIncludeInsurance()); });
            Fill([&] { SetPair(optPCPIncludeRoadTax, terms.PCPIncludeRoadTax()); });
            Fill([&] { SetPair(optPCPIncludeBreakD, terms.PCPBreakD()); });
            Fill([&] { SetPair(optPCPIncludeService, terms.PCPService()); });
            Fill([&] { txtPCPAnnualMileage->setText(Format(terms.PCPAnnualMileage(), "##,0")); });
            Fill([&] { txtPCPExcessFirstMiles->setText(Format(terms.PCPExcessFirstMiles(), "##,0")); });
            Fill([&] { txtPCPExcessFirstPence->setText(Format(terms.PCPExcessFirstPence() * 100, "0.00")); });
            Fill([&] {
                txtPCPExcessSecondPence->setText(Format(terms.PCPExcessSecondPence() * 100, "0.00"));
            });
        } else {
            Fill([&] { suppressPersonalHire(0); });
        }

        Fill([&] { TotalMilesEnter(); });
        Fill([&] {
            if (car.ExpectedResidualValue() > 0 || car.ResidualPolicy()) {
                optResidual[1]->setChecked(true);
                txtDepreciatedValue->setText(Format(car.ExpectedResidualValue(), "##,0.00"));
            } else {
                optResidual[0]->setChecked(true);
            }
        });
        ShowPlanCaption();

        // Contributions and Fuel
        Fill([&] { txtCapitalCost->setText(Format(terms.EmpContCapitalcosts(), "##,0.00")); });
        Fill([&] { txtContAnnualCosts->setText(Format(terms.EmpContributionToCar(), "##,0.00")); });
        Fill([&] { txtGrossAnnualCash->setText(Format(terms.EmpGrossAnnual(), "##,0.00")); });
        Fill([&] { txtContToEee->setText(Format(terms.EmpContAsSalary(), "##,0.00")); });
        Fill([&] {
            if (terms.EROCBusinessActualCost() != QLatin1String("None")) {
                SetPair(optEROCBusinessActualCost, ui::plan::TextIsTrue(terms.EROCBusinessActualCost()));
            } else {
                ClearOptions({optEROCBusinessActualCost[1], optEROCBusinessActualCost[0]});
                txtEROCBusinessMileageRate->setText(
                    Format(static_cast<double>(terms.EROCBusinessMileageRate()) * 100, "#0.00"));
            }
        });
        Fill([&] {
            if (terms.ERCCBusinessActualCost() != QLatin1String("None")) {
                if (!chkAdvisoryFuel->isChecked())
                    SetPair(optERCCBusinessActualCost, ui::plan::TextIsTrue(terms.ERCCBusinessActualCost()));
            } else {
                ClearOptions({optERCCBusinessActualCost[1], optERCCBusinessActualCost[0]});
                txtERCCBusinessMileageRate->setText(
                    Format(static_cast<double>(terms.ERCCBusinessMileageRate()) * 100, "#0.00"));
            }
        });
        Fill([&] { SetPair(optERCCPrivateActualCost, terms.ERCCPrivateActualCost()); });
        Fill([&] { SetPair(optEROCPrivateActualCost, terms.EROCPrivateActualCost()); });
        Fill([&] { LoadFPCSCheck(); });

        // User
        Fill([&] { GetFirmDetails(); });
        clsSystemAssumptions& rates = ui::plan::Rates();
        // The fuel prices are the firm's, shared by every plan: a new plan shows them as stored.
        Fill([&] { txtPriceOfPetrol->setText(Format(static_cast<float>(rates.Petrol() * 100.0f), "0.00")); });
        Fill([&] { txtPriceOfDiesel->setText(Format(static_cast<float>(rates.Diesel() * 100.0f), "0.00")); });
        Fill([&] { txtVAT->setText(QStringLiteral("20")); });
        Fill([&] { txtCapitalAllowances->setText(Str(rates.CapitalAllowances())); });
        Fill([&] { txtExpensiveCarLimit->setText(Format(rates.ExpensiveCarLimit(), "##,0.00")); });

        // Employer and Employee
        clsCustomer& customer = ui::plan::Customer();
        Fill([&] { cmbCorpTax->addItem(Str(customer.EmCorpTax()), 0); });
        Fill([&] { LoadEmployerNames(); });
        Fill([&] { SetPair(optVATRegistered, customer.VatRegistered()); });
        Fill([&] { SetPair(optDisability, customer.Disability()); });
        Fill([&] { cmbTax->setEditText(Str(terms.IncomeTax())); });
        Fill([&] { txtEmployersRef->setText(customer.CustomerRef()); });
        Fill([&] { cmbEmployersName->setEditText(customer.CustomerName()); });
        Fill([&] { txtEmployeesName->setText(customer.EmployeeName()); });
        Fill([&] { cmbCorpTax->setEditText(Str(customer.EmCorpTax())); });
        Fill([&] { txtDepRate->setText(Str(customer.EmDepreciation())); });
        Fill([&] { SetPair(optDepreciationType, customer.EmReducingBalance()); });

        gPlanSaved = true;
        if (auto* main = ui::PlanMainWindow()) {
            main->SetSaveReplicateEnabled(true);
            main->SetDeleteEnabled(true);
            main->SetCloseEnabled(true);
        }
        if (auto* prices = ui::AccessoriesDialog())
            prices->UpdateAllSubs();
        ui::plan::Engine().ResidualDate();
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::GetMainData));
    }
}

void frmVehicle::LoadEmployerNames() {
    ui::AddEmployerNames(*cmbEmployersName, cmbEmployersName->currentText());
}
