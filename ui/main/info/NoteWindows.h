#pragma once

#include "ui/main/info/InfoWindow.h"

class QLabel;
class QLineEdit;

class frmContributions : public info::InfoWindow {
    Q_OBJECT
public:
    frmContributions();
    QPushButton* cmdok = nullptr;
};

class frmEuroIVInfo : public info::InfoWindow {
    Q_OBJECT
public:
    frmEuroIVInfo();
    QPushButton* cmdok = nullptr;
};

class frmInfo : public info::InfoWindow {
    Q_OBJECT
public:
    frmInfo();
    void showMileageRates() {}
    QLabel* lblInfo = nullptr;
};

class frmTaxBenefit : public info::InfoWindow {
    Q_OBJECT
public:
    frmTaxBenefit();
    QLineEdit* txtPercentageCharge = nullptr;
    QLineEdit* txtCarAvailability = nullptr;
    QLineEdit* txtTaxYear = nullptr;
    QPushButton* cmdOK = nullptr;
};
