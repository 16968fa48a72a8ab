#include "runtime/file/PlainFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt::file {

namespace {

// As the kernel allows (MAXSYMLINKS).
constexpr int kMostLinks = 40;

bool OwnerTrusted(uid_t owner) {
    return owner == ::geteuid() || owner == 0;
}

// Why the folder at path could be changed by someone other than this user or root; empty when it cannot.
QString FolderDistrust(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("the folder %1 cannot be looked at").arg(path);
    if (!OwnerTrusted(st.st_uid))
        return QStringLiteral("the folder %1 belongs to another user").arg(path);
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        return QStringLiteral("other users may write in the folder %1").arg(path);
    return QString();
}

// The same for folder and every folder above it; folder holds no link.
QString FolderChainDistrust(const QString& folder) {
    QString path = folder;
    for (;;) {
        const QString why = FolderDistrust(path.isEmpty() ? QStringLiteral("/") : path);
        if (!why.isEmpty() || path.isEmpty())
            return why;
        path.truncate(path.lastIndexOf(QLatin1Char('/')));
    }
}

QStringList NamesOf(const QString& path) {
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

int OpenPlainFile(const QString& path, int flags, mode_t mode) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

QString NotPlainFile(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return QString();
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("a link");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a pipe");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

LinkResolution FollowTrustedLinks(const QString& path) {
    if (path.isEmpty())
        return {};
    QStringList todo = NamesOf(QFileInfo(path).absoluteFilePath());
    QString done;        // the path followed so far, without links; empty for the root
    struct stat last {}; // what stands at done
    if (::lstat("/", &last) != 0)
        return {QString(), QStringLiteral("The root folder cannot be looked at.")};
    int links = 0;
    while (!todo.isEmpty()) {
        const QString name = todo.takeFirst();
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            done.truncate(std::max<qsizetype>(0, done.lastIndexOf(QLatin1Char('/'))));
            ::lstat(done.isEmpty() ? "/" : QFile::encodeName(done).constData(), &last);
            continue;
        }
        const QString next = done + QLatin1Char('/') + name;
        const QByteArray nextName = QFile::encodeName(next);
        struct stat st {};
        if (::lstat(nextName.constData(), &st) != 0) {
            // Nothing more to follow where nothing can be looked at: the rest is taken as written.
            return {QDir::cleanPath(next + QLatin1Char('/') + todo.join(QLatin1Char('/'))), QString()};
        }
        if (!S_ISLNK(st.st_mode)) {
            done = next;
            last = st;
            continue;
        }
        if (++links > kMostLinks)
            return {QString(), QStringLiteral("Too many links lead on from %1.").arg(path)};
        if (!OwnerTrusted(st.st_uid))
            return {QString(), QStringLiteral("The link %1 belongs to another user.").arg(next)};
        const QString distrust = FolderChainDistrust(done);
        if (!distrust.isEmpty())
            return {QString(),
                    QStringLiteral("The link %1 could be changed by other users: %2.").arg(next, distrust)};
        QByteArray target(st.st_size > 0 ? st.st_size + 1 : 4096, '\0');
        const ssize_t length = ::readlink(nextName.constData(), target.data(), size_t(target.size()));
        if (length < 0 || length >= target.size())
            return {QString(), QStringLiteral("The link %1 cannot be read.").arg(next)};
        target.truncate(length);
        const QString to = QFile::decodeName(target);
        todo = NamesOf(to) + todo;
        if (to.startsWith(QLatin1Char('/'))) {
            done.clear();
            ::lstat("/", &last);
        }
    }
    return {done.isEmpty() ? QStringLiteral("/") : done, QString(), true, quint64(last.st_dev),
            quint64(last.st_ino)};
}

} // namespace rt::file
