#include "runtime/file/PlainFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace rt::file {

namespace {

// As the kernel allows (MAXSYMLINKS).
constexpr int kMostLinks = 40;

bool OwnerTrusted(uid_t owner) {
    return owner == ::geteuid() || owner == 0;
}

// A folder the walk went through: its path with no link, and its descriptor, opened from the one above it.
struct Passed {
    QString path; // empty for the root
    int fd = -1;
    mode_t mode = 0; // as it was opened
    uid_t owner = 0;
    gid_t group = 0;
};

// Why the folder fd (at path) could be changed by someone other than this user or root; empty when it
// cannot.
QString FolderDistrust(int fd, const QString& path) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return QStringLiteral("the folder %1 cannot be looked at").arg(path);
    if (!OwnerTrusted(st.st_uid))
        return QStringLiteral("the folder %1 belongs to another user").arg(path);
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        return QStringLiteral("other users may write in the folder %1").arg(path);
    return QString();
}

// The same for the folder the walk stands in and every folder above it.
QString FolderChainDistrust(const std::vector<Passed>& chain) {
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const QString why = FolderDistrust(it->fd, it->path.isEmpty() ? QStringLiteral("/") : it->path);
        if (!why.isEmpty())
            return why;
    }
    return QString();
}

void CloseFrom(std::vector<Passed>& chain, size_t first) {
    for (size_t i = first; i < chain.size(); ++i) {
        if (chain[i].fd >= 0)
            ::close(chain[i].fd);
    }
    chain.resize(std::min(first, chain.size()));
}

// The owner's login name, or their number when the system has no name for it.
QString OwnerName(uid_t owner) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(owner, &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("user %1").arg(owner);
}

// The group's name, or its number when the system has no name for it.
QString GroupName(gid_t group) {
    struct group entry {};
    struct group* found = nullptr;
    char buffer[16384];
    if (::getgrgid_r(group, &entry, buffer, sizeof buffer, &found) == 0 && found && found->gr_name)
        return QString::fromLocal8Bit(found->gr_name);
    return QStringLiteral("group %1").arg(group);
}

