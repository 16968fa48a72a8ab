#pragma once

// A file written beside the one it is to replace and then put in its place in one step, safe in a folder
// that others can write to: it is written in a private folder of an unpredictable name made for it, only
// ever through its own descriptor, and renamed from there, so no name another user plants or swaps (a
// link included) is ever followed or moved into place.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <optional>

namespace rt::file {

// A file's permission bits and group.
struct Ownership {
    mode_t mode = 0600;
    gid_t group = 0;
};

class FolderOfFile;

// The permission bits and group of the plain file at path; empty when there is none (a link included).
std::optional<Ownership> OwnershipOf(const QString& path);
// The same of the file at the folder's Name(), looked at in that very folder.
std::optional<Ownership> OwnershipOf(const FolderOfFile& folder);

// Removes from folder the private folders this user's ReplacingFile for the file name left behind when its
// program was killed, with the copies they hold; one still in use, and another user's, are left alone
// (and nothing in them read). Gives how many were removed.
int RemoveLeftStages(int folder, const QString& name);

class ReplacingFile {
public:
    // Makes the private folder in the folder of destination. Raises 75 with the reason when it cannot.
    explicit ReplacingFile(const QString& destination);
    // The same in the folder already opened (kept open as long as this object), for the file at its Name:
    // every step is taken there, whatever is put at its path meanwhile.
    explicit ReplacingFile(const FolderOfFile& folder);
    // Removes what is still in the private folder, and the folder.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Writes the bytes of the file at from as the new file's content; readable by this user only until
    // Commit. Raises 75 with the reason.
    void Fill(const QString& from);
    // The same with the bytes given.
    void Write(const QByteArray& bytes);
    // The bits and group the new file has once in place. Raises 75 when the group cannot be given.
    void SetOwnership(const Ownership& ownership, bool withGroup);
    // Keeps the file destination names now (it must be a plain file) until Restore or the end; raises 75.
    void KeepReplaced();
    // Checks that the private folder still holds the very file written, then renames it onto destination.
    // Raises 75 with the reason.
    void Commit();
    // Puts the file kept by KeepReplaced back at destination; false when it could not.
    bool Restore();
    // True when device and inode are those of the file written.
    bool Wrote(quint64 device, quint64 inode) const;

private:
    void MakeStage(const QString& folder);

    QString destination_;
    QString name_;      // destination's own name in its folder
    QString stageName_; // the private folder's name
    int folderFd_ = -1; // destination's folder
    int stageFd_ = -1;  // the private folder
    int fileFd_ = -1;   // the new file
    bool kept_ = false;
};

} // namespace rt::file
