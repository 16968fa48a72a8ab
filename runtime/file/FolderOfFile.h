#pragma once

// The folder that holds the file a path names, opened once: every later step on the file (looking at it,
// writing beside it, renaming onto it, deleting) goes through this folder, whatever someone who may write
// in a folder above it puts at its path meanwhile.

#include <QString>

#include <sys/stat.h>

namespace rt::file {

class FolderOfFile {
public:
    FolderOfFile() = default;
    ~FolderOfFile();
    FolderOfFile(const FolderOfFile&) = delete;
    FolderOfFile& operator=(const FolderOfFile&) = delete;

    // Walks path once as FollowTrustedLinks does and keeps the folder the walk ended in. Empty when opened;
    // otherwise why not, a sentence: the rule's refusal, a link that leads nowhere or a folder that shuts the
    // user out (WalkedPath::Blocked), or the folder's own error.
    QString Open(const QString& path);

    // The folder, readable (O_RDONLY | O_DIRECTORY); -1 before a successful Open.
    int Descriptor() const { return fd_; }
    // The file's own name in the folder.
    const QString& Name() const { return name_; }
    // The folder's path and the file's name, as the rule reached them: what messages name.
    const QString& Path() const { return path_; }
    // What stands at Name() in this folder now, looked at without following a link; false (errno set) when
    // nothing can be looked at there.
    bool Look(struct stat& st) const;
    // Empty when a regular file stands at Name() in this folder now; otherwise a sentence naming Path() and
    // what stands there ("... is a pipe, not a regular file."), that nothing does ("... could not be
    // found."), or why it cannot be looked at.
    QString NotPlainFile() const;

private:
    int fd_ = -1;
    QString name_;
    QString path_;
};

} // namespace rt::file
