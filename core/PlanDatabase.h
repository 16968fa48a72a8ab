#pragma once

// The plan database: where it lives, its password and how every part of the program opens it.

#include "runtime/db/Database.h"

#include <QString>

#include <memory>

namespace rt {
class RuntimeError;
}

namespace core {

// The password a new plan database is keyed with, and the setting's default.
inline constexpr char kDefaultDatabasePassword[] = "gopher";

// The plan database password: a per-user setting (application "Torvane", section "Database",
// key "Password") whose default is kDefaultDatabasePassword. Never log or show it.
QString DatabasePassword();

// The program folder's Databases/tvn.mdb.
QString DefaultDatabasePath();

// The folder a database path names, with its trailing separator: everything up to the path's last "/",
// whatever the file is called (a path naming a folder gives the folder that holds it). Empty for a bare
// file name. The vehicle data and the Updates folder are looked for there.
QString DatabaseFolderOf(const QString& path);

// Opens the plan database at gDatabasePath with the password, shared, read-write. Every connection
// of the program goes through here; a second open of the same file reuses the open handle. A link at
// the path, or on the way to it, is followed only where no one but this user or root could have put it
// (never in a folder others may write to without the sticky bit): otherwise raises 75 naming the link.
std::unique_ptr<rt::db::Database> OpenPlanDatabase();

// The longest name (in bytes) a plan database may have: SQLite's journal beside it adds "-journal", and a
// folder takes no name longer than 255 bytes.
inline constexpr int kLongestDatabaseName = 255 - 8;

// A plan database file that fails SQLite's quick check.
inline constexpr int errCorruptDatabase = 3078;

// Opens the plan database at path with the password and runs SQLite's quick check on it before
// anything is written. A damaged file raises errCorruptDatabase ("This is either an incorrect
// database or the database file is corrupt") with its handle closed; a sound one holding none of the plan
// database's tables raises rt::db::errDbUnrecognizedFormat, as a file that is no database does; a file
// that will not open raises as OpenPlanDatabase does (a link refused included). A file whose name is longer
// than kLongestDatabaseName raises 75 saying so. The start-up check and the location dialog both use it.
std::unique_ptr<rt::db::Database> OpenCheckedPlanDatabase(const QString& path);

// The box of a file that failed the check: "Error - 3078  This is either an incorrect database or
// the database file is corrupt", critical icon, title "Warning".
void ShowCorruptDatabase(const rt::RuntimeError& error);

// The box of a plan database at path that did not open or failed the check, saying which: damaged (as
// ShowCorruptDatabase), not opening with the key of the setting that holds it, not a database at all,
// refused with 75 (a link it may not follow, a journal name taken: the error's own text), or otherwise
// not accessible.
void ShowPlanDatabaseRefused(const rt::RuntimeError& error, const QString& path);

// True when the plan database open in db lacks one of the tables every plan database has held from the
// first release (a keyed file of another program, a table dropped): it is no plan database to work in.
// Raises as db does.
bool LacksAPlanTable(rt::db::Database& db);

// The box of the plan database refused after it opened, by a fix or a step that reads it: a refusal by the
// link rule (75) in its own text, titled "Error - 75"; a file damaged, keyed otherwise, locked or no plan
// database as ShowPlanDatabaseRefused tells it; any other error as "The plan database\n<path>\ncould not
// be used: <description>", titled "Error - <number>".
void ShowPlanDatabaseUnusable(const rt::RuntimeError& error, const QString& path);

} // namespace core
