#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// "User Details": the user's own firm as printed on the front sheet of every report, and the contact
// name that also holds the quick-start switch. OK stores the boxes in the plan object's firm and its row.
class frmUserDetails : public QWidget {
    Q_OBJECT
public:
    // The one instance, loaded (and filled from the firm) when needed; its close box unloads it.
    static frmUserDetails& Load();
    static frmUserDetails* Loaded();

    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtBusinessName = nullptr;
    QLineEdit* txtAddress1 = nullptr;
    QLineEdit* txtAddress2 = nullptr;
    QLineEdit* txtAddress3 = nullptr;
    QLineEdit* txtTown = nullptr;
    QLineEdit* txtCounty = nullptr;
    QLineEdit* txtPostCode = nullptr;
    QLineEdit* txtTelephone = nullptr;
    QLineEdit* txtFaxNumber = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtWebAddress = nullptr;
    QLineEdit* txtContactName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    frmUserDetails();
    ~frmUserDetails() override;
    void LoadFirmDetails();
    bool SaveFirmDetails();
};
