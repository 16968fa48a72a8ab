// User tab and Employer and Employee tab.

#include "runtime/num/Parse.h"
#include "ui/common/TextBoxHelpers.h"
#include "ui/plan/PlanAccess.h"
#include "ui/plan/frmVehicle.h"

#include <QLineEdit>

void frmVehicle::ConnectUserTabs() {
    // Fuel prices: the box shows pence per litre, the rates hold pounds.
    const auto fuelPrice = [](QLineEdit* box, void (clsSystemAssumptions::*set)(float)) {
        QObject::connect(box, &QLineEdit::textChanged, box, [box, set](const QString& text) {
            Rule([&] {
                if (text.isEmpty()) {
                    (ui::plan::Rates().*set)(0);
                    return;
                }
                PlanEdited();
                try {
                    (ui::plan::Rates().*set)(static_cast<float>(rt::ParseNumber(text)) / 100.0f);
                } catch (const rt::RuntimeError& e) {
                    modMain::ShowInputError(e.Number(), e.Description(), *box);
                }
            });
        });
    };
    fuelPrice(txtPriceOfPetrol, &clsSystemAssumptions::setPetrol);
    fuelPrice(txtPriceOfDiesel, &clsSystemAssumptions::setDiesel);
}

void frmVehicle::GetFirmDetails() {
    const clsFirm& firm = ui::plan::Firm();
    const std::pair<QLineEdit*, QString> boxes[] = {
        {txtUserName, firm.FirmName()}, {txtBusinessName, firm.BusinessName()},
        {txtAddress1, firm.Address1()}, {txtAddress2, firm.Address2()},
        {txtAddress3, firm.Address3()}, {txtTown, firm.Town()},
        {txtCounty, firm.County()},     {txtPostCode, firm.PostCode()},
        {txtTelephone, firm.Tel()},     {txtFaxNumber, firm.Fax()},
        {txtEmail, firm.Email()},       {txtWebAddress, firm.Web()},
    };
    for (const auto& [box, text] : boxes)
        box->setText(text);
}
