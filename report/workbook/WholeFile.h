#pragma once

// Reading a file the workbook takes in whole (a template, a picture), bounded: a device, a pipe or a folder
// named as one would be read without end, and a huge file would fill the memory.

#include <QByteArray>
#include <QString>

#include <optional>

namespace wb {

// Files larger than this are refused.
constexpr qint64 kMaxWholeFileBytes = 32LL * 1024 * 1024;

struct WholeFile {
    std::optional<QByteArray> data;
    QString fault; // why there is no data, in words ("it is a device, a pipe or a folder, not a file")
    bool missing = false;
    bool unreadable = false; // it could not be opened (fault is the system's reason)
};

WholeFile ReadWholeFile(const QString& path);

} // namespace wb
