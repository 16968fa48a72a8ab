#pragma once

#include "runtime/error/RuntimeError.h"

#include <QString>

#include <cstdint>
#include <functional>

// Looks for a newer update installer in the "Updates" folder beside the plan database and offers to run it.
// One object per check.
class VersionUpgrade {
public:
    // True when an installer of a higher revision than ThisVer waits in DatabasePath + "Updates/" (the
    // folder with its trailing separator) and passes every check; the highest such revision is the one
    // offered. Then the user is asked whether to install it now (the box names the file; No is the
    // default), the installer is started on Yes, and the program ends either way. The revision is read from
    // the file's name, so the folder must let no one but the user or root rename files in it: one of
    // another user's, or that group or others may write without the sticky bit, is refused with a box
    // naming it and saying why, and nothing is offered. Each installer is opened once, without following a
    // link, and the file checked is the file started. One that is not a regular file, belongs to neither
    // the user nor root, or may be written by group or others is passed over, named in the error log; when
    // every newer one is, nothing is shown or started, and the program goes on (false).
    bool UpgradeRequired(const QString& AppName, int16_t ThisVer, const QString& DatabasePath);

    // What starts an installer: detached, no shell, the file open on descriptor (the one checked), with the
    // path it was found at. Replaceable for tests; empty restores it. Gives false when it could not start.
    static void SetInstallerStarter(std::function<bool(int descriptor, const QString& path)> starter);

private:
    QString GetProductCode(const QString& DisplayName) const;
    void ShowErrorDetails(const QString& ModuleName, const QString& ProcName, const rt::RuntimeError& e);
};

namespace core {

// Ends the program for an update: through the main window's ordinary close when it is open (so an
// unsaved plan gets its question), otherwise at once.
void EndProgramForUpdate();

} // namespace core
