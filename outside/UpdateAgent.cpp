#include "outside/UpdateAgent.h"

#include "runtime/settings/Settings.h"

#include <QFileInfo>

void UpdateAgent::RunUpdateCheck(const QString& ProgramFolder, const QString& ProgramFile,
                                 const QString& ProductName, const QString& DatabasePath,
                                 const QString& Password, int16_t& Result) {
    Q_UNUSED(ProgramFolder);
    Q_UNUSED(ProgramFile);
    Q_UNUSED(Password);
    databasePath_ = DatabasePath;
    const QString pending = rt::settings::GetSetting(QString::fromLatin1(kUpdateAgentApp),
                                                     QString::fromLatin1(kUpdateAgentSection), ProductName);
    Result = pending.isEmpty() ? 0 : 1;
}

QString UpdateAgent::SetUpdateFolder() {
    if (databasePath_.isEmpty())
        return QString();
    const QString folder = QFileInfo(databasePath_).absolutePath() + QStringLiteral("/Updates/");
    QString why;
    rt::settings::SaveSetting(QString::fromLatin1(kUpdateAgentApp), QString::fromLatin1(kUpdateAgentSection),
                              QStringLiteral("Update Folder"), folder, &why);
    return why;
}

UpdateAgent& TheUpdateAgent() {
    static UpdateAgent agent;
    return agent;
}
