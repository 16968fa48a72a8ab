/*
 * File operations for the update check, each failure raised through rt::Raise with a message that
 * names the path. Plain-path calls (FileExists, FilesOf, DeleteFile) go through std::filesystem on
 * the path's local 8-bit bytes. The trusted-folder calls take the descriptor of an
 * rt::file::TrustedFolder that OpenTrustedFolder or TrustedFolderRefusal opened, and use the *at
 * system calls on it, so names are resolved in the folder that was checked rather than by path
 * again. RaiseFileError maps groups of error codes onto the component's error numbers, and both
 * listings come back in Sorted's order.
 */
#include "updatecheck/FileSystem.h"

#include "runtime/file/PlainFile.h"
#include "runtime/file/TrustedFolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace larkspur::fs {

namespace {

namespace stdfs = std::filesystem;

stdfs::path ToNative(const QString& path) {
    // The path is built from QFile's local file-name bytes, so the bytes given to the system are
    // the ones QFile would use for the same text.
    return stdfs::path(QFile::encodeName(path).toStdString());
}

// A stable order whatever the file system lists first, as a folder window shows it.
QStringList Sorted(QStringList names) {
    // Names are compared ignoring case, and ties are broken by an exact comparison, so the order
    // is total: "readme" and "README" compare equal ignoring case, then 'R' (0x52) sorts before
    // 'r' (0x72), putting "README" first.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int byName = a.compare(b, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a < b;
    });
    return names;
}

bool SameInode(const struct stat& a, const struct stat& b) {
    // Equal device and inode mean one file, even when it is reached by different names or links.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A descriptor closed at the end of its scope.
struct Descriptor {
    // A negative fd is never closed, so a failed openat can be wrapped before it is checked;
    // copying is deleted so only one object closes the descriptor.
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    const int fd;
};

[[noreturn]] void RaiseFileError(const std::error_code& ec, const QString& path) {
    int number = errPathFileAccess;
    QString what = QStringLiteral("Path/File access error");
    // Missing path or a non-folder on the way gives errPathNotFound; the permission-like codes
    // give errPermissionDenied; anything else keeps errPathFileAccess. The message reads "what:
    // path (system message)".
    if (ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) {
        number = errPathNotFound;
        what = QStringLiteral("Path not found");
    } else if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
               ec == std::errc::read_only_file_system || ec == std::errc::text_file_busy ||
               ec == std::errc::device_or_resource_busy) {
        number = errPermissionDenied;
        what = QStringLiteral("Permission denied");
    }
    rt::Raise(number, QStringLiteral("%1: %2 (%3)").arg(what, path, QString::fromStdString(ec.message())));
}

} // namespace

bool FileExists(const QString& path) {
    std::error_code ec;
    // The error_code overload turns any failure, a missing path included, into false instead of
    // throwing; is_regular_file follows links.
    return stdfs::is_regular_file(ToNative(path), ec);
}

void MakeFolderIn(int in, const QString& name, const QString& path) {
    // mkdirat's mode is narrowed by the creation mask; EEXIST is accepted for anything already at
    // the name, even a file.
    if (::mkdirat(in, QFile::encodeName(name).constData(), 0777) != 0 && errno != EEXIST)
        RaiseFileError(std::error_code(errno, std::generic_category()), path);
}

QStringList FilesOf(const QString& folder) {
    std::error_code ec;
    stdfs::directory_iterator it(ToNative(folder), ec);
    // A folder that cannot be opened raises; ENOENT or ENOTDIR maps to errPathNotFound.
    if (ec)
        RaiseFileError(ec, folder);
    QStringList names;
    for (const stdfs::directory_entry& entry : it) {
        std::error_code typeError;
        // The entry's type follows links, so a link to a file is listed; an entry whose type
        // cannot be read counts as not a file and is skipped.
        if (!entry.is_regular_file(typeError))
            continue;
        // A name that does not come back from text to the same bytes could never be opened or deleted
        // by the path made from it: skipped.
        const QByteArray raw(entry.path().filename().c_str());
        const QString name = QFile::decodeName(raw);
        if (QFile::encodeName(name) == raw)
            names << name;
    }
    return Sorted(names);
}

