#include "updatecheck/modFunctions.h"

#include "runtime/error/RuntimeError.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/EventPump.h"
#include "updatecheck/FileSystem.h"
#include "updatecheck/modMain.h"

namespace larkspur::modFunctions {

namespace {

const QString kMarker = QStringLiteral("_UPDATE_");
const QString kLatestScan = QStringLiteral("fsoLatestversionWithinUpdatesFolder ");

} // namespace

bool IsInstaller(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && fileName.mid(dot + 1).compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0;
}

namespace {

// The number between the marker ending at start and the extension.
std::optional<int32_t> NumberFrom(const QString& fileName, qsizetype start) {
    const qsizetype length = fileName.size() - 4 - start;
    if (length <= 0)
        return std::nullopt;
    // The number text reads as the user's regional settings read a number: blanks around it allowed,
    // a fraction rounded half to even.
    try {
        return rt::CLng(rt::ParseNumber(fileName.mid(start, length)));
    } catch (const rt::RuntimeError&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<int32_t> InstallerNumber(const QString& fileName) {
    const qsizetype marker = fileName.indexOf(kMarker);
    if (marker < 0 || !IsInstaller(fileName))
        return std::nullopt;
    return NumberFrom(fileName, marker + kMarker.size());
}

std::optional<int32_t> OwnInstallerNumber(const QString& fileName, const QString& programName) {
    // The whole name, not a part of it: MyTorvane_UPDATE_3.exe belongs to another program.
    const QString prefix = programName + kMarker;
    if (programName.trimmed().isEmpty() || !IsInstaller(fileName) ||
        !fileName.startsWith(prefix, Qt::CaseSensitive))
        return std::nullopt;
    return NumberFrom(fileName, prefix.size());
}

int32_t fsoLatestversionWithinUpdatesFolder(const QString& folder) {
    const bool tracing = modMain::TraceSwitchOn();
    const auto trace = [tracing](const QString& step) { modMain::Trace(tracing, kLatestScan + step); };
    trace(QStringLiteral("1.0"));
    trace(QStringLiteral("2.0"));
    const QStringList files = fs::FilesOf(folder);
    int32_t max = 0;
    for (const QString& name : files) {
        trace(QStringLiteral("3.0"));
        if (IsInstaller(name)) {
            trace(QStringLiteral("3.1 - ") + name);
            if (name.startsWith(modMain::State().ProgramName + kMarker, Qt::CaseSensitive)) {
                trace(QStringLiteral("3.2"));
                trace(QStringLiteral("3.3"));
                // A name of another form is no installer of ours: skipped, so that one stray file
                // cannot fail the check on every workstation.
                if (const std::optional<int32_t> number =
                        OwnInstallerNumber(name, modMain::State().ProgramName)) {
                    trace(QStringLiteral("3.4"));
                    if (*number > max)
                        max = *number;
                    trace(QStringLiteral("3.5"));
                }
            }
        }
        rt::ui::DoEvents();
    }
    trace(QStringLiteral("4.0"));
    trace(QStringLiteral("5.0"));
    return max;
}

bool FindUpdateSubfolder() {
    const QString folder = modMain::UpdatesFolderPath();
    const bool exists = fs::Exists(folder);
    // Version 0 is what a thread holds before any newer installer was found: nothing to match then.
    if (modMain::State().MatchVersion > 0)
        FindMatchingUpdateFile(folder);
    return exists;
}

void FindMatchingUpdateFile(const QString& folder) {
    if (!fs::Exists(folder))
        return;
    modMain::SharedState& state = modMain::State();
    const QStringList files = fs::FilesOf(folder);
    // The recorded path keeps the separator between folder and name although the folder ends with one;
    // callers have always received it in that form.
    const auto pathOf = [&folder](const QString& name) { return folder + QLatin1Char('/') + name; };
    bool cleanUp = false;
    for (const QString& name : files) {
        const std::optional<int32_t> number = OwnInstallerNumber(name, state.ProgramName);
        if (number && *number == state.MatchVersion) {
            state.UpdateMatchesVersion = true;
            state.MatchVersionFilePath = pathOf(name);
            if (files.size() > 1)
                cleanUp = true;
        }
        rt::ui::DoEvents();
    }
    if (!cleanUp)
        return;
    for (const QString& name : files) {
        if (OwnInstallerNumber(name, state.ProgramName) && pathOf(name) != state.MatchVersionFilePath)
            fs::DeleteFile(pathOf(name));
        rt::ui::DoEvents();
    }
}

bool CopyLocalUpdateToSharedFolder() {
    const modMain::SharedState& state = modMain::State();
    modMain::RequireDatabaseFolder(state.DatabasePath());
    if (state.ExePath.isEmpty())
        rt::Raise(errInvalidArgument, QStringLiteral("The program folder is empty: pass the folder the "
                                                     "program runs from"));
    const QString fileName =
        state.ProgramFileName + kMarker + QString::number(state.VersionNumber) + QStringLiteral(".exe");
    const QString source = state.ExePath + QStringLiteral("/Updates/") + fileName;
    const QString shared = state.DatabasePath() + QStringLiteral("/Updates");
    fs::EnsureFolder(shared);
    if (!fs::FileExists(source) || fileName.startsWith(QLatin1Char('.')))
        return false;
    fs::CopyFile(source, shared + QLatin1Char('/') + fileName);
    fs::DeleteFile(source);
    return true;
}

} // namespace larkspur::modFunctions
