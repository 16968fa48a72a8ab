#pragma once

#include "updatecheck/Larkspur.h"

#include <QtGlobal>

namespace larkspur {

// The update decision for one calling program. Every clsMain and clsADOX of a thread shares that
// thread's stored values and database connection: creating a clsMain empties them and closes the
// connection, and so does each IsAnUpdateRequired before it starts (one refused for its arguments leaves
// them empty); releasing any clsMain closes the thread's connection, and releasing the last one made on a
// thread, there, lets go of the thread's values too.
class LARKSPUR_EXPORT clsMain : public _clsMain {
public:
    clsMain();
    ~clsMain() override;
    clsMain(const clsMain&) = delete;
    clsMain& operator=(const clsMain&) = delete;

    // strDatabasePath is the database's folder or its full path; strDBname its file name. The password
    // is the caller's own and is kept only in this thread's stored values.
    bool IsAnUpdateRequired(const QString& strProgramName, const QString& strDatabasePath,
                            const QString& strDBname, const QString& strDBPassword, const QString& strVersion,
                            int32_t lngVersion) override;
    bool IsUpdateSubfolderFound() override;
    bool DoesUpdateMatchVersion() override;
    QString MatchVersionFilePath() override;
    bool IsCopyUpdateFileFromDefaultLocationToAnotherRequired() override;
    // True when the local installer of the caller's version was found and moved into the shared folder.
    bool IsUpdateFoundOnLocalDrive(const QString& strProgramFileName, const QString& strExePath) override;

private:
    quint64 madeOn_ = 0; // the data of the thread that made it
};

} // namespace larkspur
