#include "updatecheck/modFunctions.h"

#include "runtime/error/RuntimeError.h"
#include "runtime/file/PlainFile.h"
#include "runtime/file/TrustedFolder.h"
#include "runtime/ui/EventPump.h"
#include "updatecheck/FileSystem.h"
#include "updatecheck/modMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

#include <fcntl.h>
#include <sys/stat.h>

namespace larkspur::modFunctions {

namespace {

const QString kMarker = QStringLiteral("_UPDATE_");
const QString kLatestScan = QStringLiteral("fsoLatestversionWithinUpdatesFolder ");

// Deletes the installer at name in folder (at path) where the program would run it; one this user may not
// delete is left there and logged, as the check has done its job without it.
void DeleteOrLeave(const rt::file::TrustedFolder& folder, const QString& path, const QString& name) {
    QString why;
    if (fs::DeleteTrustedFile(folder, name, &why) == fs::Deletion::NotAllowed)
        modMain::Log(QStringLiteral("The installer %1 was left in place: this user may not delete it (%2).")
                         .arg(QDir::cleanPath(path + QLatin1Char('/') + name), why));
}

const QString kRefused = QStringLiteral("The update folder %1 was refused: %2. No installer in it is taken.");

// Opens the team's update folder at path into updates. Any member can put something there that the program
// may not take installers from (a folder of their own, a link, a file), and that must not fail every member's
// check: false then, with why in the log. A missing one raises errPathNotFound where missingRaises, and
// otherwise gives false.
bool OpenSharedFolder(const QString& path, rt::file::TrustedFolder& updates, bool missingRaises) {
    bool missing = false;
    const QString why = fs::TrustedFolderRefusal(path, updates, &missing);
    if (why.isEmpty())
        return true;
    if (missing && missingRaises)
        fs::RaiseNotFound(path);
    if (!missing)
        modMain::Log(kRefused.arg(path, why));
    return false;
}

int32_t LatestIn(const QString& folder, bool missingRaises) {
    const bool tracing = modMain::TraceSwitchOn();
    const auto trace = [tracing](const QString& step) { modMain::Trace(tracing, kLatestScan + step); };
    trace(QStringLiteral("1.0"));
    trace(QStringLiteral("2.0"));
    rt::file::TrustedFolder updates;
    if (!OpenSharedFolder(folder, updates, missingRaises))
        return 0;
    const QStringList files = fs::NamesIn(updates);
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
                // Only an installer the program would run: another user's, or one others may change, is
                // no version of it.
                const std::optional<int32_t> number = OwnInstallerNumber(name, modMain::State().ProgramName);
                if (number && updates.FileRefusal(name).isEmpty()) {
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

} // namespace

bool MakeSharedFolder(const QString& folder, QString* unusable) {
    // Looked at and made in the database's folder as the walk checked it, never by the path again: a link a
    // member puts on the way never takes the folder elsewhere (for root, into that member's own folder).
    const QFileInfo updates(QDir::cleanPath(folder));
    const rt::file::WalkedPath way(updates.path());
    if (QString refusal = way.Resolution().refusal; !refusal.isEmpty()) {
        // The rule's sentence made a clause: "the link ... belongs to another user".
        refusal[0] = refusal[0].toLower();
        *unusable = kRefused.arg(folder, refusal.endsWith(QLatin1Char('.')) ? refusal.chopped(1) : refusal);
        return false;
    }
    const int in = way.Target();
    const QByteArray name = QFile::encodeName(updates.fileName());
    struct stat st {};
    // Anything at the name, a link included, is for the folder's check to take or refuse.
    if (in >= 0 && ::fstatat(in, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return true;
    if (!modMain::CallerIsRoot()) {
        *unusable = QStringLiteral("The update folder %1 is missing: only root makes it, as a folder of this "
                                   "user's own there would be refused by every other member's check. No "
                                   "installer is taken from it or put in it.")
                        .arg(folder);
        return false;
    }
    if (in < 0)
        fs::RaiseNotFound(folder);
    fs::MakeFolderIn(in, updates.fileName(), folder);
    return true;
}

int32_t LatestInSharedFolder(const QString& folder) {
    return LatestIn(folder, false);
}

bool IsInstaller(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && fileName.mid(dot + 1).compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0;
}

namespace {

// The number between the marker ending at start and the extension: decimal digits only, within 32 bits.
// Nothing looser: "1e3" read as 1000 would make a genuine installer look old and have it deleted.
std::optional<int32_t> NumberFrom(const QString& fileName, qsizetype start) {
    const qsizetype length = fileName.size() - 4 - start;
    if (length <= 0)
        return std::nullopt;
    int64_t number = 0;
    for (const QChar c : QStringView(fileName).mid(start, length)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        number = number * 10 + (c.unicode() - '0');
        if (number > std::numeric_limits<int32_t>::max())
            return std::nullopt;
    }
    return static_cast<int32_t>(number);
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
    return LatestIn(folder, true);
}

namespace {

void MatchIn(const rt::file::TrustedFolder& updates, const QString& folder) {
    modMain::SharedState& state = modMain::State();
    const QStringList files = fs::NamesIn(updates);
    // The recorded path keeps the separator between folder and name although the folder ends with one;
    // callers rely on that form.
    const auto pathOf = [&folder](const QString& name) { return folder + QLatin1Char('/') + name; };
    const auto own = [&](const QString& name) {
        const std::optional<int32_t> number = OwnInstallerNumber(name, state.ProgramName);
        return number && updates.FileRefusal(name).isEmpty() ? number : std::nullopt;
    };
    bool found = false;
    for (const QString& name : files) {
        const std::optional<int32_t> number = own(name);
        if (number && *number == state.MatchVersion) {
            state.UpdateMatchesVersion = true;
            state.MatchVersionFilePath = pathOf(name);
            found = true;
        }
        rt::ui::DoEvents();
    }
    if (!found)
        return;
    // Only older ones: a newer installer put there since the decision is the next update, not litter. Only
    // those the program would run: a colleague's file is never deleted. One this user may not delete (root's,
    // in the team's Updates folder with the sticky bit) is litter for root to clear, not a failed check.
    for (const QString& name : files) {
        const std::optional<int32_t> number = own(name);
        if (number && *number < state.MatchVersion && pathOf(name) != state.MatchVersionFilePath)
            DeleteOrLeave(updates, folder, name);
        rt::ui::DoEvents();
    }
}

} // namespace

bool FindUpdateSubfolder() {
    const QString folder = modMain::UpdatesFolderPath();
    // A folder refused (a member's link or folder, a file) is no update folder: the caller must not go
    // looking in it by its path.
    rt::file::TrustedFolder updates;
    if (!OpenSharedFolder(folder, updates, false))
        return false;
    // Version 0 is what a thread holds before any newer installer was found: nothing to match then.
    if (modMain::State().MatchVersion > 0)
        MatchIn(updates, folder);
    return true;
}

void FindMatchingUpdateFile(const QString& folder) {
    rt::file::TrustedFolder updates;
    if (OpenSharedFolder(folder, updates, false))
        MatchIn(updates, folder);
}

bool CopyLocalUpdateToSharedFolder() {
    const modMain::SharedState& state = modMain::State();
    modMain::RequireDatabaseFolder(state.DatabasePath());
    if (state.ExePath.isEmpty())
        rt::Raise(errInvalidArgument, QStringLiteral("The program folder is empty: pass the folder the "
                                                     "program runs from"));
    // A file name, never a path: a separator would reach, and delete in, folders other than Updates.
    if (state.ProgramFileName.contains(QLatin1Char('/')) ||
        state.ProgramFileName.contains(QLatin1Char('\\')) || state.ProgramFileName.contains(QChar(0)))
        rt::Raise(errInvalidArgument, QStringLiteral("The program file name holds a path separator: pass "
                                                     "the name alone, without a folder"));
    const QString fileName =
        state.ProgramFileName + kMarker + QString::number(state.VersionNumber) + QStringLiteral(".exe");
    const QString local = state.ExePath + QStringLiteral("/Updates");
    const QString source = local + QLatin1Char('/') + fileName;
    const QString shared = state.DatabasePath() + QStringLiteral("/Updates");
    QString unusable;
    const bool sharedStands = MakeSharedFolder(shared, &unusable);
    if (!fs::FileExists(source) || fileName.startsWith(QLatin1Char('.')))
        return false;
    // Taken only as the program would take it to run: both folders trusted, the installer one it would run.
    rt::file::TrustedFolder from;
    fs::OpenTrustedFolder(local, from);
    if (!from.FileRefusal(fileName).isEmpty())
        return false;
    if (!sharedStands) {
        modMain::Log(unusable);
        return false;
    }
    // From here on both folders are reached only through what their checks opened, whatever is put at their
    // paths meanwhile: a colleague's link swapped in for the team's folder is never written through.
    rt::file::TrustedFolder to;
    if (!OpenSharedFolder(shared, to, false) || !fs::CopyTrustedFile(from, local, fileName, to, shared))
        return false;
    // A program folder this user may not change (root's) keeps its installer; the copy is in place.
    DeleteOrLeave(from, local, fileName);
    return true;
}

} // namespace larkspur::modFunctions
