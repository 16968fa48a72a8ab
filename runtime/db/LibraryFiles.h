#pragma once

// How the SQLite library reaches files: its system calls are replaced once, so that it follows no link at a
// file's name, waits on no pipe, and reaches a database in a folder the layer opened and checked (a held
// folder) through that folder's descriptor, never by a path. Private to runtime/db.

#include "runtime/db/DbTypes.h"

#include <QString>

#include <sqlite3.h>
#include <sys/types.h>

#include <span>

namespace rt::db {

// Replaces the library's system calls, once, before its first open. False where no call given a path is
// replaced, each left as it was: the library lets not all of them be replaced (then no name reaches a held
// folder, and a file is opened by its path), or it makes a call the layer does not know (see LibraryRefusal).
bool GuardLibraryOpens();
// Why file may not be opened, as no file may with this library; empty where it may. A call the layer does
// not know may be given a path, and so reach a file by a path that was never checked.
QString LibraryRefusal(const QString& file);

// The first of a VFS's system calls the layer does not know, or empty when it knows them all.
QByteArray UnknownLibraryCall(sqlite3_vfs* vfs);

// One of a VFS's system calls to replace, and where the call it had is kept (before it is replaced, so that
// mine may pass a name on to it at once).
struct Replacement {
    const char* name;
    sqlite3_syscall_ptr mine;
    sqlite3_syscall_ptr* kept;
};
// Replaces all the calls, or none: where one cannot be replaced, those already replaced are put back.
bool ReplaceAll(sqlite3_vfs* vfs, std::span<Replacement> calls);

// A folder handed to the library under a name of its own (NameOf) that no path on the system leads to: each
// system call the library makes with such a name is made in this folder with the *at() call on its
// descriptor, for as long as this object lives; afterwards the name leads nowhere, never to another folder.
class HeldFolder {
public:
    // Keeps a descriptor of its own of folder (which the caller keeps); Descriptor() is -1 when none
    // could be had.
    explicit HeldFolder(int folder);
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    int Descriptor() const { return fd_; }
    FileId Identity() const { return identity_; }
    // The name the library reaches name in this folder by.
    QByteArray NameOf(const QString& name) const;

private:
    int fd_ = -1;
    quint64 number_ = 0;
    FileId identity_;
};

// What the library did on this thread while it opened a database, watched through its system calls: the
// regular files it looked at by descriptor (the one it opened, or one it kept from an earlier open of the
// same file), and whether an open met a link or something other than a file at a name.
struct OpenWatch {
    bool on = false;
    bool seen = false;
    bool mixed = false;
    bool refused = false;
    FileId id;
};
// Starts watching; Stop ends it and returns what was seen.
void StartWatch();
OpenWatch StopWatch();
// True when the library's looks at files by descriptor can be watched.
bool WatchesFiles();

} // namespace rt::db
