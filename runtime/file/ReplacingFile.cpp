#include "runtime/file/ReplacingFile.h"

#include "runtime/error/RuntimeError.h"
#include "runtime/file/FolderOfFile.h"
#include "runtime/file/PlainFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt::file {

namespace {

const char kNewName[] = "new";
const char kKeptName[] = "replaced";

[[noreturn]] void Fail(const QString& what, int error) {
    Raise(errPathFileAccess,
          what + QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral(")."));
}

void CloseFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool SameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// An OFD lock on the private folder marks it in use for as long as its maker lives: it goes with the
// process, however it ends.
bool InUse(int stage) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(stage, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
}

void MarkInUse(int stage) {
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(stage, F_OFD_SETLK, &lock);
}

// The private folder's name up to its random part: "." and the file's name, cut short where the whole would
// pass the longest name a folder may hold, and ".".
QByteArray StagePrefix(const QString& name) {
    constexpr int kRandom = 16;
    const QByteArray encoded = QFile::encodeName(name);
    return '.' + encoded.left(NAME_MAX - 2 - kRandom) + '.';
}

bool RandomPart(const QByteArray& text) {
    if (text.size() != 16)
        return false;
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

QString RandomText() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString text;
    for (int i = 0; i < 16; ++i)
        text += QLatin1Char(kChars[QRandomGenerator::system()->bounded(int(sizeof kChars - 1))]);
    return text;
}

// The bits and group of the plain file at name in folder (AT_FDCWD: name is a path), never following a link.
std::optional<Ownership> OwnershipAt(int folder, const QByteArray& name) {
    struct stat st {};
    if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return Ownership{mode_t(st.st_mode & 07777), st.st_gid};
}

} // namespace

std::optional<Ownership> OwnershipOf(const QString& path) {
    return path.isEmpty() ? std::nullopt : OwnershipAt(AT_FDCWD, QFile::encodeName(path));
}

std::optional<Ownership> OwnershipOf(const FolderOfFile& folder) {
    return folder.Descriptor() < 0 ? std::nullopt
                                   : OwnershipAt(folder.Descriptor(), QFile::encodeName(folder.Name()));
}

ReplacingFile::ReplacingFile(const QString& destination) : destination_(destination) {
    const QFileInfo info(destination);
    name_ = info.fileName();
    const QString folder = info.absolutePath();
    if (name_.isEmpty())
        Raise(errPathFileAccess, QStringLiteral("'%1' names no file.").arg(destination));
    folderFd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd_ < 0)
        Fail(QStringLiteral("The folder '%1' could not be opened").arg(folder), errno);
    MakeStage(folder);
}

ReplacingFile::ReplacingFile(const FolderOfFile& folder) : destination_(folder.Path()), name_(folder.Name()) {
    const QString path = QFileInfo(destination_).absolutePath();
    folderFd_ = folder.Descriptor() < 0 ? -1 : ::fcntl(folder.Descriptor(), F_DUPFD_CLOEXEC, 0);
    if (folderFd_ < 0)
        Fail(QStringLiteral("The folder '%1' could not be opened").arg(path),
             folder.Descriptor() < 0 ? EBADF : errno);
    MakeStage(path);
}