QString TrustedFolderRefusal(const QString& path, rt::file::TrustedFolder& folder, bool* missing) {
    *missing = false;
    // cleanPath drops a trailing slash, which would otherwise make lstat resolve a final link
    // instead of reporting the link itself.
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    struct stat at {};
    if (::lstat(native.constData(), &at) != 0) {
        *missing = errno == ENOENT || errno == ENOTDIR;
        return QStringLiteral("it cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    // Anything that is neither a folder nor a link is refused before Open is tried; an empty
    // NotPlainFile result is reported as "a file".
    if (!S_ISDIR(at.st_mode) && !S_ISLNK(at.st_mode)) {
        const QString kind = rt::file::NotPlainFile(at);
        return QStringLiteral("it is %1, not a folder").arg(kind.isEmpty() ? QStringLiteral("a file") : kind);
    }
    const QString why = folder.Open(path);
    // An empty result means opened; a refusal of a real folder is returned as it is, and only a
    // refused link goes on to be explained.
    if (why.isEmpty() || !S_ISLNK(at.st_mode))
        return why;
    // A link the rule may follow that leads to no folder: what was met is the link.
    struct stat to {};
    // When the link leads to a folder, Open's own reason stands; otherwise the message names where
    // the link points.
    if (::stat(native.constData(), &to) == 0 && S_ISDIR(to.st_mode))
        return why;
    std::error_code ec;
    return QStringLiteral("it is a link to %1, where there is no folder")
        .arg(QFile::decodeName(stdfs::read_symlink(native.constData(), ec).c_str()));
}

void RaiseNotFound(const QString& path) {
    RaiseFileError(std::make_error_code(std::errc::no_such_file_or_directory), path);
}

void OpenTrustedFolder(const QString& path, rt::file::TrustedFolder& folder) {
    bool missing = false;
    const QString why = TrustedFolderRefusal(path, folder, &missing);
    // The missing check comes first, so a missing folder raises errPathNotFound rather than the
    // refusal text.
    if (missing)
        RaiseNotFound(path);
    if (!why.isEmpty())
        rt::Raise(errPathFileAccess,
                  QStringLiteral("The update folder %1 was refused: %2. No installer in it is taken.")
                      .arg(path, why));
}

QStringList NamesIn(const rt::file::TrustedFolder& folder) {
    return Sorted(folder.Names());
}

Deletion DeleteTrustedFile(const rt::file::TrustedFolder& folder, const QString& name, QString* why) {
    // A file the folder's rule refuses is left untouched; unlinkat with flags 0 removes only a
    // non-folder name inside the checked folder.
    if (!folder.FileRefusal(name).isEmpty())
        return Deletion::NotTaken;
    if (::unlinkat(folder.Descriptor(), QFile::encodeName(name).constData(), 0) == 0)
        return Deletion::Deleted;
    // errno is read straight after unlinkat fails, before any other call could change it.
    return AfterFailedDeletion(errno, name, why);
}

Deletion AfterFailedDeletion(int error, const QString& name, QString* why) {
    // ENOENT counts as deleted; EPERM, EACCES or EROFS give NotAllowed, with why filled only when
    // it is non-null; any other code raises, and RaiseFileError never returns.
    const std::error_code ec(error, std::generic_category());
    if (ec == std::errc::no_such_file_or_directory)
        return Deletion::Deleted;
    if (ec == std::errc::operation_not_permitted || ec == std::errc::permission_denied ||
        ec == std::errc::read_only_file_system) {
        if (why)
            *why = QString::fromStdString(ec.message());
        return Deletion::NotAllowed;
    }
    RaiseFileError(ec, name);
}

void DeleteFile(const QString& path) {
    std::error_code ec;
    // remove returns false both when nothing was there (ec empty) and on failure; only a failure
    // other than ENOENT raises.
    if (!stdfs::remove(ToNative(path), ec) && ec && ec != std::errc::no_such_file_or_directory)
        RaiseFileError(ec, path);
}

bool CopyTrustedFile(const rt::file::TrustedFolder& from, const QString& fromPath, const QString& name,
                     const rt::file::TrustedFolder& to, const QString& toPath) {
    // fromPath "/a/Updates", name "setup.run" and toPath "/b/Updates" give "/a/Updates/setup.run
    // -> /b/Updates/setup.run".
    const QString what =
        fromPath + QLatin1Char('/') + name + QStringLiteral(" -> ") + toPath + QLatin1Char('/') + name;
    const auto fail = [&what](int error) {
        RaiseFileError(std::error_code(error, std::generic_category()), what);
    };
    const QByteArray target = QFile::encodeName(name);
    // O_NOFOLLOW makes a link at the name fail to open, and O_NONBLOCK stops a pipe at the name
    // from blocking the open; the checks that follow are made on the descriptor.
    const Descriptor in(
        ::openat(from.Descriptor(), target.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat source {};
    // in.fd < 0 short-circuits, so errno is openat's; otherwise it is fstat's.
    if (in.fd < 0 || ::fstat(in.fd, &source) != 0)
        fail(errno);
    // The file opened, not whatever its name was checked on: it must still be one the program would run.
    if (const QString why = rt::file::OwnFileRefusal(source); !why.isEmpty())
        rt::Raise(errPathFileAccess, QStringLiteral("The installer %1 was not copied: %2.").arg(what, why));
    // The same folder (or one file in both): copying it onto itself and deleting the "source" would lose it.
    struct stat fromFolder {};
    struct stat toFolder {};
    struct stat there {};
    // When either folder cannot be stat'ed, this check is skipped and the copy goes on.
    if (::fstat(from.Descriptor(), &fromFolder) == 0 && ::fstat(to.Descriptor(), &toFolder) == 0 &&
        SameInode(fromFolder, toFolder))
        return false;
    // AT_SYMLINK_NOFOLLOW looks at what stands at the target name itself, not at where a link
    // there leads.
    if (::fstatat(to.Descriptor(), target.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameInode(there, source))
        return false;
    // A leading dot hides the temporary, and a random 32-bit number keeps it unique: "setup.run"
    // becomes ".setup.run.<number>.partial".
    const QByteArray partial = QFile::encodeName(
        QStringLiteral(".%1.%2.partial").arg(name).arg(QRandomGenerator::system()->generate()));
    // O_EXCL with O_NOFOLLOW fails on anything already at that name, a link included, instead of
    // writing through it; 0600 holds until fchmod.
    const Descriptor out(::openat(to.Descriptor(), partial.constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.fd < 0)
        fail(errno);
    // CopyAll returns an error number, 0 on success; each later step runs only while error is
    // still 0.
    int error = rt::file::CopyAll(in.fd, out.fd);
    // The installer's own bits, which the creation mask may have narrowed; never set-user or set-group.
    if (error == 0 && (::fchmod(out.fd, source.st_mode & 0777) != 0 || ::fsync(out.fd) != 0))
        error = errno;
    // renameat within the one folder puts the finished file at the target name in a single step,
    // replacing whatever is there.
    if (error == 0 &&
        ::renameat(to.Descriptor(), partial.constData(), to.Descriptor(), target.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlinkat(to.Descriptor(), partial.constData(), 0);
        fail(error);
    }
    return true;
}

} // namespace larkspur::fs
