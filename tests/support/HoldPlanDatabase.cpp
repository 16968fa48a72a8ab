// Another running copy of the program, as far as the plan database can tell: opens the file given the
// way the program does, says "open" on its output, and keeps it open until its input closes.
// Usage: hold_plan_database <file> <password>

#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    try {
        auto db = rt::db::Database::Open(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        db->OpenRecordset(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        std::fputs("open\n", stdout);
        std::fflush(stdout);
        while (std::fgetc(stdin) != EOF) {
        }
    } catch (const rt::RuntimeError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Description()));
        return 1;
    }
    return 0;
}
