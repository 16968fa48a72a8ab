#include "core/VersionUpgrade.h"

#include "core/StartupWindowsPort.h"
#include "core/modMain.h"
#include "runtime/app/AppInfo.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/file/TrustedFolder.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/MessageBox.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using InstallerStarter = std::function<bool(int, const QString&)>;

InstallerStarter& Starter() {
    static InstallerStarter starter;
    return starter;
}

// Runs the file open on descriptor detached (its own session, not waited for, no shell), with path as its
// argv[0]. False, with errno set, when it could not be started.
bool StartDetachedFromDescriptor(int descriptor, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(report[0]);
        ::close(report[1]);
        errno = error;
        return false;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here on.
        ::close(report[0]);
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0) {
            if (grandchild < 0) {
                const int error = errno;
                (void)!::write(report[1], &error, sizeof error);
            }
            ::_exit(0);
        }
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        // A copy without close-on-exec: a script's interpreter reads the file through /dev/fd.
        const int program = ::dup(descriptor);
        char* const argv[] = {const_cast<char*>(name.constData()), nullptr};
        if (program >= 0)
            ::fexecve(program, argv, environ);
        const int error = errno;
        (void)!::write(report[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(report[1]);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    // The pipe closes unwritten when the program has replaced the grandchild.
    int error = 0;
    ssize_t got;
    while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    if (got > 0) {
        errno = error;
        return false;
    }
    return true;
}

// True, after a box saying why, when the installer must not be run.
bool Refused(const QString& path, const QString& why) {
    if (why.isEmpty())
        return false;
    rt::ui::MsgBox(QStringLiteral("The update installer ") + QDir::toNativeSeparators(path) +
                       QStringLiteral(" was not started: ") + why +
                       QStringLiteral(".\r\n\r\nPlease ask your network administrator to check the "
                                      "Updates folder."),
                   rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation, rt::ProductName());
    return true;
}

// An installer waiting in the Updates folder and the revision its name gives.
struct Waiting {
    QString name;
    int16_t revision;
};

// The installers of code in folder whose names give a revision above thisVer, highest first.
std::vector<Waiting> NewerInstallers(const QString& folder, const QString& code, int16_t thisVer) {
    const QStringList found =
        QDir(folder).entryList({QStringLiteral("Update") + code + QStringLiteral("??.exe")}, QDir::Files,
                               QDir::Name | QDir::IgnoreCase);
    std::vector<Waiting> newer;
    for (const QString& name : found) {
        const qsizetype p = name.indexOf(code, 0, Qt::CaseInsensitive);
        if (p < 0)
            continue;
        const int16_t revision = rt::CInt(rt::Val(name.mid(p + code.size(), 2)));
        if (revision > thisVer)
            newer.push_back({name, revision});
    }
    std::stable_sort(newer.begin(), newer.end(),
                     [](const Waiting& a, const Waiting& b) { return a.revision > b.revision; });
    return newer;
}

} // namespace

bool VersionUpgrade::UpgradeRequired(const QString& AppName, int16_t ThisVer, const QString& DatabasePath) {
    try {
        const QString code = GetProductCode(AppName);
        const QString folder = DatabasePath + QStringLiteral("Updates/");
        const std::vector<Waiting> newer = NewerInstallers(folder, code, ThisVer);
        if (newer.empty())
            return false;

        // Reached through no link someone else could have put on the way.
        rt::file::TrustedFolder updates;
        const QString folderWhy = updates.Open(folder);
        if (!folderWhy.isEmpty()) {
            rt::ui::MsgBox(QStringLiteral("No update installer in the folder ") +
                               QDir::toNativeSeparators(folder) + QStringLiteral(" was offered: ") +
                               folderWhy +
                               QStringLiteral(", so the version an installer's name gives cannot be "
                                              "trusted.\r\n\r\nPlease ask your network administrator to give "
                                              "the Updates folder to root with the sticky bit (for instance "
                                              "chmod 3770 Updates)."),
                           rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation, rt::ProductName());
            return false;
        }

        // The highest revision that passes every check: a stray or planted installer with a higher number
        // must not hide the genuine one. The refused are named in the error log only: any member may put
        // one there, and a box would stand in every member's start-up.
        std::unique_ptr<rt::file::TrustedFile> installer;
        QString path;
        for (const Waiting& w : newer) {
            auto candidate = std::make_unique<rt::file::TrustedFile>(updates);
            QString why = candidate->Open(w.name);
            if (why.isEmpty())
                why = candidate->Refusal();
            if (why.isEmpty()) {
                installer = std::move(candidate);
                path = folder + w.name;
                break;
            }
            modMain::WriteErrorLog(QStringLiteral("The update installer ") +
                                   QDir::toNativeSeparators(folder + w.name) +
                                   QStringLiteral(" was passed over: ") + why + QLatin1Char('.'));
        }
        if (!installer)
            return false;

        const QString crlf = QStringLiteral("\r\n");
        // No by default: Return alone never runs a program.
        const rt::ui::Answer answer = rt::ui::MsgBox(
            QStringLiteral("Your ") + AppName + QStringLiteral(" needs updating to the latest version.") +
                crlf + crlf + QStringLiteral("The installer is ") + QDir::toNativeSeparators(path) + crlf +
                crlf + QStringLiteral("Do you want to install it now ?"),
            rt::ui::Buttons::YesNo, rt::ui::Icon::Question, rt::ProductName(), 2);
        if (answer == rt::ui::Answer::Yes) {
            // Checked again: its owner may have changed it while the box stood open.
            if (Refused(path, installer->Refusal()))
                return false;
            const bool started = Starter() ? Starter()(installer->Descriptor(), path)
                                           : StartDetachedFromDescriptor(installer->Descriptor(), path);
            if (!started)
                throw rt::RuntimeError(rt::errFileNotFound, QStringLiteral("File not found"));
        }
        core::EndProgramForUpdate();
        return true;
    } catch (const rt::RuntimeError& e) {
        ShowErrorDetails(QStringLiteral("VersionUpgrade"), QStringLiteral("UpgradeRequired()"), e);
        return false;
    }
}

void VersionUpgrade::SetInstallerStarter(std::function<bool(int, const QString&)> starter) {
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
