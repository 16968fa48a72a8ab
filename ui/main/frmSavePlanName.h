#pragma once

#include "model/SavePlanNameDialogPort.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The modal dialog through which the open plan is saved (captioned "Save") or replicated ("Replicate"):
// it shows the plan's employer name, reference and employee name for a last change, refuses to save
// while one is empty and then saves the whole plan. A save hides it; its close box closes it unsaved.
class frmSavePlanName : public QDialog, public SavePlanNameDialogPort {
    Q_OBJECT
public:
    explicit frmSavePlanName(QWidget* parent = nullptr);

    // SavePlanNameDialogPort
    void SetCaption(const QString& caption) override;
    bool ShowModal() override; // true when the plan was saved

    // True once Save has stored the plan during the current showing.
    bool Saved() const { return saved_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadPlanNames();
    void cmdSave_Click();

    QLabel* Label2;
    QComboBox* cmbEmployersName;
    QLineEdit* txtEmployersRef;
    QLineEdit* txtEmployeesName;
    QPushButton* cmdSave;
    bool saved_ = false;
};