// Whether this user is a member of the group, by its own group or a supplementary one.
bool InGroup(gid_t group) {
    if (group == ::getegid())
        return true;
    std::vector<gid_t> groups(size_t(std::max(::getgroups(0, nullptr), 0)));
    if (!groups.empty())
        groups.resize(size_t(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// Why a folder on the way to the folder that holds what was walked to could be swapped by others: in a
// folder they may write without the sticky bit, they may rename what others own, so a folder of theirs (or
// root's, which they may move too) could stand where one of the user's should; in one with the sticky bit,
// its owner still may. own is the number of folders passed that are the end's own (the target and the
// folder holding it), which the team may share. A mend stops only what comes after it, so the user is sent
// to look at what may already have been put there.
QString WayDistrust(const std::vector<Passed>& chain, size_t own, const QString& end) {
    for (size_t i = 0; i + own < chain.size(); ++i) {
        if (!(chain[i].mode & (S_IWGRP | S_IWOTH)))
            continue;
        const QString folder = chain[i].path.isEmpty() ? QStringLiteral("/") : chain[i].path;
        const QString check = QStringLiteral(
            "; then check that the folders below it are as you left them, as one put there before stays.");
        if (!(chain[i].mode & S_ISVTX))
            return QStringLiteral("Other users may write in the folder %1 on the way to %2 (it has no sticky "
                                  "bit), so they could have put a folder of theirs, or one they may move, in "
                                  "place of one on the way. The owner of %1 can stop that by running chmod "
                                  "+t %1")
                       .arg(folder, end) +
                   check;
        if (!OwnerTrusted(chain[i].owner))
            return QStringLiteral(
                       "The folder %1 on the way to %2 belongs to %3, who may rename the folders in "
                       "it even with its sticky bit, so they could have put a folder of theirs, or "
                       "one they may move, in place of one on the way. Root can stop that by "
                       "running chown root %1")
                       .arg(folder, end, OwnerName(chain[i].owner)) +
                   check;
    }
    return QString();
}

// Who can let this user into a folder that shuts her out: whoever may change its permissions, or, where its
// group's members may go in, that group.
QString WhoMayLetIn(uid_t owner, gid_t group, mode_t mode) {
    const QString name = OwnerName(owner);
    return (mode & S_IXGRP) && !InGroup(group)
               ? QStringLiteral("Its owner, %1, can change that, or you can be made a member of its group, "
                                "%2, whose members may go in.")
                     .arg(name, GroupName(group))
               : QStringLiteral("Its owner, %1, can change that.").arg(name);
}

QStringList NamesOf(const QString& path) {
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

// Writes all of the bytes; the error number, or 0.
int WriteAll(int to, const char* bytes, size_t size) {
    for (size_t done = 0; done < size;) {
        const ssize_t w = ::write(to, bytes + done, size - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += size_t(w);
    }
    return 0;
}

// Copies everything from one descriptor to another; the error number, or 0.
int CopyAll(int from, int to) {
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0)
            return 0;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (const int error = WriteAll(to, buffer, size_t(n)); error != 0)
            return error;
    }
}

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

QString MakeMissingFolderAgain(const QString& missing) {
    QString folder = missing;
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return QStringLiteral(
               "Make it again at once: until then anyone who may write in %1 may make a folder at its "
               "name, or move one there.")
        .arg(QFileInfo(folder).path());
}

QString NotPlainFile(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return NotPlainFile(st);
}

QString NotPlainFile(const struct stat& st) {
    if (S_ISREG(st.st_mode))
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
    return WalkedPath(path).Resolution();
}

WalkedPath::WalkedPath(const QString& path) {
    if (path.isEmpty())
        return;
    QStringList todo = NamesOf(QFileInfo(path).absoluteFilePath());
    std::vector<Passed> chain; // the root, then each folder down to the one the walk stands in
    const int root = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root < 0) {
        to_.refusal = QStringLiteral("The root folder cannot be looked at.");
        return;
    }
    struct stat rootSt {};
    ::fstat(root, &rootSt);
    chain.push_back({QString(), root, rootSt.st_mode, rootSt.st_uid, rootSt.st_gid});
    // For each name still to walk, the link whose target it came from (an index in followed), or -1.
    QList<int> from(todo.size(), -1);
    std::vector<std::pair<QString, QString>> followed; // each link followed and where it points
    int links = 0;
    bool ended = false;
    while (!todo.isEmpty() && to_.refusal.isEmpty()) {
        const QString name = todo.takeFirst();
        const int cameFrom = from.takeFirst();
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            CloseFrom(chain, std::max<size_t>(1, chain.size() - 1));
            continue;
        }
        const QString next = chain.back().path + QLatin1Char('/') + name;
        const int fd =
            ::openat(chain.back().fd, QFile::encodeName(name).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        const bool seen = fd >= 0 && ::fstat(fd, &st) == 0;
        // A file where a folder on the way should be is a folder not there, as the kernel would tell it.
        const bool fileOnTheWay = seen && !S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode) && !todo.isEmpty();
        if (!seen || fileOnTheWay) {
            missing_ = fileOnTheWay ? ENOTDIR : errno;
            if (fd >= 0)
                ::close(fd);
            if (!todo.isEmpty() && (missing_ == ENOENT || missing_ == ENOTDIR))
                missingFolder_ = next;
            stoppedAt_ = next;
            if (missing_ == ENOENT && cameFrom >= 0)
                std::tie(deadLink_, deadLinkTarget_) = followed[size_t(cameFrom)];
            if (missing_ == EACCES) {
                const Passed& closed = chain.back();
                closedFolder_ = closed.path.isEmpty() ? QStringLiteral("/") : closed.path;
                closedOwner_ = closed.owner;
                closedGroup_ = closed.group;
                closedMode_ = closed.mode;
            }
            // Nothing more to follow where nothing can be looked at: the rest is taken as written, and only
            // a missing last name leaves a folder to look in; a folder that refuses to be looked in may
            // hold the file, so that is no "nothing there yet".
            to_.path = QDir::cleanPath(next + QLatin1Char('/') + todo.join(QLatin1Char('/')));
            if (todo.isEmpty() && missing_ == ENOENT) {
                // Nothing at the last name yet: what is made there goes in the folder it would hold.
                if (const QString why = WayDistrust(chain, 1, next); !why.isEmpty()) {
                    to_.path.clear();
                    to_.refusal = why;
                } else {
                    folder_ = std::exchange(chain.back().fd, -1);
                    name_ = name;
                }
            }
            ended = true;
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            // Another user's folder where others could have put it in place of the one meant is what a
            // link there would be.
            if (S_ISDIR(st.st_mode) && !OwnerTrusted(st.st_uid)) {
                if (const QString distrust = FolderChainDistrust(chain); !distrust.isEmpty()) {
                    ::close(fd);
                    to_.refusal = QStringLiteral("The folder %1 belongs to another user, and could have been "
                                                 "put there by other users: %2.")
                                      .arg(next, distrust);
                    break;
                }
            }
            chain.push_back({next, fd, st.st_mode, st.st_uid, st.st_gid});
            continue;
        }
        ::close(fd);
        if (++links > kMostLinks) {
            to_.refusal = QStringLiteral("Too many links lead on from %1.").arg(path);
        } else if (!OwnerTrusted(st.st_uid)) {
            to_.refusal = QStringLiteral("The link %1 belongs to another user.").arg(next);
        } else if (const QString distrust = FolderChainDistrust(chain); !distrust.isEmpty()) {
            to_.refusal =
                QStringLiteral("The link %1 could be changed by other users: %2.").arg(next, distrust);
        } else {
            QByteArray target(st.st_size > 0 ? st.st_size + 1 : 4096, '\0');
            // Read from the folder checked, at the name looked at: a link put there since is not read.
            const ssize_t length = ::readlinkat(chain.back().fd, QFile::encodeName(name).constData(),
                                                target.data(), size_t(target.size()));
            struct stat again {};
            if (length < 0 || length >= target.size() ||
                ::fstatat(chain.back().fd, QFile::encodeName(name).constData(), &again,
                          AT_SYMLINK_NOFOLLOW) != 0 ||
                again.st_dev != st.st_dev || again.st_ino != st.st_ino) {
                to_.refusal = QStringLiteral("The link %1 cannot be read.").arg(next);
            } else {
                target.truncate(length);
                const QString to = QFile::decodeName(target);
                const QStringList names = NamesOf(to);
                todo = names + todo;
                from = QList<int>(names.size(), int(followed.size())) + from;
                followed.emplace_back(next, to);
                if (to.startsWith(QLatin1Char('/')))
                    CloseFrom(chain, 1);
            }
        }
    }
    if (to_.refusal.isEmpty() && !ended && chain.size() > 1)
        to_.refusal = WayDistrust(chain, 2, chain.back().path);
    if (to_.refusal.isEmpty() && !ended) {
        // The walk stands on what the path leads to.
        struct stat last {};
        ::fstat(chain.back().fd, &last);
        to_.path = chain.back().path.isEmpty() ? QStringLiteral("/") : chain.back().path;
        to_.found = true;
        to_.device = quint64(last.st_dev);
        to_.inode = quint64(last.st_ino);
        if (chain.size() > 1) {
            name_ = chain.back().path.mid(chain.back().path.lastIndexOf(QLatin1Char('/')) + 1);
            target_ = std::exchange(chain.back().fd, -1);
            folder_ = std::exchange(chain[chain.size() - 2].fd, -1);
        } else {
            target_ = std::exchange(chain.back().fd, -1);
        }
    }
    CloseFrom(chain, 0);
}

WalkedPath::~WalkedPath() {
    if (folder_ >= 0)
        ::close(folder_);
    if (target_ >= 0)
        ::close(target_);
}

int WalkedPath::TakeTarget() {
    return std::exchange(target_, -1);
}

QString WalkedPath::ShutOut() const {
    struct stat st {};
    if (target_ < 0 || ::fstat(target_, &st) != 0 || !S_ISDIR(st.st_mode))
        return QString();
    // Looking up "." asks what looking up any name in it would: that the user may go in.
    const int in = ::openat(target_, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (in >= 0) {
        ::close(in);
        return QString();
    }
    if (errno != EACCES)
        return QString();
    return QStringLiteral("You cannot reach the folder %1: it does not let you in. ").arg(to_.path) +
           WhoMayLetIn(st.st_uid, st.st_gid, st.st_mode);
}

QString WalkedPath::NotReached() const {
    if (!to_.refusal.isEmpty() || target_ >= 0 || stoppedAt_.isEmpty())
        return QString();
    if (!deadLink_.isEmpty())
        return QStringLiteral("The link %1 leads nowhere: it points to %2, where there is nothing.")
            .arg(deadLink_, deadLinkTarget_);
    if (missing_ == ENOENT)
        return QStringLiteral("The folder %1 is missing. ").arg(stoppedAt_) +
               MakeMissingFolderAgain(stoppedAt_);
    if (missing_ == EACCES)
        return QStringLiteral("You cannot reach the folder %1 on the way to %2: it does not let you in. ")
                   .arg(closedFolder_, to_.path) +
               WhoMayLetIn(closedOwner_, closedGroup_, closedMode_);
    if (missing_ == ENOTDIR)
        return QStringLiteral("On the way to %1, %2 is not a folder.").arg(to_.path, stoppedAt_);
    return QStringLiteral("%1 cannot be looked at (%2).")
        .arg(stoppedAt_, QString::fromLocal8Bit(std::strerror(missing_)));
}

} // namespace rt::file
