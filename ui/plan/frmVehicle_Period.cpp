// Main tab: the Period of Review and Expected Residual Value frames.

#include "core/Globals.h"
#include "ui/plan/PlanLayout.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>

using namespace ui::layout;

void frmVehicle::LoadCheckBoxControls() {
    const QString tip = QStringLiteral("Covers Tax Years 2010/11 to %1/%2")
                            .arg(2000 + gMaxTaxYearID)
                            .arg(gMaxTaxYearID + 1, 2, 10, QLatin1Char('0'));
    for (int i = 0; i <= gMaxTaxYearID - 10; ++i) {
        auto* box =
            new QCheckBox(QStringLiteral("%1/%2").arg(2010 + i).arg(i + 11, 2, 10, QLatin1Char('0')), Frame4);
        box->setObjectName(QStringLiteral("chkTaxYear(%1)").arg(i));
        box->setProperty("Tag", QString::number(1 << i));
        box->setToolTip(tip);
        const int column = i / 4, row = i % 4;
        // 975 wide in the narrow face the places were made for; this face needs the column's full pitch.
        Place(box, 1700 + 1020 * column, 370 + 330 * row, 1005, 255);
        box->setFont(dtpFromDate->font());
        box->setVisible(true);
        chkTaxYear.push_back(box);
    }
}

void frmVehicle::ConnectPeriodFrames() {}
