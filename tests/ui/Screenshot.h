#pragma once

#include <QDir>
#include <QWidget>

namespace test_support {

// Saves the window's picture as <name>.png in the folder that TORVANE_SHOTS names, when it names one.
inline void Screenshot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("TORVANE_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace test_support
