#pragma once

// Reads written workbooks back the way a reader gets them (openpyxl), and has LibreOffice recalculate them.

#include <QJsonObject>
#include <QString>

namespace testxl {

// Sheets (name, state, cells with value and formula, comments, names, hidden rows, breaks), as JSON.
QJsonObject Probe(const QString& xlsx);
QJsonObject Sheet(const QJsonObject& probe, const QString& name);

// LibreOffice opens the file headless, recalculating every formula; exitCode 0 when every recalculated
// value equals the cached one, 1 with "differences" listed otherwise, 2 when it could not be checked.
struct Recalculation {
    int exitCode = -1;
    QJsonObject result;
    QString output;
};
Recalculation Recalculate(const QString& xlsx);

// The same file with the first cached formula value replaced by wrongValue,
// written to target: a check that cannot tell must be caught by the test that uses this.
bool WriteWithWrongCachedValue(const QString& xlsx, const QString& target, const QString& wrongValue);

} // namespace testxl
