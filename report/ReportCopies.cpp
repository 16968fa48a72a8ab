#include "report/ReportCopies.h"

#include "runtime/app/AppInfo.h"
#include "runtime/app/Clock.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Format.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <map>

namespace report {

namespace {

QString ManifestPath() {
    return rt::AppPath() + QStringLiteral("/Report copies.txt");
}

// File name -> SHA-256 of the bytes written.
std::map<QString, QByteArray> ReadManifest() {
    std::map<QString, QByteArray> entries;
    QFile f(ManifestPath());
    if (!f.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const int tab = line.indexOf('\t');
        if (tab > 0)
            entries[QString::fromUtf8(line.mid(tab + 1))] = line.left(tab);
    }
    return entries;
}

void WriteManifest(const std::map<QString, QByteArray>& entries) {
    QSaveFile f(ManifestPath());
    if (!f.open(QIODevice::WriteOnly))
        throw rt::RuntimeError(rt::errPathFileAccess, QStringLiteral("Cannot write ") + ManifestPath());
    for (const auto& [name, hash] : entries)
        f.write(hash + '\t' + name.toUtf8() + '\n');
    if (!f.commit())
        throw rt::RuntimeError(rt::errPathFileAccess, QStringLiteral("Cannot write ") + ManifestPath());
}

QByteArray HashOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result().toHex();
}

bool OpenInSpreadsheet(const QFileInfo& file) {
    return QFile::exists(file.absolutePath() + QStringLiteral("/.~lock.") + file.fileName() + u'#');
}

QString Stamp() {
    const QDateTime now = rt::Now();
    return rt::Format(now, QStringLiteral("dd/mm/yyyy")) + u' ' + rt::Format(now, QStringLiteral("hh:mm:ss"));
}

} // namespace

void LogFailedOpening(const QString& templateName, const rt::RuntimeError& e, const QString& templateFile,
                      const QString& copyPath) {
    QFile log(rt::AppPath() + QStringLiteral("/Error log.txt"));
    const bool exists = log.exists();
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        throw rt::RuntimeError(rt::errPathFileAccess, QStringLiteral("Path/File access error"));
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    if (!exists)
        text +=
            QStringLiteral("Log start date -") + rt::Format(rt::Today(), QStringLiteral("dd/mm/yyyy")) + crlf;
    text += Stamp() + QStringLiteral(" While opening Excel sheet template (") + templateName +
            QStringLiteral(") Error(") + QString::number(e.Number()) + QStringLiteral(") ") +
            e.Description() + crlf;
    text += QStringLiteral("Copy command from: ") + templateFile + QStringLiteral(" to: ") + copyPath + crlf;
    const QByteArray bytes = text.toUtf8();
    if (log.write(bytes) != bytes.size() || !log.flush())
        throw rt::RuntimeError(rt::errDeviceIO, QStringLiteral("Device I/O error"));
}

void WriteCopy(const wb::Workbook& book, const QString& path) {
    book.Save(path);
    std::map<QString, QByteArray> entries = ReadManifest();
    entries[QFileInfo(path).fileName()] = HashOf(path);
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
    if (!file.exists())
        return true;
    if (OpenInSpreadsheet(file))
        return false;
    std::map<QString, QByteArray> entries = ReadManifest();
    const auto it = entries.find(file.fileName());
    if (it == entries.end() || it->second != HashOf(path))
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
    const QFileInfo copy(rt::AppPath() + copyName);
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
}

QString TemplatePath(const QString& folder, const QString& templateName) {
    return folder + QStringLiteral("/Templates") + templateName + QStringLiteral(".json");
}

} // namespace report
