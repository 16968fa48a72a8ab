#include "runtime/settings/Settings.h"

#include "runtime/error/RuntimeError.h"
#include "runtime/file/FolderOfFile.h"
#include "runtime/file/PlainFile.h"
#include "runtime/file/ReplacingFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace rt::settings {

namespace {

// Key markers keep keys that hold no value yet; stored values carry their type so that a whole number
// written as such reads back as a number and text reads back as text, whatever it looks like.
const QString kKeyMarker = QStringLiteral(".key");
const QString kTextPrefix = QStringLiteral("sz:");
const QString kDwordPrefix = QStringLiteral("dword:");

QString SystemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// One settings file as checked: the folder it is in, opened once by a walk that follows only a link this
// user could have trusted, and the file opened once in that folder. What is read is read from that very
// descriptor, and a write replaces the file in that very folder: a colleague who may rename files in the
// folder a link leads to, and swaps another file in after the check, is never read or written.
struct Checked {
    Checked() = default;
    ~Checked() {
        if (fd >= 0)
            ::close(fd);
    }
    Checked(const Checked&) = delete;
    Checked& operator=(const Checked&) = delete;

    QString refusal; // why the file may not be used, a clause to follow its name; empty when it may
    rt::file::FolderOfFile folder;
    int fd = -1; // the file, or -1 when there is none (nothing to read)
    struct stat st {};
    bool replaced = false; // another file put at the name between the look and the open
};

QString Clause(QString sentence) {
    sentence[0] = sentence[0].toLower();
    return sentence.endsWith(QLatin1Char('.')) ? sentence.chopped(1) : sentence;
}

// The settings hold the plan database's key and where it lives: each file is this user's alone. Nothing but
// a regular file is opened (a pipe or device would hold the program). A link at the name, this user's own
// where no one else could have put it, is followed to the file that holds the settings, and that file is
// the one checked and used. A write makes a missing file empty with no access for others first; any use, a
// read included, shuts to others a file of this user's that they could read, before the key is read. A
// file that cannot be made this user's alone (another user's) is refused.
void Check(const QString& path, bool create, Checked& c) {
    if (create)
        QDir().mkpath(QFileInfo(path).absolutePath());
    struct stat at {};
    const bool link = ::lstat(QFile::encodeName(path).constData(), &at) == 0 && S_ISLNK(at.st_mode);
    if (const QString why = c.folder.Open(path); !why.isEmpty()) {
        if (link)
            c.refusal = QStringLiteral("is a link that is not followed: ") + Clause(why);
        else if (c.folder.Descriptor() < 0 && !link && ::lstat(QFile::encodeName(path).constData(), &at) != 0)
            c.refusal.clear(); // no folder, no file: no settings to read
        else
            c.refusal = QStringLiteral("cannot be reached: ") + Clause(why);
        return;
    }
    const QString subject = link
                                ? QStringLiteral("leads to ") + c.folder.Path() + QStringLiteral(", which is")
                                : QStringLiteral("is");
    const auto notAFile = [&](const struct stat& st) {
        const QString what = rt::file::NotPlainFile(st);
        c.refusal = subject + QLatin1Char(' ') +
                    (what.isEmpty() ? QStringLiteral("not a regular file") : what) +
                    QStringLiteral(", not a file");
    };
    const QByteArray name = QFile::encodeName(c.folder.Name());
    struct stat seen {};
    if (c.folder.Look(seen)) {
        // Not even opened when it is no file: opening a device may do something.
        if (!S_ISREG(seen.st_mode))
            return notAFile(seen);
        c.fd =
            ::openat(c.folder.Descriptor(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    } else if (errno != ENOENT) {
        c.refusal = QStringLiteral("cannot be looked at (") + SystemReason() + QLatin1Char(')');
        return;
    } else if (!create) {
        return; // nothing there yet: no settings to read
    } else {
        c.fd = ::openat(c.folder.Descriptor(), name.constData(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
        if (c.fd < 0 && errno == EEXIST) // made meanwhile by another copy
            c.fd = ::openat(c.folder.Descriptor(), name.constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (c.fd >= 0)
            ::fstat(c.fd, &seen);
    }
    if (c.fd < 0) {
        c.replaced = errno == ENOENT || errno == ELOOP;
        c.refusal = c.replaced ? QStringLiteral("was replaced while it was being looked at")
                               : QStringLiteral("cannot be opened (") + SystemReason() + QLatin1Char(')');
        return;
    }
    struct stat& st = c.st;
    if (::fstat(c.fd, &st) != 0)
        c.refusal = QStringLiteral("cannot be looked at (") + SystemReason() + QLatin1Char(')');
    else if (!S_ISREG(st.st_mode))
        notAFile(st);
    else if ((c.replaced = st.st_dev != seen.st_dev || st.st_ino != seen.st_ino))
        c.refusal = QStringLiteral("was replaced while it was being looked at");
    else if (st.st_uid != ::geteuid())
        c.refusal = subject + QStringLiteral(" another user's file: it cannot be made readable by you alone");
    else if ((st.st_mode & 077) && ::fchmod(c.fd, st.st_mode & 0700) != 0)
        c.refusal = subject + QStringLiteral(" a file that cannot be made readable by you alone (") +
                    SystemReason() + QLatin1Char(')');
}

QString PathOf(const QString& fileName) {
    return StoreFolder() + QLatin1Char('/') + fileName;
}

// The bytes of the file at fd, from its start; false when it cannot be read.
bool ReadAll(int fd, QByteArray& bytes) {
    bytes.clear();
    char buffer[1 << 14];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, n);
        at += n;
    }
}

using Clock = std::chrono::steady_clock;

// How long a save waits for another's before it is refused: a program stopped inside a save (in a debugger,
// say) must not hold every other save of the user, Larkspur's checks included, for ever.
constexpr std::chrono::milliseconds kSaveWait{5000};
std::atomic<std::chrono::milliseconds::rep> gSaveWait{kSaveWait.count()};

QString NotSaved(const QString& fileName, const QString& why) {
    return QStringLiteral("The settings file %1 was not saved: %2").arg(PathOf(fileName), why);
}

QString Busy(const QString& fileName) {
    return NotSaved(fileName,
                    QStringLiteral("another program of yours has been saving it for %1 seconds. If one is "
                                   "stopped (in a debugger, say), let it go on or close it, then try again.")
                        .arg(QString::number(double(gSaveWait.load()) / 1000.0)));
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// An OFD write lock on the very file a Check opened, held until this goes; it goes with its holder however
// that ends. A lock needs the file opened for writing: the checked descriptor may be read only.
class FileLock {
public:
    enum class Outcome { Held, Replaced, Busy, Failed };

    FileLock() = default;
    ~FileLock() {
        if (fd_ >= 0)
            ::close(fd_); // and the lock with it
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Tries until deadline. Replaced when another file stands at the name now: a save that held the lock
    // put its file in place meanwhile, and it is that one that must be locked.
    Outcome Take(const Checked& c, Clock::time_point deadline) {
        fd_ = ::openat(c.folder.Descriptor(), QFile::encodeName(c.folder.Name()).constData(),
                       O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = errno;
            return error_ == ENOENT || error_ == ELOOP ? Outcome::Replaced : Outcome::Failed;
        }
        struct stat opened {};
        if (::fstat(fd_, &opened) != 0) {
            error_ = errno;
            return Outcome::Failed;
        }
        if (!SameFile(opened, c.st))
            return Outcome::Replaced;
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        while (::fcntl(fd_, F_OFD_SETLK, &lock) != 0) {
            if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
                error_ = errno;
                return Outcome::Failed;
            }
            const Clock::time_point now = Clock::now();
            if (now >= deadline)
                return Outcome::Busy;
            std::this_thread::sleep_for(
                std::min<Clock::duration>(std::chrono::milliseconds(5), deadline - now));
        }
        struct stat standing {};
        return c.folder.Look(standing) && SameFile(standing, opened) ? Outcome::Held : Outcome::Replaced;
    }
    QString Reason() const { return QString::fromLocal8Bit(std::strerror(error_)); }

private:
    int fd_ = -1;
    int error_ = 0;
};

// The lock file beside a settings file, which every program of the user that saves it takes, older copies
// included. It is looked at as the settings files are: a link of the user's own is followed as theirs is,
// and only a plain file of the user's is locked. Where none can be had (another user's, a folder, one that
// cannot be opened), nothing is lost: the settings file's own lock keeps this program's saves apart.
class LockFile {
public:
    // False when another program held it until deadline.
    bool Take(const QString& fileName, Clock::time_point deadline) {
        const QString path = PathOf(fileName + QStringLiteral(".lock"));
        for (int attempt = 0; attempt < 3; ++attempt) {
            checked_ = std::make_unique<Checked>();
            lock_ = std::make_unique<FileLock>();
            Check(path, true, *checked_);
            if (!checked_->refusal.isEmpty() && !checked_->replaced)
                break;
            if (checked_->refusal.isEmpty()) {
                const FileLock::Outcome outcome = lock_->Take(*checked_, deadline);
                if (outcome == FileLock::Outcome::Busy)
                    return false;
                if (outcome != FileLock::Outcome::Replaced)
                    break;
            }
        }
        return true;
    }

private:
    std::unique_ptr<Checked> checked_;
    std::unique_ptr<FileLock> lock_;
};

// QSettings reads and writes files by name only: it is given a private copy of the bytes read from the
// descriptor checked, in a folder of this user's alone, and a write puts the copy in place of the file in
// the folder checked, in one step. The file is locked before it is read and stays locked until the store
// goes: that lock is the user's alone, as the file is, whatever stands at the lock file's name.
class Store {
public:
    Store(const QString& fileName, Clock::time_point deadline) : fileName_(fileName) { Open(deadline); }
    bool Usable() const { return settings_ != nullptr; }
    // Why the file cannot be saved, a sentence naming it; empty while it can.
    const QString& Refusal() const { return refusal_; }
    QSettings& Settings() { return *settings_; }
    // The folder the file is in, as checked, and its name there.
    const rt::file::FolderOfFile& Folder() const { return checked_->folder; }
    // Writes what was set into the file, in the folder checked; false, with Refusal() saying why, when it
    // could not be.
    bool Save() {
        settings_->sync();
        if (settings_->status() != QSettings::NoError)
            return Refuse(QStringLiteral("its private copy could not be written in ") + copyFolder_.path() +
                          QStringLiteral("."));
        try {
            rt::file::ReplacingFile file(checked_->folder);
            file.Fill(settings_->fileName());
            file.SetOwnership({mode_t(checked_->st.st_mode & 0700), 0}, false);
            file.Commit();
        } catch (const rt::RuntimeError& e) {
            return Refuse(e.Description());
        }
        return true;
    }

private:
    // Checks and locks the file, then reads it into the private copy; false when it cannot be saved.
    bool Open(Clock::time_point deadline) {
        for (;;) {
            checked_ = std::make_unique<Checked>();
            lock_ = std::make_unique<FileLock>();
            Check(PathOf(fileName_), true, *checked_);
            FileLock::Outcome outcome = FileLock::Outcome::Replaced;
            if (checked_->refusal.isEmpty())
                outcome = lock_->Take(*checked_, deadline);
            else if (!checked_->replaced)
                return Refuse(QStringLiteral("it ") + checked_->refusal +
                              QStringLiteral(". Put that right, then try again."));
            if (outcome == FileLock::Outcome::Held)
                break;
            if (outcome == FileLock::Outcome::Busy)
                return Refuse(Busy(fileName_), false);
            if (outcome == FileLock::Outcome::Failed)
                return Refuse(QStringLiteral("it cannot be opened for writing (") + lock_->Reason() +
                              QStringLiteral("). Put that right, then try again."));
            // Replaced by another save meanwhile: the file it put in place is the one to change.
            if (Clock::now() >= deadline)
                return Refuse(Busy(fileName_), false);
        }
        if (!copyFolder_.isValid())
            return Refuse(QStringLiteral("no private copy of it could be made in ") + QDir::tempPath() +
                          QStringLiteral(" (") + copyFolder_.errorString() + QStringLiteral(")."));
        const QString copy = copyFolder_.filePath(QStringLiteral("settings.ini"));
        QByteArray bytes;
        if (!ReadAll(checked_->fd, bytes))
            return Refuse(QStringLiteral("it could not be read (") + SystemReason() + QStringLiteral(")."));
        QFile file(copy);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return Refuse(QStringLiteral("its private copy could not be written in ") + copyFolder_.path() +
                          QStringLiteral(" (") + file.errorString() + QStringLiteral(")."));
        file.close();
        settings_ = std::make_unique<QSettings>(copy, QSettings::IniFormat);
        return true;
    }
    bool Refuse(const QString& why, bool explain = true) {
        refusal_ = explain ? NotSaved(fileName_, why) : why;
        settings_.reset();
        return false;
    }

    QString fileName_;
    std::unique_ptr<Checked> checked_;
    std::unique_ptr<FileLock> lock_;
    QTemporaryDir copyFolder_;
    std::unique_ptr<QSettings> settings_;
    QString refusal_;
};

// What a settings file held when it was last read, by its bytes: a read of the same bytes is answered from
// memory. The check and the read run every time, as times and size may stay while the text changes (a
// coarse clock, an edit of the same length); only the parse is saved.
using Values = QMap<QString, QVariant>;
struct ReadCopy {
    QByteArray bytes;
    std::shared_ptr<const Values> values;
};

std::mutex gReadMutex;
std::map<QString, ReadCopy>& ReadCopies() {
    static std::map<QString, ReadCopy> copies;
    return copies;
}

void Forget(const QString& fileName) {
    std::lock_guard lock(gReadMutex);
    ReadCopies().erase(PathOf(fileName));
}

// The settings file checked to be read. A save of another thread or program puts its file in place with a
// rename, which can fall between the look and the open: the name is then looked at again, as it now stands.
std::unique_ptr<Checked> CheckToRead(const QString& path) {
    auto checked = std::make_unique<Checked>();
    Check(path, false, *checked);
    for (int again = 0; checked->replaced && again < 3; ++again) {
        checked = std::make_unique<Checked>();
        Check(path, false, *checked);
    }
    return checked;
}

// Every value of the settings file as checked now; null when it may not be used, empty when there is none.
std::shared_ptr<const Values> ReadValues(const QString& fileName) {
    const std::unique_ptr<Checked> held = CheckToRead(PathOf(fileName));
    const Checked& checked = *held;
    if (!checked.refusal.isEmpty())
        return nullptr;
    if (checked.fd < 0)
        return std::make_shared<const Values>();
    QByteArray bytes;
    if (!ReadAll(checked.fd, bytes))
        return nullptr;
    {
        std::lock_guard lock(gReadMutex);
        const auto known = ReadCopies().find(PathOf(fileName));
        if (known != ReadCopies().end() && known->second.bytes == bytes)
            return known->second.values;
    }
    QTemporaryDir copyFolder;
    if (!copyFolder.isValid())
        return nullptr;
    auto values = std::make_shared<Values>();
    {
        const QString copy = copyFolder.filePath(QStringLiteral("settings.ini"));
        QFile file(copy);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return nullptr;
        file.close();
        const QSettings settings(copy, QSettings::IniFormat);
        for (const QString& key : settings.allKeys())
            values->insert(key, settings.value(key));
    }
    std::lock_guard lock(gReadMutex);
    ReadCopies()[PathOf(fileName)] = ReadCopy{bytes, values};
    return values;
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

// Saves of a settings file, one at a time: this program's threads under a mutex, every other program of
// the user under the lock file beside it and the file's own lock. Each save then reads the file as the one
// before left it, so none loses what another just saved. A save that cannot have them all within the wait
// is refused, never made without them.
std::timed_mutex& SaveMutex() {
    static std::timed_mutex mutex;
    return mutex;
}

bool Refused(QString* why, const QString& refusal) {
    if (why)
        *why = refusal;
    return false;
}

// Changes the settings file as change says and writes it whole, one save at a time; false, with why saying
// why, when it may not be used or could not be written.
bool Change(const QString& fileName, const std::function<void(QSettings&)>& change, QString* why) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(gSaveWait.load());
    const std::unique_lock inProcess(SaveMutex(), deadline);
    if (!inProcess.owns_lock())
        return Refused(why, Busy(fileName));
    LockFile lockFile;
    if (!lockFile.Take(fileName, deadline))
        return Refused(why, Busy(fileName));
    Store store(fileName, deadline);
    if (!store.Usable())
        return Refused(why, store.Refusal());
    // What a save killed part way left beside the file goes; one still under way is left.
    rt::file::RemoveLeftStages(store.Folder().Descriptor(), store.Folder().Name());
    change(store.Settings());
    Forget(fileName);
    return store.Save() || Refused(why, store.Refusal());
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
    return CheckToRead(PathOf(fileName))->refusal;
}

std::chrono::milliseconds SetSaveWait(std::chrono::milliseconds wait) {
    return std::chrono::milliseconds(gSaveWait.exchange(wait.count()));
}

QString StoreFolder() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Orv Software");
}

QVariant ReadValue(Hive hive, const QString& keyPath, const QString& name) {
    const auto values = ReadValues(HiveFile(hive));
    if (!values)
        return {};
    const QString key = Group(keyPath) + QLatin1Char('/') + ValueKey(name);
    if (!values->contains(key))
        return {};
    const QString stored = values->value(key).toString();
    if (stored.startsWith(kDwordPrefix)) {
        bool ok = false;
        const uint v = stored.mid(kDwordPrefix.size()).toUInt(&ok, 16);
        return ok ? QVariant(static_cast<int>(v)) : QVariant();
    }
    if (stored.startsWith(kTextPrefix))
        return stored.mid(kTextPrefix.size());
    return stored;
}

bool WriteValue(Hive hive, const QString& keyPath, const QString& name, const QVariant& value, QString* why) {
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
    const QString group = Group(keyPath);
    return Change(
        HiveFile(hive),
        [&](QSettings& s) {
            s.setValue(group + QLatin1Char('/') + kKeyMarker, true);
            s.setValue(group + QLatin1Char('/') + ValueKey(name), stored);
        },
        why);
}

bool CreateKey(Hive hive, const QString& keyPath, QString* why) {
    return Change(
        HiveFile(hive),
        [&](QSettings& s) {
            // Each level exists on its own, as registry keys do.
            QString path;
            for (const QString& part : Group(keyPath).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
                path += (path.isEmpty() ? QString() : QStringLiteral("/")) + part;
                s.setValue(path + QLatin1Char('/') + kKeyMarker, true);
            }
        },
        why);
}

bool KeyExists(Hive hive, const QString& keyPath) {
    const auto values = ReadValues(HiveFile(hive));
    const QString group = Group(keyPath);
    if (!values)
        return false;
    if (group.isEmpty())
        return true;
    const QString within = group + QLatin1Char('/');
    const auto next = values->lowerBound(within);
    return next != values->end() && next.key().startsWith(within);
}

QString GetSetting(const QString& app, const QString& section, const QString& key,
                   const QString& defaultValue) {
    const auto values = ReadValues(AppFile(app));
    if (!values)
        return defaultValue;
    return values->value(section + QLatin1Char('/') + ValueKey(key), defaultValue).toString();
}

bool SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value,
                 QString* why) {
    return Change(
        AppFile(app), [&](QSettings& s) { s.setValue(section + QLatin1Char('/') + ValueKey(key), value); },
        why);
}

bool DeleteSetting(const QString& app, const QString& section, const QString& key, QString* why) {
    return Change(
        AppFile(app),
        [&](QSettings& s) { s.remove(key.isEmpty() ? section : section + QLatin1Char('/') + ValueKey(key)); },
        why);
}

} // namespace rt::settings
