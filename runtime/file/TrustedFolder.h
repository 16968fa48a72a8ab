#pragma once

// A folder whose files the program runs or deletes by what their names say (the update installers): it is
// reached through no link someone else could have put on the way, no one but this user or root may rename
// files in it, and each file taken from it is this user's or root's, a regular file no one else may change.

#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace rt::file {

// Why someone other than this user or root could rename files in the folder st describes (it is another
// user's, or group or others may write in it without the sticky bit); empty when no one could.
QString RenameRefusal(const struct stat& st);

// Why the file st describes is not one this user could have trusted to run or to delete: not a regular
// file, another user's (root's counts as the user's), or one group or others may change; empty otherwise.
QString OwnFileRefusal(const struct stat& st);

// A folder opened once: every file is looked for, opened and deleted in the folder that passed the check,
// whatever happens to its name meanwhile.
class TrustedFolder {
public:
    TrustedFolder() = default;
    ~TrustedFolder();
    TrustedFolder(const TrustedFolder&) = delete;
    TrustedFolder& operator=(const TrustedFolder&) = delete;

    // Opens the folder at path, following a link on the way only where FollowTrustedLinks may. Empty when
    // opened and RenameRefusal finds nothing; otherwise why not ("it cannot be read (No such file or
    // directory)", "the link ... belongs to another user", ...), a clause to follow "the folder ... was
    // refused: ".
    QString Open(const QString& path);
    // RenameRefusal of the open folder as it is now; also why nothing is open.
    QString Refusal() const;
    int Descriptor() const { return fd_; }
    // The names in the folder of everything but folders (links, pipes and devices included, to be named
    // when refused), in no particular order.
    QStringList Names() const;
    // Why the file at name in the folder, looked at without following a link, may not be taken
    // (OwnFileRefusal, or "it cannot be read (...)"), or why the folder may no longer be trusted ("its
    // folder has changed: ..."); empty when it may.
    QString FileRefusal(const QString& name) const;
    // Deletes the file at name in the folder when FileRefusal finds nothing; otherwise returns why not and
    // leaves it. An error of the deletion itself is returned as "it cannot be deleted (...)".
    QString DeleteFile(const QString& name) const;

private:
    int fd_ = -1;
};

// A file in a TrustedFolder opened once without following a link at its name (O_PATH: a pipe or a device
// there is looked at, never opened for reading): what is checked and then run is this file.
class TrustedFile {
public:
    explicit TrustedFile(const TrustedFolder& folder) : folder_(folder) {}
    ~TrustedFile();
    TrustedFile(const TrustedFile&) = delete;
    TrustedFile& operator=(const TrustedFile&) = delete;

    // Empty when opened, or why it cannot be.
    QString Open(const QString& name);
    // OwnFileRefusal of the open file as it is now, or the folder's refusal as it is now ("its folder has
    // changed: ..."); empty when it may be run.
    QString Refusal() const;
    int Descriptor() const { return fd_; }

private:
    const TrustedFolder& folder_;
    int fd_ = -1;
};

} // namespace rt::file
