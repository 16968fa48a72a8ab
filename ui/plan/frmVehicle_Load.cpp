// A stored plan into the window: its assumptions row into the plan objects, then every tab from them.

#include "core/ErrorLocation.h"
#include "core/Globals.h"
#include "core/modMain.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "ui/main/PlanDialogShared.h"
#include "ui/plan/AccessoriesDialogAccess.h"
#include "ui/plan/PlanAccess.h"
#include "ui/plan/PlanMainWindowPort.h"
#include "ui/plan/frmVehicle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

#include <exception>

// Loads a stored plan into the window and returns whether the load completed. It reads the
// customer's stored rows, loads the assumptions row and the accessory prices into the shared plan
// objects, then copies values from the vehicle, the assumptions and the customer into each tab's
// controls. Most steps go through Fill one at a time, and their order matters, because a control's
// handler can store into the plan objects, and read from them, as the control is set. The plan is
// marked saved and the window's plan commands are enabled only after every step has run; any
// exception is reported, and the method returns false.
bool frmVehicle::GetMainData() {
    using rt::Format;
    using rt::Str;
    try {
        clsVehicle& car = ui::plan::Car();
        clsCusAssumptions& terms = ui::plan::Terms();
        // The customer's ID selects the stored rows that every load below reads.
        const int32_t id = ui::plan::Customer().ID();

        // Both rows from one moment of the file (with the header, when the plan was just opened), though
        // boxes are filled between their loads.
        ui::plan::Plan().ReadRowsToLoad(id);
        // The assumptions row, then the CO2 figure, which the CO2 box's own rule stores.
        const clsTVN::StoredCo2 co2 = ui::plan::Plan().LoadAssumptionsRow(id);
        // The CO2 box is set according to the kind of stored figure. No assumptions row shows 0. A
        // blank figure shows 0 and ticks the no-CO2 box. A zero shows 0 and ticks the box only
        // when the car has no approved figure. NoFigure leaves the box alone. The tick is set once
        // more from car.NoApprovedCo2() further down.
        switch (co2.kind) {
        case clsTVN::StoredCo2::NoRow:
            Fill([&] { txtCo2->setText(QStringLiteral("0")); });
            break;
        case clsTVN::StoredCo2::NoFigure:
            break;
        case clsTVN::StoredCo2::Blank:
            Fill([&] { txtCo2->setText(QStringLiteral("0")); });
            Fill([&] { ChkCo2->setChecked(true); });
            break;
        case clsTVN::StoredCo2::Zero:
            Fill([&] { txtCo2->setText(QStringLiteral("0")); });
            if (car.NoApprovedCo2())
                Fill([&] { ChkCo2->setChecked(true); });
            break;
        case clsTVN::StoredCo2::Figure:
            // The figure is shown as a whole number (120 becomes "120"), so the box's change
            // handler parses and stores it as it would a typed value.
            Fill([&] { txtCo2->setText(Str(static_cast<long long>(co2.figure))); });
            break;
        }
        // Its failure is told already; the plan is not whole without its prices.
        if (!ui::plan::Plan().LoadAccData(id))
            return false;
        // Refreshes the accessory dialog, when one exists, from the data just loaded. It is
        // refreshed again at the end, because the registration-date handler run below can unload
        // the dialog when the purchase date moves.
        if (auto* prices = ui::AccessoriesDialog())
            prices->UpdateAllSubs();

        // Every tab, in this order: each control's own rule runs as it is filled.
        if (terms.ERCCAdvisory())
            Fill([&] { chkAdvisoryFuel->setChecked(true); });
        Fill([&] { SetPair(optDispensation, terms.ERCCDispensation()); });
        Fill([&] {
            // Only Petrol and Diesel pick an option (1 and 2, the two the Main tab connects). Any
            // other fuel text leaves the options as they are.
            if (car.Fuel() == QLatin1String("Petrol"))
                optFuel[1]->setChecked(true);
            else if (car.Fuel() == QLatin1String("Diesel"))
                optFuel[2]->setChecked(true);
        });
        Fill([&] { txtAge->setText(car.Age()); });
        Fill([&] { txtMPG->setText(Str(car.MPG())); });
        Fill([&] { ChkCo2->setChecked(car.NoApprovedCo2()); });
        Fill([&] { dtpRegDate->setDate(car.RegDate()); });
        // Called directly because setDate raises dateChanged only when the date differs from the
        // editor's current one. This way the age, CO2 tick, purchase date and road tax follow the
        // loaded date even when the editor already showed it.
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
        // The own-car rate comes from COFinance, while the company-car rate above comes from
        // CCFinance.
        Fill([&] { txtEmpOCFinance->setText(Format(terms.COFinance(), "0.00")); });
        Fill([&] { SetPair(optCHSelected, terms.CHSelected()); });
        // The contract-hire boxes are filled only when contract hire is selected. Otherwise they
        // keep what BuildFinanceTab gave them, and only suppressContractHire(0) runs.
        if (terms.CHSelected()) {
            Fill([&] { suppressContractHire(1); });
            Fill([&] { txtCHMonthlyCharge->setText(Format(terms.CHMonthlyCharge(), "##,0.00")); });
            Fill([&] { SetPair(optCHIncludeIns, terms.CHIncludeInsurance()); });
            Fill([&] { SetPair(optCHIncludeRoadTax, terms.CHIncludeRoadTax()); });
            Fill([&] { SetPair(optCHIncludeBreakD, terms.CHIncludeBreakDown()); });
            Fill([&] { txtCHServiceCharge->setText(Format(terms.CHServiceCharge(), "##,0.00")); });
            Fill([&] { txtCHAnnualMileage->setText(Format(terms.CHAnnualMileage(), "##,0")); });
            Fill([&] { txtCHExcessFirstMiles->setText(Format(terms.CHExcessFirstMiles(), "##,0")); });
            // Stored excess rates are multiplied by 100 for display: a stored 0.125 shows as
            // "12.50".
            Fill([&] { txtCHExcessFirstPence->setText(Format(terms.CHExcessFirstPence() * 100, "0.00")); });
            Fill([&] { txtCHExcessSecondPence->setText(Format(terms.CHExcessSecondPence() * 100, "0.00")); });
        } else {
            Fill([&] { suppressContractHire(0); });
        }
        // As with contract hire, the PCP boxes and its selection pair are set only when PCP is
        // selected.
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

        // Runs once both mileage figures are stored, and writes the total from the stored private
        // and business miles rather than from the boxes' text.
        Fill([&] { TotalMilesEnter(); });
        Fill([&] {
            // A residual is shown when either the expected value is positive or the
            // residual-policy flag is set. A value of 0 with the policy set picks option 1 and
            // shows "0.00"; a value of 0 without it picks option 0 and leaves the value box
            // untouched.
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
            // The stored text "None" selects the mileage-rate route: both options are cleared and
            // the rate is shown multiplied by 100, so 0.45 shows as "45.00". Any other text picks
            // a pair option through TextIsTrue.
            if (terms.EROCBusinessActualCost() != QLatin1String("None")) {
                SetPair(optEROCBusinessActualCost, ui::plan::TextIsTrue(terms.EROCBusinessActualCost()));
            } else {
                ClearOptions({optEROCBusinessActualCost[1], optEROCBusinessActualCost[0]});
                txtEROCBusinessMileageRate->setText(
                    Format(static_cast<double>(terms.EROCBusinessMileageRate()) * 100, "#0.00"));
            }
        });
        Fill([&] {
            // Works like the own-car case above, except that a ticked advisory-fuel box, set near
            // the start of the load, leaves the pair untouched.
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
        // The fuel prices are the firm's, shared by every plan: a new plan shows them as stored.
        Fill([&] { ShowFuelPrices(); });
        ShowLawRates();

        // Employer and Employee
        clsCustomer& customer = ui::plan::Customer();
        // The stored corporation-tax rate is first added as a list item. Its text is set as the
        // edit text further down, after the employer names have been loaded.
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

        // Reached only when accessory data loaded and no step threw. Both failure paths return
        // false without setting this flag or enabling the save, delete and close commands.
        gPlanSaved = true;
        if (auto* main = ui::PlanMainWindow()) {
            main->SetSaveReplicateEnabled(true);
            main->SetDeleteEnabled(true);
            main->SetCloseEnabled(true);
        }
        if (auto* prices = ui::AccessoriesDialog())
            prices->UpdateAllSubs();
        ui::plan::Engine().ResidualDate();
        return true;
    } catch (const rt::RuntimeError& e) {
        // A runtime error is reported under this method's own error location. Both catches fall
        // through to the false return.
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::GetMainData));
    } catch (...) {
        // Another exception a control's rule let out: as the program's own, named for this window.
        modMain::ReportError(std::current_exception(), QStringLiteral("frmVehicle"));
    }
    return false;
}

// Passes the combo, together with the text it currently shows, to ui::AddEmployerNames.
// GetMainData calls this after adding the corporation-tax item and before setting the employer
// name from the customer.
void frmVehicle::LoadEmployerNames() {
    ui::AddEmployerNames(*cmbEmployersName, cmbEmployersName->currentText());
}
