#pragma once

// The program's start and the check for a newer update installer.

namespace modMain {

// Registry key (local machine) that holds the installed revision in its value "Revision".
inline constexpr char kRevisionKey[] = "Software\\Orv Software\\Torvane";

// Start-up: the regional check, the database folder checks, the database check, the update agent, the
// splash window and the update installer check; sets gStartupComplete last. Reports its own errors.
// When it returns with no window open, the program ends.
void Main();

// Offers a newer update installer from the "Updates" folder beside the plan database; when there is one
// the program ends (through the main window's close when it is open). Errors reach the caller.
void CheckForUpgrade();

} // namespace modMain
