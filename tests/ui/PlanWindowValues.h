#pragma once

// What the plan window shows, read back to compare a plan before and after it is saved and reopened.

#include "ui/plan/frmVehicle.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLineEdit>
#include <QMap>
#include <QString>

namespace uitest {

// Every box's text and every tick and option, by object name.
inline QMap<QString, QString> Shown(frmVehicle& w) {
    QMap<QString, QString> shown;
    for (auto* box : w.findChildren<QLineEdit*>())
        if (!box->objectName().isEmpty() && !box->objectName().startsWith(QLatin1String("qt_")))
            shown[box->objectName()] = box->text();
    for (auto* box : w.findChildren<QAbstractButton*>())
        if (box->isCheckable() && !box->objectName().isEmpty())
            shown[box->objectName()] = box->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    // The period's pickers only count in "Actual Dates"; with tax years they are disabled and stale.
    for (auto* box : w.findChildren<QDateEdit*>())
        if (box->isEnabled() || box == w.dtpRegDate)
            shown[box->objectName()] = box->date().toString(Qt::ISODate);
    return shown;
}

// A box's text as it came back: the same text, or the same number in another format.
inline bool SameValue(const QString& after, const QString& before) {
    if (after == before)
        return true;
    bool a = false, b = false;
    const double x = QString(after).remove(u',').toDouble(&a), y = QString(before).remove(u',').toDouble(&b);
    return a && b && x == y;
}

} // namespace uitest
