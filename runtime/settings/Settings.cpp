#include "runtime/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace rt::settings {

namespace {

// Key markers keep keys that hold no value yet; stored values carry their type so that a whole number
// written as such reads back as a number and text reads back as text, whatever it looks like.
const QString kKeyMarker = QStringLiteral(".key");
const QString kTextPrefix = QStringLiteral("sz:");
const QString kDwordPrefix = QStringLiteral("dword:");

QString HiveFile(Hive hive) {
    return hive == Hive::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER.ini")
                                     : QStringLiteral("HKEY_LOCAL_MACHINE.ini");
}

// The settings hold the plan database's key and where it lives: each file is this user's alone. A write
// makes a missing file empty with no access for others first (a write keeps a file's permissions); any
// open, a read included, shuts to others a file made by hand that they could read, before the key is read.
void KeepPrivate(const QString& path, bool create) {
    if (create)
        QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(),
                          O_WRONLY | (create ? O_CREAT : 0) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077))
        ::fchmod(fd, st.st_mode & 0700);
    ::close(fd);
}

std::unique_ptr<QSettings> Open(const QString& fileName, bool forWriting = false) {
    const QString path = StoreFolder() + QLatin1Char('/') + fileName;
    KeepPrivate(path, forWriting);
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}

// "Software\Orv\TVN" -> "Software/Orv/TVN"; empty parts dropped.
QString Group(const QString& keyPath) {
    QStringList parts = QString(keyPath)
                            .replace(QLatin1Char('\\'), QLatin1Char('/'))
                            .split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('/'));
}

// Value names may hold any character; QSettings keys may not hold "/" or "\".
QString ValueKey(const QString& name) {
    QString key = name.isEmpty() ? QStringLiteral("@") : name;
    key.replace(QLatin1Char('%'), QStringLiteral("%25"))
        .replace(QLatin1Char('/'), QStringLiteral("%2F"))
        .replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    return key;
}

bool Written(QSettings& s) {
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace

QString StoreFolder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Orv Software");
}

QVariant ReadValue(Hive hive, const QString& keyPath, const QString& name) {
    auto s = Open(HiveFile(hive));
    const QString key = Group(keyPath) + QLatin1Char('/') + ValueKey(name);
    if (!s->contains(key))
        return {};
    const QString stored = s->value(key).toString();
    if (stored.startsWith(kDwordPrefix)) {
        bool ok = false;
        const uint v = stored.mid(kDwordPrefix.size()).toUInt(&ok, 16);
        return ok ? QVariant(static_cast<int>(v)) : QVariant();
    }
    if (stored.startsWith(kTextPrefix))
        return stored.mid(kTextPrefix.size());
    return stored;
}

bool WriteValue(Hive hive, const QString& keyPath, const QString& name, const QVariant& value) {
    QString stored;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
        stored = kDwordPrefix +
                 QStringLiteral("%1").arg(static_cast<uint>(value.toLongLong()), 8, 16, QLatin1Char('0'));
        break;
    default:
        stored = kTextPrefix + value.toString();
    }
    auto s = Open(HiveFile(hive), true);
    const QString group = Group(keyPath);
    s->setValue(group + QLatin1Char('/') + kKeyMarker, true);
    s->setValue(group + QLatin1Char('/') + ValueKey(name), stored);
    return Written(*s);
}

bool CreateKey(Hive hive, const QString& keyPath) {
    auto s = Open(HiveFile(hive), true);
    // Each level exists on its own, as registry keys do.
    QString path;
    for (const QString& part : Group(keyPath).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += (path.isEmpty() ? QString() : QStringLiteral("/")) + part;
        s->setValue(path + QLatin1Char('/') + kKeyMarker, true);
    }
    return Written(*s);
}

bool KeyExists(Hive hive, const QString& keyPath) {
    auto s = Open(HiveFile(hive));
    const QString group = Group(keyPath);
    if (group.isEmpty())
        return true;
    s->beginGroup(group);
    return !s->childKeys().isEmpty() || !s->childGroups().isEmpty();
}

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue) {
    auto s = Open(app + QStringLiteral(".ini"));
    return s->value(section + QLatin1Char('/') + ValueKey(key), defaultValue).toString();
}

bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    auto s = Open(app + QStringLiteral(".ini"), true);
    s->setValue(section + QLatin1Char('/') + ValueKey(key), value);
    return Written(*s);
}

bool DeleteSetting(const QString& app, const QString& section, const QString& key) {
    auto s = Open(app + QStringLiteral(".ini"), true);
    s->remove(key.isEmpty() ? section : section + QLatin1Char('/') + ValueKey(key));
    return Written(*s);
}

} // namespace rt::settings
