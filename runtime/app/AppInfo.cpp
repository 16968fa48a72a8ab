#include "runtime/app/AppInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <sys/stat.h>

namespace rt {

namespace {
QString& PathOverride() {
    static QString path;
    return path;
}

QString& UserDataOverride() {
    static QString path;
    return path;
}

std::function<void()>& EndAction() {
    static std::function<void()> action;
    return action;
}

QString ExecutablePath() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}
} // namespace

QString AppPath() {
    if (!PathOverride().isEmpty())
        return PathOverride();
    return QFileInfo(ExecutablePath()).absolutePath();
}

void SetAppPathForTests(const QString& path) {
    PathOverride() = path;
}

QString UserDataPath() {
    if (!UserDataOverride().isEmpty())
        return UserDataOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Orv Software/Torvane");
}

void SetUserDataPathForTests(const QString& path) {
    UserDataOverride() = path;
}

QString MakeUserDataPath() {
    const QString path = UserDataPath();
    const QByteArray name = QFile::encodeName(path);
    // Reports hold employees' pay: the folder made here is the user's alone.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) ||
        (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST))
        return QStringLiteral("the folder %1 cannot be made").arg(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QStringLiteral("%1 is not a folder").arg(path);
    return QString();
}

QString AppExeName() {
    return QFileInfo(ExecutablePath()).fileName();
}

Version AppVersion() {
    return {TORVANE_VERSION_MAJOR, TORVANE_VERSION_MINOR, TORVANE_VERSION_PATCH};
}

QString AppVersionText() {
    const Version v = AppVersion();
    return QStringLiteral("%1.%2.%3").arg(v.Major).arg(v.Minor).arg(v.Revision);
}

QString ProductName() {
    return QStringLiteral("Torvane");
}

void EndProgram() {
    if (EndAction()) {
        EndAction()();
        return;
    }
    // At once: no event loop pass, no further window event. Settings are written as they change.
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

std::function<void()> SetEndProgramAction(std::function<void()> action) {
    return std::exchange(EndAction(), std::move(action));
}

} // namespace rt
