#include "runtime/file/TrustedFolder.h"

#include "runtime/file/PlainFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace rt::file {

namespace {

QString CannotRead() {
    return QStringLiteral("it cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
}

bool OwnedHere(uid_t owner) {
    return owner == ::geteuid() || owner == 0;
}

QString FolderChanged(const QString& why) {
    return why.isEmpty() ? why : QStringLiteral("its folder has changed: ") + why;
}

} // namespace

QString RenameRefusal(const struct stat& st) {
    if (!OwnedHere(st.st_uid))
        return QStringLiteral("it belongs to another user, who may rename the files in it");
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        return QStringLiteral("other users may rename the files in it, as it lets them write in it without "
                              "the sticky bit");
    return QString();
}

QString OwnFileRefusal(const struct stat& st) {
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("it is not a regular file");
    if (!OwnedHere(st.st_uid))
        return QStringLiteral("it belongs to another user");
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("other users may change it");
    return QString();
}

TrustedFolder::~TrustedFolder() {
    if (fd_ >= 0)
        ::close(fd_);
}

QString TrustedFolder::Open(const QString& path) {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    WalkedPath way(path);
    if (!way.Resolution().refusal.isEmpty()) {
        // A sentence of its own made a clause.
        QString why = way.Resolution().refusal;
        why[0] = why[0].toLower();
        return why.endsWith(QLatin1Char('.')) ? why.chopped(1) : why;
    }
    // The folder the walk stood on, never looked up by its path again.
    struct stat st {};
    if (way.Target() < 0 || ::fstat(way.Target(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        errno = way.Target() < 0 ? way.Missing() : ENOTDIR;
        return CannotRead();
    }
    const int fd = way.TakeTarget();
    fd_ = fd;
    return Refusal();
}

QString TrustedFolder::Refusal() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return CannotRead();
    return RenameRefusal(st);
}

QStringList TrustedFolder::Names() const {
    QStringList names;
    const int listing = fd_ < 0 ? -1 : ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return names;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    while (const struct dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (::fstatat(fd_, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
            continue;
        // A name that does not come back from text to the same bytes could never be found again.
        const QString name = QFile::decodeName(entry->d_name);
        if (QFile::encodeName(name) == QByteArray(entry->d_name))
            names << name;
    }
    ::closedir(dir);
    return names;
}

QString TrustedFolder::FileRefusal(const QString& name) const {
    struct stat st {};
    if (fd_ < 0 || ::fstatat(fd_, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return CannotRead();
    const QString why = OwnFileRefusal(st);
    return why.isEmpty() ? FolderChanged(Refusal()) : why;
}

QString TrustedFolder::DeleteFile(const QString& name) const {
    const QString why = FileRefusal(name);
    if (!why.isEmpty())
        return why;
    if (::unlinkat(fd_, QFile::encodeName(name).constData(), 0) != 0 && errno != ENOENT)
        return QStringLiteral("it cannot be deleted (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

TrustedFile::~TrustedFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

QString TrustedFile::Open(const QString& name) {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ =
        ::openat(folder_.Descriptor(), QFile::encodeName(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    return fd_ < 0 ? CannotRead() : QString();
}

QString TrustedFile::Refusal() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return CannotRead();
    const QString why = OwnFileRefusal(st);
    return why.isEmpty() ? FolderChanged(folder_.Refusal()) : why;
}

} // namespace rt::file
