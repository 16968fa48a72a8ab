#pragma once

// The plan database: where it lives, its password and how every part of the program opens it.

#include "runtime/db/Database.h"

#include <QString>

#include <memory>

namespace core {

// The password a new plan database is keyed with, and the setting's default.
inline constexpr char kDefaultDatabasePassword[] = "gopher";

// The plan database password: a per-user setting (application "Torvane", section "Database",
// key "Password") whose default is kDefaultDatabasePassword. Never log or show it.
QString DatabasePassword();

// The program folder's Databases/tvn.mdb.
QString DefaultDatabasePath();

// Opens the plan database at gDatabasePath with the password, shared, read-write. Every connection
// of the program goes through here; a second open of the same file reuses the open handle.
std::unique_ptr<rt::db::Database> OpenPlanDatabase();

} // namespace core
