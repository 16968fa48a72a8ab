#pragma once

#include "ui/main/info/InfoWindow.h"

namespace info {

class RefTable;

// A window that shows one reference table (OLE1) above its OK button (cmdOK).
class TableWindow : public InfoWindow {
    Q_OBJECT
public:
    RefTable* OLE1 = nullptr;
    QPushButton* cmdOK = nullptr;

protected:
    TableWindow(const char* name, const QString& caption, int widthTwips, int heightTwips,
                Placement placement, int rows, int columns, bool okHides);
    void Finish(); // fits the columns once the cells are in
};

} // namespace info

class frmExciseDuty : public info::TableWindow {
    Q_OBJECT
public:
    frmExciseDuty();
};

class frmFuelScaleCharge : public info::TableWindow {
    Q_OBJECT
public:
    frmFuelScaleCharge();
};

class frmInsuranceGuide : public info::TableWindow {
    Q_OBJECT
public:
    frmInsuranceGuide();
};

class frmIRFuelRates : public info::TableWindow {
    Q_OBJECT
public:
    frmIRFuelRates();
};

class frmMileageRateFinder : public info::TableWindow {
    Q_OBJECT
public:
    frmMileageRateFinder();
    void GetStatRates() {}
};

// Unloads itself whenever it loses the focus.
class frmCO2Guide : public info::TableWindow {
    Q_OBJECT
public:
    frmCO2Guide();

protected:
    void changeEvent(QEvent* event) override;
};
