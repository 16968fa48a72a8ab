#pragma once

// The yardstick of the benchmarks that read a plan: one cold keyed open of the plan file.

#include "runtime/db/Database.h"

#include <QElapsedTimer>
#include <QString>

#include <algorithm>

namespace benchsupport {

// Seconds of one keyed open of the file with nothing holding it open (the key derived again): the best
// of a few.
inline double TimeKeyedOpen(const QString& path, const QString& password) {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        rt::db::Database::ReleaseFile(path);
        QElapsedTimer timer;
        timer.start();
        auto db = rt::db::Database::Open(path, password);
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    rt::db::Database::ReleaseFile(path);
    return best;
}

} // namespace benchsupport
