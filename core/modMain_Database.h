#pragma once

// Finding, opening and upgrading the plan database at start-up.

#include <QString>

namespace modMain {

// Registry key that holds the plan database's path in its value "DBPath".
inline constexpr char kSettingsKey[] = "SOFTWARE\\Orv Software Ltd\\Torvane\\Settings";

// Shows the database location dialog; false when the user cancelled or no dialog is available. Confirmed,
// gDatabasePath names a plan database that opened.
bool AskForLocation();

// Once per start: finds tvn.mdb (asking for its location when it is missing or cannot be opened),
// adds the columns older files lack and creates the tax-year table. Reports its own errors.
// When the user cancels the location dialog after a failed open, the program ends.
void CheckDatabase();

// Adds the accessories columns older files lack; raises on failure (CheckDatabase reports it).
void UpgradeAccessoriesTable();

// Creates tblTaxYears with the tax years 2001/02 to 2005/06 when it is missing; reports its own errors.
void CreateTaxYearsTable();

} // namespace modMain
