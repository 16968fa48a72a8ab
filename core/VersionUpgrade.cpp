#include "core/VersionUpgrade.h"

#include "core/StartupWindowsPort.h"
#include "runtime/app/AppInfo.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/MessageBox.h"

#include <QDir>
#include <QProcess>

#include <sqlite3.h>

namespace {

// File not found: what a failed start of an installer reports.
constexpr int errFileNotFound = 53;

std::function<bool(const QString&)>& Starter() {
    static std::function<bool(const QString&)> starter;
    return starter;
}

bool StartInstaller(const QString& path) {
    if (Starter())
        return Starter()(path);
    return QProcess::startDetached(path, QStringList());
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

        const QString crlf = QStringLiteral("\r\n");
        const rt::ui::Answer answer = rt::ui::MsgBox(
            QStringLiteral("Your ") + AppName + QStringLiteral(" needs updating to the latest version.") +
                crlf + crlf + QStringLiteral("Do you want to install it now ?"),
            rt::ui::Buttons::YesNo, rt::ui::Icon::Question, rt::ProductName());
        if (answer == rt::ui::Answer::Yes && !StartInstaller(folder + file))
            throw rt::RuntimeError(errFileNotFound, QStringLiteral("File not found"));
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
        QStringLiteral("SQLite ") + QString::fromLatin1(sqlite3_libversion()),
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
