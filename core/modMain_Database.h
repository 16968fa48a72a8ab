#pragma once

// Finding, opening and upgrading the plan database at start-up.

#include <QString>

#include <functional>

namespace rt::db {
class Database;
}

namespace modMain {

// Registry key that holds the plan database's path in its value "DBPath".
inline constexpr char kSettingsKey[] = "SOFTWARE\\Orv Software Ltd\\Torvane\\Settings";

// Shows the database location dialog; false when the user cancelled or no dialog is available. Confirmed,
// gDatabasePath names a plan database that opened.
bool AskForLocation();

// Keeps gDatabasePath as the plan database's location in the user's settings. Where the settings refuse it, a
// box says why and that the location holds only until the program closes; false then.
bool KeepDatabasePath();

// Once per start: finds tvn.mdb (asking for its location when it is missing or cannot be opened),
// adds the columns older files lack and creates the tax-year table. Reports its own errors.
// When the user cancels the location dialog after a failed open, the program ends. The upgrades are
// written into the file checked, through its handle; a write it refuses (75: the file was moved from its
// name, a link put there) is told as a failed open is, once, and asks for the location the same way.
// False only when it ended the program.
bool CheckDatabase();

// Adds the accessories columns older files lack to the plan database open in plan; raises on failure
// (CheckDatabase reports it).
void UpgradeAccessoriesTable(rt::db::Database& plan);

// Creates tblTaxYears with the tax years 2001/02 to 2005/06 in plan when it is missing; reports its own
// errors but a refusal of the file (75, the file moved from its name), which it raises.
void CreateTaxYearsTable(rt::db::Database& plan);

// Tests only: runs action once CheckDatabase has opened and checked the file, before it upgrades it (what
// another user may do meanwhile); an empty action runs nothing.
void SetAfterTheCheckForTests(std::function<void()> action);

} // namespace modMain
