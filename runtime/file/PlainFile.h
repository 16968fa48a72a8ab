#pragma once

// Looking at and opening a file in a folder others may write to, where any name may have been replaced by
// a link, a named pipe or a device: nothing here follows a link at the last name or waits on a file.

#include <QString>

#include <cerrno>
#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

namespace rt::file {

// Opens the regular file at path with flags (O_RDONLY, ...), never following a link at its last name and
// never waiting (a pipe would hold open() until someone wrote to it); a file made by O_CREAT gets mode. -1
// with errno set when it cannot be opened or is not a regular file (then errno is EINVAL).
int OpenPlainFile(const QString& path, int flags, mode_t mode = 0600);

// Writes all of size bytes to the descriptor to, and copies everything from one descriptor to another, going
// on after an interrupted call; the error number, or 0.
int WriteAll(int to, const char* bytes, size_t size);
int CopyAll(int from, int to);

// What stands at path when it is not a regular file ("a link", "a pipe", "a device", ...), looked at
// without following a link; empty for a regular file or nothing at all.
QString NotPlainFile(const QString& path);
// The same of what st describes (looked at by lstat or fstatat without following a link).
QString NotPlainFile(const struct stat& st);

// What a box says of a folder gone from the way to a file: until it is made again, whoever may write in the
// folder above it may make or move a folder of theirs to its name.
QString MakeMissingFolderAgain(const QString& missing);

// Where path leads, when every link on the way may be followed: each link must belong to this user or
// root and sit in a folder that, like every folder above it, can be changed by no one but this user or
// root (a folder others may write to counts only with its sticky bit). Otherwise refusal names the first
// link that may not be followed and why.
struct LinkResolution {
    QString path;    // path with every link followed; empty when refused
    QString refusal; // empty when followed
    // What stood at the end of the way as it was looked at (device and inode), when anything did: whoever
    // opens path afterwards confirms that the file opened is this one.
    bool found = false;
    quint64 device = 0;
    quint64 inode = 0;
};
LinkResolution FollowTrustedLinks(const QString& path);

// The way to a path walked once as FollowTrustedLinks walks it, each folder opened (O_PATH) from the one
// before it, never looked up by its name again: whatever is moved, renamed or linked on the way afterwards,
// Folder() is the folder that was checked, and a name opened in it with openat() is the name checked.
class WalkedPath {
public:
    explicit WalkedPath(const QString& path);
    ~WalkedPath();
    WalkedPath(const WalkedPath&) = delete;
    WalkedPath& operator=(const WalkedPath&) = delete;

    // What FollowTrustedLinks tells of the same walk.
    const LinkResolution& Resolution() const { return to_; }
    // The folder the last name is in, as it was checked; -1 when refused or when a folder on the way was
    // not there (then nothing is to be looked for by the path again: it is not found).
    int Folder() const { return folder_; }
    // The last name, in Folder(), with no link at it (a link there was followed).
    const QString& Name() const { return name_; }
    // What stood at the last name as it was looked at (O_PATH, no link followed), or -1 when nothing did;
    // given up to the caller by Take().
    int Target() const { return target_; }
    int TakeTarget();
    // Why the walk found nothing (ENOENT, EACCES, ENOTDIR, ...); 0 when it found something or was refused.
    // Only a last name missing (ENOENT) leaves Folder() to look in; a folder that does not let this user in
    // may hold the file all the same.
    int Missing() const { return missing_; }
    // The folder on the way that was not there (or was a file), with no link in its path; empty when every
    // folder on the way was found.
    const QString& MissingFolder() const { return missingFolder_; }
    // Whether the walk stopped at a folder gone, as against one that shuts this user out or a link that leads
    // nowhere.
    bool FolderGone() const { return missing_ == ENOENT && deadLink_.isEmpty(); }
    // Why nothing could be looked at where the walk stopped, a sentence a box can show: a folder missing
    // (the first one gone, with no link in its path), one on the way that does not let this user in (with
    // who can change that), a link that leads nowhere (with where it points), or what else the system said;
    // empty when the walk was refused or found what the path names.
    QString NotReached() const;
    // NotReached() where the walk stopped short of a name for any reason but its being gone (a link that
    // leads nowhere, a folder that does not let this user in, a file where a folder should be); empty where
    // only the last name, or a folder on the way, is not there.
    QString Blocked() const { return FolderGone() ? QString() : NotReached(); }
    // Where the walk stood on a folder that does not let this user in, the sentence NotReached() tells of a
    // folder on the way, naming that folder alone; empty when she may go in, when the walk stood on no
    // folder, or once the target is taken.
    QString ShutOut() const;

private:
    LinkResolution to_;
    int folder_ = -1;
    int target_ = -1;
    int missing_ = 0;
    QString name_;
    QString missingFolder_;
    QString stoppedAt_; // the name nothing could be looked at, with no link in its path
    QString deadLink_;  // the link whose target held that name, and where it points
    QString deadLinkTarget_;
    QString closedFolder_; // the folder that did not let this user in, its owner, group and mode
    uid_t closedOwner_ = 0;
    gid_t closedGroup_ = 0;
    mode_t closedMode_ = 0;
};

} // namespace rt::file
