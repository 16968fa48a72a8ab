#include "updatecheck/clsMain.h"

#include "runtime/db/Database.h"
#include "runtime/settings/Settings.h"
#include "updatecheck/HostHooks.h"
#include "updatecheck/clsADOX.h"
#include "updatecheck/modFunctions.h"
#include "updatecheck/modMain.h"

namespace larkspur {

clsMain::clsMain() {
    hooks::ShowBusyPointer(true);
    // Nothing an earlier object of the thread stored (its program, folder, match) may steer this one.
    modMain::ResetState();
    madeOn_ = modMain::ObjectMade();
}

clsMain::~clsMain() {
    modMain::ObjectReleased(madeOn_);
    hooks::ShowBusyPointer(false);
}

bool clsMain::IsAnUpdateRequired(const QString& strProgramName, const QString& strDatabasePath,
                                 const QString& strDBname, const QString& strDBPassword,
                                 const QString& strVersion, int32_t lngVersion) {
    // Each decision starts empty, so one refused for its arguments leaves nothing for the other members to
    // act on: a match or folder of an earlier call must never choose what the clean-up deletes.
    modMain::ResetState();
    const bool tracing = modMain::TraceSwitchOn();
    const auto trace = [tracing](const char* step) {
        modMain::Trace(tracing, QStringLiteral("IsAnUpdateRequired ") + QLatin1String(step));
    };
    trace("1.0");
    bool result = false;
    trace("2.0");

    QString folder = strDatabasePath;
    if (folder.endsWith(strDBname, Qt::CaseInsensitive))
        folder.chop(strDBname.size());
    trace("3.0");
    folder = modMain::SharedState::DropTrailingSeparator(folder);
    trace("4.0");
    modMain::RequireDatabaseFolder(modMain::SharedState::DropTrailingSeparator(folder));
    // A blank name would make every program's installer this program's.
    if (strProgramName.trimmed().isEmpty())
        rt::Raise(errInvalidArgument, QStringLiteral("The program name is empty: pass the name the "
                                                     "program's installers are named after"));

    modMain::SharedState& state = modMain::State();
    state.ProgramName = strProgramName;
    state.DBName = strDBname;
    state.SetDatabasePath(folder);
    state.DBPassword = strDBPassword;
    state.VersionText = strVersion;
    state.VersionNumber = lngVersion;
    trace("5.0");

    const QString updates = modMain::UpdatesFolderPath();
    QString unusable;
    const bool hasUpdates = modFunctions::MakeSharedFolder(updates, &unusable);
    if (!hasUpdates)
        modMain::Log(unusable);
    trace("6.0");
    QString why;
    if (!rt::settings::SaveSetting(QStringLiteral("Orv"), modMain::SettingsSection(state.ProgramName),
                                   QStringLiteral("AutoUpdate Path"), updates, &why))
        rt::Raise(errPathFileAccess,
                  QStringLiteral("The setting AutoUpdate Path could not be saved. ") + why);
    trace("7.0");

    modMain::OpenConnection();
    clsADOX catalogue;
    if (!catalogue.FindTableVersionWithinDatabase())
        return false; // the table is new and holds this version's stamp

    trace("8.0");
    const std::unique_ptr<rt::db::Recordset> stamps =
        modMain::OpenRecordset(QStringLiteral("SELECT verID, verIDAA FROM tblVersion WHERE verIDAA >= ? "
                                              "ORDER BY verIDAA DESC, verDate DESC"),
                               {QVariant::fromValue<qint32>(state.VersionNumber)});
    if (stamps->AtEOF()) {
        trace("9.0");
        modMain::InsertVersionRecord();
        stamps->Close();
        return false;
    }

    trace("10.0");
    const int32_t latest = hasUpdates ? modFunctions::LatestInSharedFolder(updates) : 0;
    trace("10.1");
    trace("10.2");
    if (latest < 1) {
        trace("13.0");
        result = stamps->Fields(QStringLiteral("verIDAA")).AsLong() > state.VersionNumber;
    } else {
        trace("11.0");
        if (latest > state.VersionNumber) {
            trace("12.0");
            result = true;
            state.MatchVersion = latest;
        }
    }
    trace("14.0");
    stamps->Close();
    return result;
}

bool clsMain::IsUpdateSubfolderFound() {
    return modFunctions::FindUpdateSubfolder();
}

bool clsMain::DoesUpdateMatchVersion() {
    return modMain::State().UpdateMatchesVersion;
}

QString clsMain::MatchVersionFilePath() {
    return modMain::State().MatchVersionFilePath;
}

bool clsMain::IsCopyUpdateFileFromDefaultLocationToAnotherRequired() {
    return false;
}

bool clsMain::IsUpdateFoundOnLocalDrive(const QString& strProgramFileName, const QString& strExePath) {
    modMain::SharedState& state = modMain::State();
    state.ProgramFileName = strProgramFileName;
    state.ExePath = strExePath;
    return modFunctions::CopyLocalUpdateToSharedFolder();
}

} // namespace larkspur
