#include "updatecheck/FileSystem.h"

#include "runtime/file/TrustedFolder.h"
#include "updatecheck/Larkspur.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace larkspur::fs {

namespace {

namespace stdfs = std::filesystem;

stdfs::path ToNative(const QString& path) {
    return stdfs::path(QFile::encodeName(path).toStdString());
}

// A stable order whatever the file system lists first, as a folder window shows it.
QStringList Sorted(QStringList names) {
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int byName = a.compare(b, Qt::CaseInsensitive);
        return byName != 0 ? byName < 0 : a < b;
    });
    return names;
}

[[noreturn]] void RaiseFileError(const std::error_code& ec, const QString& path) {
    int number = errPathFileAccess;
    QString what = QStringLiteral("Path/File access error");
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

bool Exists(const QString& path) {
    std::error_code ec;
    return stdfs::exists(ToNative(path), ec);
}

bool FileExists(const QString& path) {
    std::error_code ec;
    return stdfs::is_regular_file(ToNative(path), ec);
}

bool SameFile(const QString& a, const QString& b) {
    std::error_code ec;
    return stdfs::equivalent(ToNative(a), ToNative(b), ec) && !ec;
}

void EnsureFolder(const QString& path) {
    std::error_code ec;
    if (!stdfs::exists(ToNative(path), ec) && !stdfs::create_directory(ToNative(path), ec) && ec)
        RaiseFileError(ec, path);
}

QStringList FilesOf(const QString& folder) {
    std::error_code ec;
    stdfs::directory_iterator it(ToNative(folder), ec);
    if (ec)
        RaiseFileError(ec, folder);
    QStringList names;
    for (const stdfs::directory_entry& entry : it) {
        std::error_code typeError;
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

void OpenTrustedFolder(const QString& path, rt::file::TrustedFolder& folder) {
    std::error_code ec;
    if (!stdfs::exists(ToNative(path), ec))
        RaiseFileError(std::make_error_code(std::errc::no_such_file_or_directory), path);
    if (!stdfs::is_directory(ToNative(path), ec))
        RaiseFileError(std::make_error_code(std::errc::not_a_directory), path);
    const QString why = folder.Open(path);
    if (!why.isEmpty())
        rt::Raise(errPathFileAccess,
                  QStringLiteral("The update folder %1 was refused: %2. No installer in it is taken.")
                      .arg(path, why));
}

QStringList NamesIn(const rt::file::TrustedFolder& folder) {
    return Sorted(folder.Names());
}

Deletion DeleteTrustedFile(const rt::file::TrustedFolder& folder, const QString& name, QString* why) {
    if (!folder.FileRefusal(name).isEmpty())
        return Deletion::NotTaken;
    if (::unlinkat(folder.Descriptor(), QFile::encodeName(name).constData(), 0) == 0 || errno == ENOENT)
        return Deletion::Deleted;
    const std::error_code ec(errno, std::generic_category());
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
    if (!stdfs::remove(ToNative(path), ec) && ec && ec != std::errc::no_such_file_or_directory)
        RaiseFileError(ec, path);
}

void CopyFile(const QString& from, const QString& to) {
    const stdfs::path target = ToNative(to);
    const stdfs::path partial =
        target.parent_path() / ("." + target.filename().string() + "." +
                                std::to_string(QRandomGenerator::global()->generate()) + ".partial");
    std::error_code ec;
    stdfs::copy_file(ToNative(from), partial, stdfs::copy_options::overwrite_existing, ec);
    if (!ec)
        stdfs::rename(partial, target, ec);
    if (ec) {
        std::error_code ignored;
        stdfs::remove(partial, ignored);
        RaiseFileError(ec, from + QStringLiteral(" -> ") + to);
    }
}

} // namespace larkspur::fs
