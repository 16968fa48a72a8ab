#pragma once

#include <QString>
#include <QVariant>

#include <chrono>

namespace rt::settings {

// Registry hives, each an INI file under $XDG_CONFIG_HOME/Orv Software/. Key paths use "\" (or "/")
// between their parts. Values are text (QString) or 32-bit integers (int) and come back as written:
// text without any trailing NUL.
enum class Hive { CurrentUser, LocalMachine };

QString StoreFolder(); // $XDG_CONFIG_HOME/Orv Software (or ~/.config/Orv Software)

// The names of the settings files in StoreFolder(): a hive's, and an application's ("Torvane.ini").
QString HiveFile(Hive hive);
QString AppFile(const QString& app);
// Each settings file is its user's alone. Why the settings file fileName cannot be used, a clause to follow
// its name ("is a pipe, not a file", "leads to ..., which is another user's file: ..."); empty when it can,
// or is missing. Like every use of the file it shuts to others a file of the user's they could read, and
// never waits on it. While a file is refused, reads find nothing in it and writes to it fail.
QString FileRefusal(const QString& fileName);

QVariant ReadValue(Hive hive, const QString& keyPath, const QString& name); // invalid when missing
// Every save below returns false when the file was not saved, and then puts in why (when given) a sentence
// naming the file, why it was not saved and what to do. A save waits for another program's save of the same
// file for a few seconds at most, then is refused.

// Writes text or a whole number.
bool WriteValue(Hive hive, const QString& keyPath, const QString& name, const QVariant& value,
                QString* why = nullptr);
bool CreateKey(Hive hive, const QString& keyPath, QString* why = nullptr);
bool KeyExists(Hive hive, const QString& keyPath);

// Per-user application settings: one INI file per application name, with sections and keys.
QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value,
                 QString* why = nullptr);
// An empty key deletes the whole section.
bool DeleteSetting(const QString& app, const QString& section, const QString& key = QString(),
                   QString* why = nullptr);

// How long a save waits for another's before it is refused; gives the wait set before. For tests.
std::chrono::milliseconds SetSaveWait(std::chrono::milliseconds wait);

} // namespace rt::settings
