#pragma once

// Larkspur tells a program of the family whether a newer version of itself is already in use on its
// shared database or waits in the Updates folder beside that database.
//
// A host either links liblarkspur and creates larkspur::clsMain / larkspur::clsADOX itself, or loads
// the library with dlopen and creates objects through LarkspurCreateObject. Every member runs on the
// caller's thread; each failure ends the member and reaches the caller as an rt::RuntimeError with its
// number and description. The component shows nothing itself, and catches and logs nothing but an
// installer it may not delete (below).
//
// What a caller can rely on in a folder others may write to (a team's shared folder):
// - The database is opened as the program opens its plan database: a link at its name, or on the way to it,
//   is followed only where no one but this user or root could have put it, and only the file that rule
//   reached is opened; otherwise the check raises errPathFileAccess naming the link, before anything is
//   read or written (the version table is never made in a file someone else's link leads to).
// - An installer is counted, matched, moved or deleted only when the program itself would run it: a regular
//   file (not a link, pipe or device) of this user or root that no one else may change, in an Updates
//   folder reached through no link someone else could have put there and in which no one but this user or
//   root may rename files. Any other installer is passed over and left where it is. A member of the team
//   can put anything at the team's Updates folder, so one that fails the rule (a member's own folder, a
//   link, a file) means no update, and a warning naming it and why goes to Qt's log under the category
//   "larkspur"; nothing in it is taken or deleted, and the member goes on. The program's own Updates folder
//   failing the rule raises errPathFileAccess.
// - Only root makes a missing team's Updates folder, and only in the database's folder as the link rule
//   reached it: every other member would refuse a member's own. A missing one means no update (and nowhere
//   to move an installer to), with a warning in the log; so does a link on the way that may not be
//   followed, which the warning names.
// - An installer is moved into the team's Updates folder through the folder the rule checked, whatever is
//   put at its name meanwhile.
// - An installer to be deleted that this user may not delete (root's, in an Updates folder set up as the
//   team's is: root's, with the sticky bit; or any in a folder this user may not write) is left where it is,
//   and a warning naming it goes to Qt's log under the category "larkspur"; the member goes on.
//
// What it does to its host: it uses an SQLCipher of its own, hidden inside the library, so a host's own
// SQLite or SQLCipher (loaded before or after it) is neither used nor changed. In one process the two
// SQLites do not see each other's locks: a host that has the same file open runs the check, and releases
// the clsMain, with no transaction or statement open on it.
//
// Threads and unloading: a check keeps what it holds (the database file, open and marked in use, and its
// state) with the thread that runs it, from IsAnUpdateRequired until a clsMain is released on that thread
// (releasing one closes that thread's file) or the thread ends. Make, use and release each clsMain on one
// thread. Once every clsMain is released on the thread that made it and ran its check, that thread holds
// nothing of the library, and unloading it leaves nothing of it mapped and no thread of it running, even
// where the host unloads it as soon as its thread says it is over (Python's Thread.join and QThread::wait
// say so before the thread's own ending steps have run). A clsMain released on another thread, or never
// released, leaves its thread's data to be let go of by a destructor of the library's among that thread's
// ending steps: such a host unloads the library only once the thread has really ended (pthread_join), or
// that destructor runs after the library has gone and the host crashes.

#include "runtime/error/RuntimeError.h"

#include <QString>

#include <cstdint>
#include <functional>

#define LARKSPUR_EXPORT __attribute__((visibility("default")))

namespace larkspur {

// Error numbers of the component's own failures (database errors keep the data layer's numbers).
enum LarkspurError : int {
    errInvalidArgument = 5,
    errPermissionDenied = 70,
    errPathFileAccess = 75,
    errPathNotFound = 76,
    errNoConnection = 3709,
};

// Default interface of clsMain. The members keep their slot order; the destructor comes after them.
class LARKSPUR_EXPORT _clsMain {
public:
    virtual bool IsAnUpdateRequired(const QString& strProgramName, const QString& strDatabasePath,
                                    const QString& strDBname, const QString& strDBPassword,
                                    const QString& strVersion, int32_t lngVersion) = 0;
    virtual bool IsUpdateSubfolderFound() = 0;
    virtual bool DoesUpdateMatchVersion() = 0;
    virtual QString MatchVersionFilePath() = 0;
    virtual bool IsCopyUpdateFileFromDefaultLocationToAnotherRequired() = 0;
    virtual bool IsUpdateFoundOnLocalDrive(const QString& strProgramFileName, const QString& strExePath) = 0;
    virtual ~_clsMain() = default;
};

// Default interface of clsADOX.
class LARKSPUR_EXPORT _clsADOX {
public:
    virtual bool FindTableVersionWithinDatabase() = 0;
    virtual ~_clsADOX() = default;
};

// Where the trace boxes go while the per-user switch Orv/AutoUpdate/"Vista Test" holds any text. The sink
// is called on the checking thread and the check waits for it to return. An empty sink (the default)
// shows nothing. Process-wide; a sink must not throw.
using TraceSink = std::function<void(const QString& text)>;
LARKSPUR_EXPORT void SetTraceSink(TraceSink sink);

// Called with true when a clsMain is created and with false when one is released, so the host can show
// and restore its busy pointer. Empty by default. Process-wide; a hook must not throw.
using BusyPointerHook = std::function<void(bool busy)>;
LARKSPUR_EXPORT void SetBusyPointerHook(BusyPointerHook hook);

} // namespace larkspur

// Entry points for hosts that load the library with dlopen (look them up with dlsym by these names).
extern "C" {

// A new object of the class named by its programmatic identifier: "Larkspur.clsMain" gives a
// larkspur::_clsMain*, "Larkspur.clsADOX" a larkspur::_clsADOX*, anything else (or a failure) null.
// The caller owns the object and deletes it through that interface.
LARKSPUR_EXPORT void* LarkspurCreateObject(const char* progId);
typedef void* (*LarkspurCreateObjectFn)(const char* progId);

// The trace sink and busy-pointer hook in C form; a null function removes them.
typedef void (*LarkspurTraceFn)(void* context, const char* textUtf8);
LARKSPUR_EXPORT void LarkspurSetTraceSink(LarkspurTraceFn fn, void* context);
typedef void (*LarkspurSetTraceSinkFn)(LarkspurTraceFn fn, void* context);

typedef void (*LarkspurBusyPointerFn)(void* context, int busy);
LARKSPUR_EXPORT void LarkspurSetBusyPointerHook(LarkspurBusyPointerFn fn, void* context);
typedef void (*LarkspurSetBusyPointerHookFn)(LarkspurBusyPointerFn fn, void* context);
}
