#include "runtime/settings/Settings.h"

#include "runtime/file/PlainFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <utility>

namespace rt::settings {

namespace {

// Key markers keep keys that hold no value yet; stored values carry their type so that a whole number
// written as such reads back as a number and text reads back as text, whatever it looks like.
const QString kKeyMarker = QStringLiteral(".key");
const QString kTextPrefix = QStringLiteral("sz:");
const QString kDwordPrefix = QStringLiteral("dword:");

// What QSettings may be given for one settings file, after a look that never waits on it.
struct Checked {
    QString path;    // the file itself: the name, or where this user's link at the name leads
    QString refusal; // why the file may not be used, a clause to follow its name; empty when it may
};

QString SystemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The settings hold the plan database's key and where it lives: each file is this user's alone. QSettings
// opens a file by its name and would wait for ever on a pipe or device there, so nothing but a regular file
// reaches it. A link at the name, this user's own where no one else could have put it, is followed to the
// file that holds the settings, and that file is the one checked and used. A write makes a missing file
// empty with no access for others first (a write keeps a file's permissions); any use, a read included,
// shuts to others a file of this user's that they could read, before the key is read. A file that cannot
// be made this user's alone (another user's) is refused.
Checked Check(const QString& path, bool create) {
    if (create)
        QDir().mkpath(QFileInfo(path).absolutePath());
    QString target = path;
    QString subject = QStringLiteral("is");
    std::optional<std::pair<quint64, quint64>> seen; // device and inode the link rule reached
    struct stat at {};
    if (::lstat(QFile::encodeName(path).constData(), &at) == 0 && S_ISLNK(at.st_mode)) {
        const rt::file::LinkResolution to = rt::file::FollowTrustedLinks(path);
        if (!to.refusal.isEmpty()) {
            QString why = to.refusal;
            why[0] = why[0].toLower();
            return {QString(), QStringLiteral("is a link that is not followed: ") +
                                   (why.endsWith(QLatin1Char('.')) ? why.chopped(1) : why)};
        }
        target = to.path;
        subject = QStringLiteral("leads to ") + target + QStringLiteral(", which is");
        if (to.found)
            seen = std::make_pair(to.device, to.inode);
    }
    const auto notAFile = [&] {
        const QString what = rt::file::NotPlainFile(target);
        return Checked{QString(), subject + QLatin1Char(' ') +
                                      (what.isEmpty() ? QStringLiteral("not a regular file") : what) +
                                      QStringLiteral(", not a file")};
    };
    // Not even opened when it is no file: opening a device may do something.
    if (!rt::file::NotPlainFile(target).isEmpty())
        return notAFile();
    int fd = rt::file::OpenPlainFile(target, O_RDONLY);
    if (fd < 0 && errno == ENOENT && create) {
        fd = rt::file::OpenPlainFile(target, O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0 && errno == EEXIST) // made meanwhile by another copy
            fd = rt::file::OpenPlainFile(target, O_RDONLY);
    }
    if (fd < 0) {
        if (errno == ENOENT && !seen)
            return {target, QString()}; // nothing there yet: no settings to read
        if (errno == EINVAL)
            return notAFile();
        if (errno == ENOENT || errno == ELOOP)
            return {QString(), QStringLiteral("was replaced while it was being looked at")};
        return {QString(), QStringLiteral("cannot be opened (") + SystemReason() + QLatin1Char(')')};
    }
    Checked checked{target, QString()};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        checked = {QString(), QStringLiteral("cannot be looked at (") + SystemReason() + QLatin1Char(')')};
    else if (seen && (quint64(st.st_dev) != seen->first || quint64(st.st_ino) != seen->second))
        checked = {QString(), QStringLiteral("was replaced while it was being looked at")};
    else if (st.st_uid != ::geteuid())
        checked = {QString(), subject + QStringLiteral(" another user's file: it cannot be made readable by "
                                                       "you alone")};
    else if ((st.st_mode & 077) && ::fchmod(fd, st.st_mode & 0700) != 0)
        checked = {QString(), subject +
                                  QStringLiteral(" a file that cannot be made readable by you alone (") +
                                  SystemReason() + QLatin1Char(')')};
    ::close(fd);
    return checked;
}

QString PathOf(const QString& fileName) {
    return StoreFolder() + QLatin1Char('/') + fileName;
}

// The settings file, or nothing when it may not be used (reads then find nothing and writes fail).
std::unique_ptr<QSettings> Open(const QString& fileName, bool forWriting = false) {
    const Checked checked = Check(PathOf(fileName), forWriting);
    if (!checked.refusal.isEmpty())
        return nullptr;
    return std::make_unique<QSettings>(checked.path, QSettings::IniFormat);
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

QString HiveFile(Hive hive) {
    return hive == Hive::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER.ini")
                                     : QStringLiteral("HKEY_LOCAL_MACHINE.ini");
}

QString AppFile(const QString& app) {
    return app + QStringLiteral(".ini");
}

QString FileRefusal(const QString& fileName) {
    return Check(PathOf(fileName), false).refusal;
}

QString StoreFolder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Orv Software");
}

QVariant ReadValue(Hive hive, const QString& keyPath, const QString& name) {
    auto s = Open(HiveFile(hive));
    if (!s)
        return {};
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
    if (!s)
        return false;
    const QString group = Group(keyPath);
    s->setValue(group + QLatin1Char('/') + kKeyMarker, true);
    s->setValue(group + QLatin1Char('/') + ValueKey(name), stored);
    return Written(*s);
}

bool CreateKey(Hive hive, const QString& keyPath) {
    auto s = Open(HiveFile(hive), true);
    if (!s)
        return false;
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
    if (!s)
        return false;
    if (group.isEmpty())
        return true;
    s->beginGroup(group);
    return !s->childKeys().isEmpty() || !s->childGroups().isEmpty();
}

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue) {
    auto s = Open(AppFile(app));
    if (!s)
        return defaultValue;
    return s->value(section + QLatin1Char('/') + ValueKey(key), defaultValue).toString();
}

bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value) {
    auto s = Open(AppFile(app), true);
    if (!s)
        return false;
    s->setValue(section + QLatin1Char('/') + ValueKey(key), value);
    return Written(*s);
}

bool DeleteSetting(const QString& app, const QString& section, const QString& key) {
    auto s = Open(AppFile(app), true);
    if (!s)
        return false;
    s->remove(key.isEmpty() ? section : section + QLatin1Char('/') + ValueKey(key));
    return Written(*s);
}

} // namespace rt::settings
