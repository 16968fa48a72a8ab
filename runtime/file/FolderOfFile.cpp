#include "runtime/file/FolderOfFile.h"

#include "runtime/file/PlainFile.h"

#include <QFile>
#include <QStringList>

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
    replaced_ = false;
    const LinkResolution to = FollowTrustedLinks(path);
    if (!to.refusal.isEmpty())
        return to.refusal;
    QStringList names = to.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (names.isEmpty())
        return QStringLiteral("No file is named by '%1'.").arg(path);
    name_ = names.takeLast();
    path_ = to.path;

    // Name by name from the root, each folder opened in the one before and never through a link: the rule
    // saw no link on this way, so a link found on it now was put there since.
    int fd = ::open("/", (names.isEmpty() ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC);
    QString done;
    for (qsizetype i = 0; fd >= 0 && i < names.size(); ++i) {
        done += QLatin1Char('/') + names[i];
        const int flags = (i + 1 == names.size() ? O_RDONLY : O_PATH) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        const int next = ::openat(fd, QFile::encodeName(names[i]).constData(), flags);
        const int error = errno;
        ::close(fd);
        fd = next;
        if (fd >= 0)
            continue;
        if (error == ELOOP || error == ENOTDIR) {
            replaced_ = true;
            return QStringLiteral(
                       "The folder %1 was replaced while it was being opened: someone who may write "
                       "in the folder above it put a link or another file at its name.")
                .arg(done);
        }
        return QStringLiteral("The folder %1 could not be opened (%2).")
            .arg(done, QString::fromLocal8Bit(std::strerror(error)));
    }
    if (fd < 0)
        return QStringLiteral("The root folder could not be opened (%1).")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));

    struct stat st {};
    const bool there = ::fstatat(fd, QFile::encodeName(name_).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    const bool same =
        to.found ? there && quint64(st.st_dev) == to.device && quint64(st.st_ino) == to.inode : !there;
    if (!same) {
        ::close(fd);
        replaced_ = true;
        return QStringLiteral(
                   "%1 was replaced while it was being opened: someone who may write in a folder on "
                   "the way to it put another file or folder there.")
            .arg(to.path);
    }
    fd_ = fd;
    return QString();
}

QString FolderOfFile::Within() const {
    return QStringLiteral("/proc/self/fd/%1/%2").arg(fd_).arg(name_);
}

} // namespace rt::file
