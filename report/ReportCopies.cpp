#include "report/ReportCopies.h"

#include "core/modMain.h"
#include "runtime/app/AppInfo.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/file/PlainFile.h"
#include "runtime/file/ReplacingFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace report {

namespace {

QString ManifestPath() {
    return rt::UserDataPath() + QStringLiteral("/Report copies.txt");
}

// Opens this user's own plain file at path for reading, never through a link at its name.
bool OpenOwnFile(const QString& path, QFile& f) {
    const int fd = rt::file::OpenPlainFile(path, O_RDONLY);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() &&
        f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

// File name -> SHA-256 of the bytes written.
std::map<QString, QByteArray> ReadManifest() {
    std::map<QString, QByteArray> entries;
    QFile f;
    if (!OpenOwnFile(ManifestPath(), f))
        return entries;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const int tab = line.indexOf('\t');
        if (tab > 0)
            entries[QString::fromUtf8(line.mid(tab + 1))] = line.left(tab);
    }
    return entries;
}

// Put in place in one step, replacing whatever stands at the name (a link included) without following it.
void WriteManifest(const std::map<QString, QByteArray>& entries) {
    QByteArray bytes;
    for (const auto& [name, hash] : entries)
        bytes += hash + '\t' + name.toUtf8() + '\n';
    rt::file::ReplacingFile file(ManifestPath());
    file.Write(bytes);
    file.Commit();
}

// The SHA-256 of this user's plain file at path; empty for anything else.
QByteArray HashOfOwn(const QString& path) {
    QFile f;
    if (!OpenOwnFile(path, f))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result().toHex();
}

bool OpenInSpreadsheet(const QFileInfo& file) {
    return QFile::exists(file.absolutePath() + QStringLiteral("/.~lock.") + file.fileName() + u'#');
}

} // namespace

void LogFailedOpening(const QString& templateName, const rt::RuntimeError& e, const QString& templateFile,
                      const QString& copyPath) {
    modMain::WriteErrorLog(
        QStringLiteral("While opening Excel sheet template (") + templateName + QStringLiteral(") Error(") +
            QString::number(e.Number()) + QStringLiteral(") ") + e.Description(),
        {QStringLiteral("Copy command from: ") + templateFile + QStringLiteral(" to: ") + copyPath}, false);
}

QString CopyFolder() {
    const QString fault = rt::MakeUserDataPath();
    if (!fault.isEmpty())
        rt::Raise(rt::errPathFileAccess, fault);
    return rt::UserDataPath();
}

void WriteCopy(const wb::Workbook& book, const QString& path) {
    book.Save(path);
    std::map<QString, QByteArray> entries = ReadManifest();
    entries[QFileInfo(path).fileName()] = HashOfOwn(path);
    try {
        WriteManifest(entries);
    } catch (...) {
        // Without its record the copy would never be cleared; it is not kept half-known.
        QFile::remove(path);
        throw;
    }
}

bool DeleteIfAsWritten(const QString& path) {
    const QFileInfo file(path);
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return true;
    if (OpenInSpreadsheet(file))
        return false;
    // Only this user's own copy, as written: never another user's file or a link, whatever its bytes.
    std::map<QString, QByteArray> entries = ReadManifest();
    const auto it = entries.find(file.fileName());
    const QByteArray hash = HashOfOwn(path);
    if (it == entries.end() || hash.isEmpty() || it->second != hash)
        return false;
    if (!QFile::remove(path))
        return false;
    entries.erase(it);
    try {
        WriteManifest(entries);
    } catch (...) {
        // The copy is gone; a stale record only keeps a name that no file has.
    }
    return true;
}

void ClearLeftovers(const QString& copyName) {
    const QFileInfo copy(rt::UserDataPath() + copyName);
    const QString stem = copy.fileName();
    const QRegularExpression partial(QStringLiteral("^") + QRegularExpression::escape(stem) +
                                     QStringLiteral("\\d+\\.xlsx\\.part$"));
    const QString manifest = QFileInfo(ManifestPath()).fileName();
    const QRegularExpression halfRecord(QStringLiteral("^") + QRegularExpression::escape(manifest) +
                                        QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    QDir folder(copy.absolutePath());
    const QStringList candidates = folder.entryList(
        {stem + QStringLiteral("*.xlsx.part"), manifest + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    for (const QString& name : candidates)
        if (partial.match(name).hasMatch() || halfRecord.match(name).hasMatch())
            folder.remove(name);
    // The list is written in a private folder of its own before it is put in place.
    const QRegularExpression staging(QStringLiteral("^\\.") + QRegularExpression::escape(manifest) +
                                     QStringLiteral("\\.[A-Za-z0-9]{16}$"));
    for (const QString& name : folder.entryList({QStringLiteral(".") + manifest + QStringLiteral(".*")},
                                                QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        struct stat st {};
        if (!staging.match(name).hasMatch() ||
            ::lstat(QFile::encodeName(folder.filePath(name)).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        QDir stage(folder.filePath(name));
        stage.remove(QStringLiteral("new"));
        stage.remove(QStringLiteral("replaced"));
        folder.rmdir(name);
    }
}

QString TemplatePath(const QString& folder, const QString& templateName) {
    return folder + QStringLiteral("/Templates") + templateName + QStringLiteral(".json");
}

} // namespace report
