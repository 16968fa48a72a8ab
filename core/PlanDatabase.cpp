#include "core/PlanDatabase.h"

#include "core/DatabaseLocationPort.h"
#include "core/Globals.h"
#include "runtime/app/AppInfo.h"
#include "runtime/settings/Settings.h"

namespace core {

namespace {
DatabaseLocationPort* gLocationPort = nullptr;
}

QString DatabasePassword() {
    return rt::settings::GetSetting(QStringLiteral("Torvane"), QStringLiteral("Database"),
                                    QStringLiteral("Password"),
                                    QString::fromLatin1(kDefaultDatabasePassword));
}

QString DefaultDatabasePath() {
    return rt::AppPath() + QStringLiteral("/Databases/tvn.mdb");
}

std::unique_ptr<rt::db::Database> OpenPlanDatabase() {
    return rt::db::Database::Open(gDatabasePath, DatabasePassword());
}

void SetDatabaseLocationPort(DatabaseLocationPort* port) {
    gLocationPort = port;
}

DatabaseLocationPort* DatabaseLocation() {
    return gLocationPort;
}

} // namespace core
