// Build step: makes a database file from an SQL script.
//   torvane_makedb [--keyed] [--replace] [--quiet] <script.sql> <output file>
// --keyed keys the file with the plan database's default password; without it the file is plain.
// An existing output is left as it is (it may hold a user's plans) unless --replace is given; --quiet
// says nothing of it.
// The output is written beside its final name first, so a failed run never leaves a half-made file.

#include "core/PlanDatabase.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool keyed = args.removeAll(QStringLiteral("--keyed")) > 0;
    const bool replace = args.removeAll(QStringLiteral("--replace")) > 0;
    const bool quiet = args.removeAll(QStringLiteral("--quiet")) > 0;
    if (args.size() != 2) {
        std::fprintf(stderr,
                     "usage: torvane_makedb [--keyed] [--replace] [--quiet] <script.sql> <output file>\n");
        return 2;
    }
    const QString scriptPath = args[0];
    const QString outPath = args[1];
    if (!replace && QFileInfo::exists(outPath)) {
        if (!quiet)
            std::printf("torvane_makedb: %s exists and is kept\n", qPrintable(outPath));
        return 0;
    }
    QFile script(scriptPath);
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "torvane_makedb: cannot read %s\n", qPrintable(scriptPath));
        return 1;
    }
    const QString sql = QString::fromUtf8(script.readAll());
    const QString partPath = outPath + QStringLiteral(".part");
    QFile::remove(partPath);
    try {
        const QString password = keyed ? QString::fromLatin1(core::kDefaultDatabasePassword) : QString();
        auto db = rt::db::Database::Create(partPath, password);
        db->ExecuteScript(sql);
        db->Close();
        rt::db::Database::ReleaseFile(partPath);
    } catch (const rt::RuntimeError& e) {
        rt::db::Database::ReleaseFile(partPath);
        QFile::remove(partPath);
        std::fprintf(stderr, "torvane_makedb: %s: %s\n", qPrintable(scriptPath), qPrintable(e.Description()));
        return 1;
    }
    QFile::remove(outPath);
    if (!QFile::rename(partPath, outPath)) {
        std::fprintf(stderr, "torvane_makedb: cannot write %s\n", qPrintable(outPath));
        return 1;
    }
    return 0;
}
