#include "core/VersionUpgrade.h"

#include "core/StartupWindowsPort.h"
#include "runtime/app/AppInfo.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

std::function<bool(const QString&)>& Starter() {
    static std::function<bool(const QString&)> starter;
    return starter;
}

bool StartInstaller(const QString& path) {
    if (Starter())
        return Starter()(path);
    return QProcess::startDetached(path, QStringList());
}

// Why an installer found in the shared folder must not be run, or empty. Anyone who could have put or
// changed it there would otherwise run their program as every user who answers Yes.
QString InstallerRefusal(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat file {};
    if (::lstat(native.constData(), &file) != 0)
        return QStringLiteral("it cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(file.st_mode))
        return QStringLiteral("it is not a regular file");
    if (file.st_uid != ::geteuid() && file.st_uid != 0)
        return QStringLiteral("it belongs to another user");
    if (file.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("other users may change it");
    const QByteArray folderName = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat folder {};
    if (::stat(folderName.constData(), &folder) != 0)
        return QStringLiteral("its folder cannot be read (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    if ((folder.st_mode & S_IWOTH) && !(folder.st_mode & S_ISVTX))
        return QStringLiteral("its folder lets any user replace it");
    return QString();
}

bool InstallerRefused(const QString& path) {
    const QString why = InstallerRefusal(path);
    if (why.isEmpty())
        return false;
    rt::ui::MsgBox(QStringLiteral("The update installer ") + QDir::toNativeSeparators(path) +
                       QStringLiteral(" was not started: ") + why +
                       QStringLiteral(".\r\n\r\nPlease ask your network administrator to check the "
                                      "Updates folder."),
                   rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation, rt::ProductName());
    return true;
}

} // namespace

bool VersionUpgrade::UpgradeRequired(const QString& AppName, int16_t ThisVer, const QString& DatabasePath) {
    try {
        const QString code = GetProductCode(AppName);
        const QString folder = DatabasePath + QStringLiteral("Updates/");
        const QStringList found =
            QDir(folder).entryList({QStringLiteral("Update") + code + QStringLiteral("??.exe")}, QDir::Files,
                                   QDir::Name | QDir::IgnoreCase);
        if (found.isEmpty())
            return false;
        const QString file = found.first();
        const qsizetype p = file.indexOf(code, 0, Qt::CaseInsensitive);
        if (p < 0)
            return false;
        const int16_t newVersion = rt::CInt(rt::Val(file.mid(p + code.size(), 2)));
        if (newVersion <= ThisVer)
            return false;

        const QString path = folder + file;
        if (InstallerRefused(path))
            return false;

        const QString crlf = QStringLiteral("\r\n");
        // No by default: Return alone never runs a program.
        const rt::ui::Answer answer = rt::ui::MsgBox(
            QStringLiteral("Your ") + AppName + QStringLiteral(" needs updating to the latest version.") +
                crlf + crlf + QStringLiteral("The installer is ") + QDir::toNativeSeparators(path) + crlf +
                crlf + QStringLiteral("Do you want to install it now ?"),
            rt::ui::Buttons::YesNo, rt::ui::Icon::Question, rt::ProductName(), 2);
        if (answer == rt::ui::Answer::Yes) {
            // Checked again: the box may have stood open for long.
            if (InstallerRefused(path))
                return false;
            if (!StartInstaller(path))
                throw rt::RuntimeError(rt::errFileNotFound, QStringLiteral("File not found"));
        }
        core::EndProgramForUpdate();
        return true;
    } catch (const rt::RuntimeError& e) {
        ShowErrorDetails(QStringLiteral("VersionUpgrade"), QStringLiteral("UpgradeRequired()"), e);
        return false;
    }
}

void VersionUpgrade::SetInstallerStarter(std::function<bool(const QString&)> starter) {
    Starter() = std::move(starter);
}

QString VersionUpgrade::GetProductCode(const QString& DisplayName) const {
    static const std::pair<const char*, const char*> codes[] = {
        {"Ambrel", "AMB"}, {"Sharwick", "SWK"}, {"Torvane", "TVN"}, {"Heldane", "HDN"}};
    for (const auto& [name, code] : codes)
        if (DisplayName == QLatin1String(name))
            return QString::fromLatin1(code);
    return QString();
}

void VersionUpgrade::ShowErrorDetails(const QString& ModuleName, const QString& ProcName,
                                      const rt::RuntimeError& e) {
    rt::ui::Beep();
    const QStringList lines = {
        QStringLiteral("Exe = ") + rt::AppExeName(),
        QStringLiteral("SQLite ") + rt::db::Database::EngineVersion(),
        QStringLiteral("Module = ") + ModuleName,
        QStringLiteral("Proc = ") + ProcName,
        QStringLiteral("Error Line =0"),
        QStringLiteral("Error Code =") + QString::number(e.Number()),
        QStringLiteral("Message: ") + e.Description(),
    };
    rt::ui::MsgBox(lines.join(QStringLiteral("\r\n")), rt::ui::Buttons::OKOnly, rt::ui::Icon::Critical,
                   QStringLiteral(" ERROR"));
    core::EndProgramForUpdate();
}

namespace core {

namespace {
StartupWindowsPort*& WindowsPort() {
    static StartupWindowsPort* port = nullptr;
    return port;
}
} // namespace

void SetStartupWindowsPort(StartupWindowsPort* port) {
    WindowsPort() = port;
}

StartupWindowsPort* StartupWindows() {
    return WindowsPort();
}

void EndProgramForUpdate() {
    StartupWindowsPort* windows = StartupWindows();
    if (windows && windows->MainWindowOpen()) {
        windows->CloseMainWindow();
        return;
    }
    rt::EndProgram();
}

} // namespace core
