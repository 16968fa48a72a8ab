/*
 * Reads a file into memory in one piece after checking, in turn, that the path exists, names a
 * plain file, opens, is not sequential once open and fits kMaxWholeFileBytes. Each refusal returns
 * a WholeFile with no data and a fault saying why; only a missing path or a failed open also sets
 * a flag.
 */
#include "report/workbook/WholeFile.h"

#include <QFile>
#include <QFileInfo>

namespace wb {

WholeFile ReadWholeFile(const QString& path) {
    WholeFile out;
    const QFileInfo info(path);
    if (!info.exists()) {
        out.missing = true;
        out.fault = QStringLiteral("the file does not exist");
        return out;
    }
    if (!info.isFile()) {
        out.fault = QStringLiteral("it is a device, a pipe or a folder, not a file");
        return out;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.unreadable = true;
        out.fault = f.errorString();
        return out;
    }
    // Asked again of the open file: the name may have been pointed elsewhere since.
    if (f.isSequential()) {
        out.fault = QStringLiteral("it is a device, a pipe or a folder, not a file");
        return out;
    }
    const QString tooLarge =
        QStringLiteral("it is larger than %1 MB").arg(kMaxWholeFileBytes / (1024 * 1024));
    if (f.size() > kMaxWholeFileBytes) {
        out.fault = tooLarge;
        return out;
    }
    // Reads one byte past the limit, so a file that grew after the size check is still caught.
    QByteArray data = f.read(kMaxWholeFileBytes + 1);
    if (data.size() > kMaxWholeFileBytes) {
        out.fault = tooLarge;
        return out;
    }
    if (f.error() != QFileDevice::NoError) {
        out.fault = f.errorString();
        return out;
    }
    out.data = std::move(data);
    return out;
}

} // namespace wb
