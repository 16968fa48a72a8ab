#include "runtime/file/FolderOfFile.h"

#include "runtime/file/PlainFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt::file {

FolderOfFile::~FolderOfFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

QString FolderOfFile::Open(const QString& path) {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // One walk: the folder it stands in at the end is the folder checked, never looked up again by its path.
    const WalkedPath walk(path);
    const LinkResolution& to = walk.Resolution();
    if (!to.refusal.isEmpty())
        return to.refusal;
    // A link that leads nowhere or a folder that shuts the user out is told as the walk met it; a folder
    // gone, or a file in its place, as the folder not found.
    if (walk.Folder() < 0 && walk.Missing() != ENOTDIR)
        if (const QString why = walk.Blocked(); !why.isEmpty())
            return why;
    if (walk.Folder() < 0)
        return QStringLiteral("The folder of %1 could not be found (%2).")
            .arg(to.path, QString::fromLocal8Bit(std::strerror(walk.Missing() ? walk.Missing() : ENOENT)));
    // Readable, not only a place to start from: the folder is synced after a rename in it.
    fd_ = ::openat(walk.Folder(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return QStringLiteral("The folder of %1 could not be opened (%2).")
            .arg(to.path, QString::fromLocal8Bit(std::strerror(errno)));
    name_ = walk.Name();
    path_ = to.path;
    return QString();
}

bool FolderOfFile::Look(struct stat& st) const {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    return ::fstatat(fd_, QFile::encodeName(name_).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

QString FolderOfFile::NotPlainFile() const {
    struct stat st {};
    if (!Look(st))
        return errno == ENOENT ? QStringLiteral("%1 could not be found.").arg(path_)
                               : QStringLiteral("%1 cannot be looked at (%2).")
                                     .arg(path_, QString::fromLocal8Bit(std::strerror(errno)));
    const QString what = rt::file::NotPlainFile(st);
    return what.isEmpty() ? what : QStringLiteral("%1 is %2, not a regular file.").arg(path_, what);
}

} // namespace rt::file
