#include "runtime/app/AppInfo.h"
#include "runtime/ui/ProgramFont.h"
#include "tests/support/KeptState.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// Puts back after each test (its fixture included) what the test changed that would outlive it.
class KeepStateListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { test_support::SaveKeptState(); }
    void OnTestEnd(const ::testing::TestInfo&) override { test_support::RestoreKeptState(); }
};

} // namespace

// Every test run gets its own HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR so no test touches a
// user's settings or files. Windows are laid out in the program's own font.
int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/.local/share").toLocal8Bit().constData(), 1);
    // Qt wants a private runtime folder and warns on every run without one.
    const QString runtime = home.path() + "/runtime";
    if (!QDir().mkpath(runtime) ||
        !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return 2;
    setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
    QApplication app(argc, argv);
    rt::ui::UseProgramFont();
    // A test that ends the program without watching for it fails, rather than ending the run quietly.
    rt::SetEndProgramAction([] { ADD_FAILURE() << "the program was ended (Abort on an error box?)"; });
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new KeepStateListener);
    return RUN_ALL_TESTS();
}