void ReplacingFile::MakeStage(const QString& folder) {
    // An unpredictable name, made afresh: mkdirat never follows or reuses what stands under a name.
    int error = EEXIST;
    for (int attempt = 0; attempt < 16 && error == EEXIST; ++attempt) {
        stageName_ = QFile::decodeName(StagePrefix(name_)) + RandomText();
        error = ::mkdirat(folderFd_, QFile::encodeName(stageName_).constData(), 0700) == 0 ? 0 : errno;
    }
    if (error != 0) {
        stageName_.clear();
        CloseFd(folderFd_);
        Fail(QStringLiteral("Nothing could be written in the folder '%1'").arg(folder), error);
    }
    const QByteArray stageName = QFile::encodeName(stageName_);
    stageFd_ = ::openat(folderFd_, stageName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    // Another user of the folder may have put a folder of their own under the name meanwhile.
    // A default access list of the folder is narrowed too; a set-group-ID bit inherited from the folder
    // stays, so the new file takes the group the folder gives its files.
    const bool ours = stageFd_ >= 0 && ::fstat(stageFd_, &st) == 0 && st.st_uid == ::geteuid() &&
                      S_ISDIR(st.st_mode) && ::fchmod(stageFd_, 0700 | (st.st_mode & S_ISGID)) == 0;
    if (!ours) {
        CloseFd(stageFd_);
        CloseFd(folderFd_);
        Raise(errPathFileAccess,
              QStringLiteral("The folder '%1' was changed by someone else while a file was written in it.")
                  .arg(folder));
    }
    MarkInUse(stageFd_);
    fileFd_ = ::openat(stageFd_, kNewName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fileFd_ < 0) {
        error = errno;
        CloseFd(stageFd_);
        ::unlinkat(folderFd_, stageName.constData(), AT_REMOVEDIR);
        CloseFd(folderFd_);
        Fail(QStringLiteral("Nothing could be written in the folder '%1'").arg(folder), error);
    }
}

ReplacingFile::~ReplacingFile() {
    CloseFd(fileFd_);
    if (stageFd_ >= 0) {
        ::unlinkat(stageFd_, kNewName, 0);
        ::unlinkat(stageFd_, kKeptName, 0);
        CloseFd(stageFd_);
        // Removes only an empty folder: whatever someone else put under the name stays.
        ::unlinkat(folderFd_, QFile::encodeName(stageName_).constData(), AT_REMOVEDIR);
    }
    CloseFd(folderFd_);
}

void ReplacingFile::Fill(const QString& from) {
    const int in = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        Fail(QStringLiteral("'%1' could not be read").arg(from), errno);
    const int error = CopyAll(in, fileFd_);
    ::close(in);
    if (error != 0)
        Fail(QStringLiteral("'%1' could not be written").arg(destination_), error);
    if (::fsync(fileFd_) != 0)
        Fail(QStringLiteral("'%1' could not be written").arg(destination_), errno);
}

void ReplacingFile::Write(const QByteArray& bytes) {
    if (const int error = WriteAll(fileFd_, bytes.constData(), size_t(bytes.size())); error != 0)
        Fail(QStringLiteral("'%1' could not be written").arg(destination_), error);
    if (::fsync(fileFd_) != 0)
        Fail(QStringLiteral("'%1' could not be written").arg(destination_), errno);
}

void ReplacingFile::SetOwnership(const Ownership& ownership, bool withGroup) {
    if (withGroup && ::fchown(fileFd_, uid_t(-1), ownership.group) != 0)
        Fail(QStringLiteral("'%1' could not be given the group (number %2) of the file it replaces")
                 .arg(destination_)
                 .arg(ownership.group),
             errno);
    // After the group: changing the group of a file may clear its set-group-ID bit.
    if (::fchmod(fileFd_, ownership.mode) != 0)
        Fail(QStringLiteral("'%1' could not be given its permissions").arg(destination_), errno);
}

void ReplacingFile::KeepReplaced() {
    const QByteArray name = QFile::encodeName(name_);
    struct stat st {};
    if (::fstatat(folderFd_, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        Raise(errPathFileAccess, QStringLiteral("'%1' is not a plain file.").arg(destination_));
    if (::linkat(folderFd_, name.constData(), stageFd_, kKeptName, 0) == 0) {
        // The name may have been swapped between the look and the link: what is kept must be the file
        // looked at, never a link someone put there.
        struct stat linked {};
        if (::fstatat(stageFd_, kKeptName, &linked, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(linked.st_mode) ||
            !SameInode(linked, st)) {
            ::unlinkat(stageFd_, kKeptName, 0);
            Raise(errPathFileAccess,
                  QStringLiteral("'%1' was changed by someone else while it was kept.").arg(destination_));
        }
        kept_ = true;
        return;
    }
    // A folder that takes no second name for a file (or a file of another owner): a copy serves.
    const int in = ::openat(folderFd_, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        Fail(QStringLiteral("'%1' could not be kept").arg(destination_), errno);
    struct stat opened {};
    if (::fstat(in, &opened) != 0 || !S_ISREG(opened.st_mode) || !SameInode(opened, st)) {
        ::close(in);
        Raise(errPathFileAccess,
              QStringLiteral("'%1' was changed by someone else while it was kept.").arg(destination_));
    }
    const int out = ::openat(stageFd_, kKeptName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    int error = out < 0 ? errno : CopyAll(in, out);
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    // Put back, the copy must serve the team as the file did: its group (best effort: only a member
    // may give it) and then its bits, which a new file's creation mask would have narrowed.
    if (error == 0) {
        ::fchown(out, uid_t(-1), st.st_gid);
        if (::fchmod(out, st.st_mode & 07777) != 0)
            error = errno;
    }
    ::close(in);
    if (out >= 0)
        ::close(out);
    if (error != 0) {
        ::unlinkat(stageFd_, kKeptName, 0);
        Fail(QStringLiteral("'%1' could not be kept").arg(destination_), error);
    }
    kept_ = true;
}

void ReplacingFile::Commit() {
    struct stat written {};
    struct stat staged {};
    if (::fstat(fileFd_, &written) != 0 || ::fstatat(stageFd_, kNewName, &staged, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(staged.st_mode) || !SameInode(written, staged))
        Raise(errPathFileAccess,
              QStringLiteral("The file written for '%1' was changed by someone else.").arg(destination_));
    if (::renameat(stageFd_, kNewName, folderFd_, QFile::encodeName(name_).constData()) != 0)
        Fail(QStringLiteral("'%1' could not be replaced").arg(destination_), errno);
    ::fsync(folderFd_);
}

bool ReplacingFile::Wrote(quint64 device, quint64 inode) const {
    struct stat st {};
    return ::fstat(fileFd_, &st) == 0 && quint64(st.st_dev) == device && quint64(st.st_ino) == inode;
}

bool ReplacingFile::Restore() {
    if (!kept_)
        return false;
    if (::renameat(stageFd_, kKeptName, folderFd_, QFile::encodeName(name_).constData()) != 0)
        return false;
    kept_ = false;
    ::fsync(folderFd_);
    return true;
}

int RemoveLeftStages(int folder, const QString& name) {
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return 0;
    }
    const QByteArray prefix = StagePrefix(name);
    const uid_t me = ::geteuid();
    int removed = 0;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray stageName(entry->d_name);
        if (!stageName.startsWith(prefix) || !RandomPart(stageName.mid(prefix.size())))
            continue;
        // Only this user's own, looked at and opened without following a link: another's is left unread.
        struct stat seen {};
        if (::fstatat(folder, stageName.constData(), &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(seen.st_mode) || seen.st_uid != me)
            continue;
        const int stage =
            ::openat(folder, stageName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (stage < 0)
            continue;
        if (::fstat(stage, &st) == 0 && SameInode(st, seen) && st.st_uid == me && !InUse(stage)) {
            ::unlinkat(stage, kNewName, 0);
            ::unlinkat(stage, kKeptName, 0);
            if (::unlinkat(folder, stageName.constData(), AT_REMOVEDIR) == 0)
                ++removed;
        }
        ::close(stage);
    }
    ::closedir(entries);
    return removed;
}

} // namespace rt::file
