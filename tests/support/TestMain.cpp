#include "runtime/app/AppInfo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

// Every test run gets its own HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR so no test touches a user's
// settings.
int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
    // Qt wants a private runtime folder and warns on every run without one.
    const QString runtime = home.path() + "/runtime";
    if (!QDir().mkpath(runtime) ||
        !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return 2;
    setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    // A test that ends the program without watching for it fails, rather than ending the run quietly.
    rt::SetEndProgramAction([] { ADD_FAILURE() << "the program was ended (Abort on an error box?)"; });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
