#pragma once

#include <QString>

#include <functional>

namespace rt {

struct Version {
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
};

// The program folder: the executable's folder unless a test has set another (empty restores it).
QString AppPath();
void SetAppPathForTests(const QString& path);

// This user's own folder for what the program writes for them (the error log, the reports and their list,
// the logo copy), apart from every other user of the program folder: "Orv Software/Torvane" in the user's
// data folder (XDG_DATA_HOME, else ~/.local/share) unless a test has set another (empty restores it).
QString UserDataPath();
void SetUserDataPathForTests(const QString& path);
// Makes UserDataPath() where it is missing, open to this user only. Empty when it is a folder now, else why
// it is not.
QString MakeUserDataPath();

// The executable's file name without its folder.
QString AppExeName();

Version AppVersion();
QString AppVersionText(); // "major.minor.revision"
QString ProductName();    // "Torvane"

// Ends the program at once. The action is replaceable so tests can watch it; an empty action restores the
// default, which ends the process without running any further window event. Gives back the action it
// replaced.
void EndProgram();
std::function<void()> SetEndProgramAction(std::function<void()> action);

} // namespace rt
