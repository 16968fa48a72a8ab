#pragma once

#include "model/RecordChoices.h"

#include <QDialog>
#include <QVariant>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Quick Quote": a quote put together from a customer, an assumption set and a vehicle, each picked from
// the plan database or made anew. Only the assumption and vehicle pickers and the two "New" buttons for
// customer and vehicle do anything; nothing stores a quote. No command opens it.
class frmQuote : public QDialog {
    Q_OBJECT
public:
    explicit frmQuote(QWidget* parent = nullptr);

    // Sets the customer label's caption; its change rule runs as for any change.
    void SetCustomerSelected(const QString& caption);

private:
    void lblCustomerSelected_Change();
    void cmdAssumptionsSelect_Click();
    void cmdVehicleSelect_Click();
    // Lets the user pick one row of the list: the picked key, or 0 for none. A list that cannot be read
    // is reported and gives nothing.
    std::optional<QVariant> PickRecord(RecordChoices::Choices (*list)(rt::db::Database&),
                                       const QString& settingsName);

    QLineEdit* txtQuote;
    QLabel* lblCustomerSelected;
    QPushButton* cmdCustomerSelect;
    QPushButton* cmdNewCustomer;
    QLabel* lblAssumptionSelected;
    QPushButton* cmdAssumptionsSelect;
    QPushButton* cmdNewAssumption;
    QLabel* lblVehicleSelected;
    QPushButton* cmdVehicleSelect;
    QPushButton* cmdNewVehicle;
    QPlainTextEdit* txtNotes;
    QPushButton* cmdCalculations;
};
