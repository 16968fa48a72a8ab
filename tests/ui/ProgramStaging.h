#pragma once

// What a report run and the car selector read from disk, staged where the program looks for them: the
// report templates beside the program, the vehicle data beside the plan database; and a spreadsheet
// program that records the workbooks handed to it.

#include "core/Globals.h"
#include "report/SpreadsheetAppPort.h"
#include "runtime/app/AppInfo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace uitest {

struct RecordingSpreadsheet : SpreadsheetAppPort {
    void Show(const QString& path) override { shown << path; }
    void Print(const QString& path) override { printed << path; }
    QStringList shown, printed;
};

inline void StageTemplates() {
    const QString source = QStringLiteral(TORVANE_TEMPLATES);
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target =
            rt::AppPath() + QStringLiteral("/Templates/") + QDir(source).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(file, target)) << target.toStdString();
    }
}

inline void StageVehicleData() {
    const QString target = QFileInfo(gDatabasePath).dir().filePath(QStringLiteral("vca_data.mdb"));
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TORVANE_STAGED_VCA_DB), target));
}

} // namespace uitest
