#pragma once

// The update folder: the latest installer of the calling program, the installer that matches the newer
// version (with the clean-up of the others) and the move of a local installer into the shared folder.
// Exported for the component's test host.

#include "updatecheck/Larkspur.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace larkspur::modFunctions {

// Any file whose extension is "exe" in any letter case.
LARKSPUR_EXPORT bool IsInstaller(const QString& fileName);

// The number of an installer named <name>_UPDATE_<number>.exe (marker letter case significant), the
// number in decimal digits alone. Empty for a name of any other form (a sign, blank, point, exponent or
// thousands separator included) or a number beyond 32 bits.
LARKSPUR_EXPORT std::optional<int32_t> InstallerNumber(const QString& fileName);

// An installer of this program: named <programName>_UPDATE_<number>.exe exactly (letter case significant
// but for the extension's). Empty for a blank program name.
LARKSPUR_EXPORT std::optional<int32_t> OwnInstallerNumber(const QString& fileName,
                                                          const QString& programName);

// The highest installer number of modMain's program in the folder, counting only installers the program
// would run (see Larkspur.h); 0 when none is above 0, and 0 with a warning in the log when the folder fails
// the rule. A missing folder raises errPathNotFound.
LARKSPUR_EXPORT int32_t fsoLatestversionWithinUpdatesFolder(const QString& folder);
// The same for the decision: 0 when the folder is missing.
int32_t LatestInSharedFolder(const QString& folder);

// Makes the team's update folder where it is missing and the caller is root (see modMain::CallerIsRoot),
// in the database's folder as the link rule reached it; true when anything stands at its name afterwards.
// Otherwise false, with unusable set to the warning to log: the folder is missing, or a link on the way
// (or at its name) may not be followed, which it names.
bool MakeSharedFolder(const QString& folder, QString* unusable);

// True when the update folder exists and passes the rule (see Larkspur.h); then looks there for the
// installer numbered MatchVersion. A folder refused is logged and answers false.
LARKSPUR_EXPORT bool FindUpdateSubfolder();

// Records this program's installer numbered MatchVersion and deletes this program's installers numbered
// below it; only installers the program would run are recorded or deleted (see Larkspur.h). Newer ones,
// other programs' installers and files that fail the rule are never touched; a folder that fails it gives
// no match and is logged. An older one this user may not delete is left and logged (see Larkspur.h).
LARKSPUR_EXPORT void FindMatchingUpdateFile(const QString& folder);

// Moves <ExePath>/Updates/<ProgramFileName>_UPDATE_<VersionNumber>.exe into the shared update folder,
// which is made when missing only where the caller is root (see modMain::CallerIsRoot). True when that
// installer was there and has been moved; false, touching nothing, when it is missing, is not one the
// program would run (see Larkspur.h), or already is the shared folder's file (the two folders are one, or
// linked); false too, logged, when the shared folder is missing or fails the rule. The program's own
// folder failing the rule raises errPathFileAccess. A ProgramFileName holding a path separator is refused
// (errInvalidArgument) before anything is touched. A local installer this user may not delete is copied,
// left and logged (see Larkspur.h).
LARKSPUR_EXPORT bool CopyLocalUpdateToSharedFolder();

} // namespace larkspur::modFunctions
