#pragma once

// A folder at a settings file's name while this lives, so that every save of that file is refused; the file
// that stood there before is put back after.

#include "runtime/settings/Settings.h"

#include <QDir>
#include <QFile>

namespace test_support {

class SettingsFileRefused {
public:
    explicit SettingsFileRefused(const QString& fileName)
        : path_(rt::settings::StoreFolder() + QLatin1Char('/') + fileName), had_(QFile::exists(path_)) {
        if (had_)
            QFile::rename(path_, Kept());
        QDir().mkpath(path_);
    }
    ~SettingsFileRefused() {
        QDir().rmdir(path_);
        if (had_)
            QFile::rename(Kept(), path_);
    }
    SettingsFileRefused(const SettingsFileRefused&) = delete;
    SettingsFileRefused& operator=(const SettingsFileRefused&) = delete;
    // The settings file's path, as a refusal names it.
    const QString& Path() const { return path_; }

private:
    QString Kept() const { return path_ + QStringLiteral(".kept"); }

    QString path_;
    bool had_;
};

} // namespace test_support
