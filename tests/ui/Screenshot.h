#pragma once

#include "ui/main/MainWindowAccess.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace test_support {

// The program's own font while it lives, so windows are laid out as the program shows them.
class ProgramFont {
public:
    ProgramFont() : before_(QApplication::font()) { ui::UseProgramFont(); }
    ~ProgramFont() { QApplication::setFont(before_); }
    ProgramFont(const ProgramFont&) = delete;
    ProgramFont& operator=(const ProgramFont&) = delete;

private:
    QFont before_;
};

// Saves the window's picture as <name>.png in the folder that TORVANE_SHOTS names, when it names one.
inline void Screenshot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("TORVANE_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace test_support
