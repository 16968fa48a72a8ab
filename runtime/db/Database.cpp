#include "runtime/db/Database.h"

#include "runtime/db/DbInternal.h"
#include "runtime/db/LibraryFiles.h"

#include "runtime/error/RuntimeError.h"
#include "runtime/file/FolderOfFile.h"
#include "runtime/file/PlainFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace rt::db {

namespace {

// How long a second copy of the program waits for a lock before it gives up.
constexpr int kBusyTimeoutMs = 15000;

std::atomic<int> gKeyDerivations{0};

// A handle kept for a path text, and the path its opens name.
struct Kept {
    std::shared_ptr<Connection> conn;
    QString shownAs;
};

// The open handles by the path text an open was given and the password's digest (the password itself is not
// kept). The text only says where to look: a handle is handed out again only while the text leads to the
// very file it has open and that file is still under its name in the folder the handle holds.
struct Registry {
    std::mutex mutex;
    std::map<std::pair<QString, QByteArray>, Kept> open;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

QByteArray PasswordDigest(const QString& password) {
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
}

QByteArray DigestFor(const QString& password, bool readOnly) {
    return PasswordDigest(password) + (readOnly ? QByteArray("ro") : QByteArray());
}

// The path with every link followed, as far as anything stands on it.
QString NormalPath(const QString& path) {
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

FileId IdOf(const struct stat& st) {
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

// The file at a name was not the one expected (by the look taken before the open, or by the caller's).
struct Replaced {};

// A plain data change; anything else (DDL, transaction control) may change the schema the layer
// has learnt.
bool ChangesDataOnly(const QString& sql) {
    static const QRegularExpression dataChange(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|REPLACE)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    return dataChange.match(sql).hasMatch();
}

// Where a database file is opened: the folder it is in, opened once (and kept by the caller), and its name
// there; path is what messages name.
struct Place {
    int folder = -1;
    QString name;
    QString path;
};

// The regular file at name in folder (AT_FDCWD: name is a path), opened without following a link or waiting
// on a pipe; -1 otherwise.
int OpenAt(int folder, const QString& name) {
    const int fd =
        ::openat(folder, QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<FileId> IdentityAt(int folder, const QString& name) {
    struct stat st {};
    if (::fstatat(folder, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return IdOf(st);
}

bool HasPlainHeader(int folder, const QString& name) {
    const int fd = OpenAt(folder, name);
    if (fd < 0)
        return false;
    char header[16];
    const bool plain = ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header) &&
                       std::memcmp(header, "SQLite format 3\0", sizeof header) == 0;
    ::close(fd);
    return plain;
}

// A database file is whole pages of at least 512 bytes; a file of any other size is no database, whatever
// key it is tried with.
bool WholePages(int folder, const QString& name) {
    struct stat st {};
    return ::fstatat(folder, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           st.st_size > 0 && st.st_size % 512 == 0;
}

// True when the file at name, the one opened, may not be written by this user; false when it may, or when
// another stands at its name now.
bool WriteProtected(int folder, const QString& name, const FileId& opened) {
    const QByteArray at = QFile::encodeName(name);
    struct stat st {};
    if (::fstatat(folder, at.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        !(IdOf(st) == opened))
        return false;
    return ::faccessat(folder, at.constData(), W_OK, AT_EACCESS) != 0;
}

// Why a file in folder may not be reached by its path, as the library must where it lets no folder be held:
// others may write in the folder, and could put a link at the file's or its journal's name.
QString UnheldRefusal(int folder, const QString& path) {
    struct stat st {};
    if (::fstat(folder, &st) != 0 ||
        ((st.st_uid == ::geteuid() || st.st_uid == 0) && !(st.st_mode & (S_IWGRP | S_IWOTH))))
        return QString();
    return QStringLiteral("'%1' was not opened: other users may write in its folder, and the SQLite library "
                          "in use cannot be kept to the folder that was checked, so its journal could be "
                          "sent elsewhere through a link. Move the file to a folder only you may write in, "
                          "or use a SQLite library that lets its system calls be replaced.")
        .arg(path);
}

// The format the program has always written (SQLCipher 3's: 1024-byte pages, PBKDF2-SHA1 over 64,000
// rounds, HMAC-SHA1), which later SQLCipher versions read and write only when told so after the key.
bool KeyInTheProgramsFormat(sqlite3* raw, const QString& password) {
    const QByteArray key = password.toUtf8();
    ++gKeyDerivations;
    return sqlite3_key(raw, key.constData(), int(key.size())) == SQLITE_OK &&
           sqlite3_exec(raw, "PRAGMA cipher_compatibility = 3", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Opens and checks one handle on the file at the place given; raises with a clear message, never naming the
// password. expected, when given, is the file that must be the one opened: another there throws Replaced
// before anything is read.
std::shared_ptr<Connection> OpenHandle(const Place& at, const QString& password, bool create,
                                       bool readOnly = false, std::optional<FileId> expected = {}) {
    const QString& path = at.path;
    // The library reaches the file and its journal through the folder checked, by no path; where it lets
    // no folder be held, by the file's path, and only in a folder no one else may write in.
    std::unique_ptr<HeldFolder> held;
    if (GuardLibraryOpens()) {
        held = std::make_unique<HeldFolder>(at.folder);
        if (held->Descriptor() < 0)
            RaiseDb(errDbCannotOpen, QStringLiteral("The file '%1' could not be opened.").arg(path));
    } else if (const QString refused = LibraryRefusal(path); !refused.isEmpty()) {
        RaiseDb(errDbCannotOpen, refused);
    } else if (const QString why = UnheldRefusal(at.folder, path); !why.isEmpty()) {
        RaiseDb(rt::errPathFileAccess, why);
    }
    const int dir = held ? held->Descriptor() : AT_FDCWD;
    const QString name = held ? at.name : path;
    struct stat folderSt {};
    ::fstat(at.folder, &folderSt);
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX |
                      (create ? SQLITE_OPEN_CREATE : 0);
    sqlite3* raw = nullptr;
    StartWatch();
    const int rc = sqlite3_open_v2(
        held ? held->NameOf(name).constData() : QFile::encodeName(path).constData(), &raw, flags, nullptr);
    const OpenWatch watched = StopWatch();
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(raw);
        // The file the name showed a moment ago was not what the library met there.
        if (expected && (watched.refused || !(IdentityAt(dir, name) == expected)))
            throw Replaced{};
        RaiseDb(errDbCannotOpen, QStringLiteral("The file '%1' could not be opened.").arg(path));
    }
    // Which file the handle has: as the library saw it, or (where it cannot be watched) as the name shows.
    std::optional<FileId> opened;
    if (WatchesFiles()) {
        if (watched.seen && !watched.mixed)
            opened = watched.id;
    } else {
        opened = IdentityAt(dir, name);
    }
    if (!opened || (expected && *opened != *expected)) {
        sqlite3_close_v2(raw);
        throw Replaced{};
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (!FenceOffFileSql(raw)) {
        sqlite3_close_v2(raw);
        RaiseDb(errDbCannotOpen,
                QStringLiteral("The file '%1' was not opened: the SQLite library (%2) cannot keep the file's "
                               "own SQL from running.")
                    .arg(path, QString::fromLatin1(sqlite3_libversion())));
    }
    BoundWhatIsLeft(raw);
    if (!readOnly && sqlite3_db_readonly(raw, "main") == 1) {
        sqlite3_close_v2(raw);
        // The library reads a file it could not open for writing: where the file it read may be written
        // after all, something else stood at the name when it tried.
        if (!WriteProtected(dir, name, *opened))
            throw Replaced{};
        RaiseDb(errDbCannotOpen, QStringLiteral("The file '%1' is write protected.").arg(path));
    }
    if (!password.isEmpty() && !KeyInTheProgramsFormat(raw, password)) {
        sqlite3_close_v2(raw);
        RaiseDb(errDbCannotOpen, QStringLiteral("The file '%1' could not be opened.").arg(path));
    }
    // The program writes no CHECK and the open refuses a file that holds one; should one ever pass, no
    // write and no check of the file evaluates it (the quick check would, for every row).
    if (sqlite3_exec(raw, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(raw);
        RaiseDb(errDbCannotOpen, QStringLiteral("The file '%1' could not be opened.").arg(path));
    }
    // The key is derived and checked on the first read.
    QStringList intruders;
    int cookie = -1;
    std::atomic<bool> overran{false};
    int check = SQLITE_OK;
    const int columns = NarrowForTheSchemaRead(raw);
    {
        StatementClock clock(raw, &overran);
        clock.Start(LongestStep());
        check = SchemaIntruders(raw, &intruders, &cookie);
        if (check == SQLITE_OK && intruders.isEmpty())
            check = SchemaBeyondBounds(raw, &intruders);
    }
    if (const QString wide = check == SQLITE_OK ? QString() : TooWideATable(raw); !wide.isEmpty()) {
        check = SQLITE_OK;
        intruders.append(wide);
    }
    WidenAfterTheSchemaRead(raw, columns);
    if (check != SQLITE_OK) {
        const QString why = Shortened(QString::fromUtf8(sqlite3_errmsg(raw)));
        sqlite3_close_v2(raw);
        if ((check & 0xff) == SQLITE_NOMEM)
            RaiseDb(rt::errOutOfMemory, OutOfMemory(path));
        if ((check & 0xff) == SQLITE_INTERRUPT && overran)
            RaiseDb(errDbSqlError,
                    QStringLiteral("The database %1 was not opened: reading its tables ran for more than %2 "
                                   "seconds and was ended. Another program may have changed it.")
                        .arg(path)
                        .arg(LongestStep().count() / 1000.0));
        if ((check & 0xff) == SQLITE_BUSY || (check & 0xff) == SQLITE_LOCKED)
            RaiseDb(errDbFileInUse, QStringLiteral("Could not use '%1'; file already in use.").arg(path));
        if (const QString inTheWay = JournalInTheWay(path, dir, name); !inTheWay.isEmpty())
            RaiseDb(rt::errPathFileAccess, inTheWay);
        if ((check & 0xff) == SQLITE_NOTADB && !password.isEmpty() && !HasPlainHeader(dir, name) &&
            WholePages(dir, name))
            RaiseDb(errDbNotValidPassword, QStringLiteral("Not a valid password for '%1'.").arg(path));
        // A schema the library cannot read (one rewritten by hand, say) is told as what it is.
        if ((check & 0xff) == SQLITE_CORRUPT)
            RaiseDb(errDbUnrecognizedFormat,
                    QStringLiteral("Unrecognized database format '%1': %2.").arg(path, why));
        RaiseDb(errDbUnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path));
    }
    if (!intruders.isEmpty()) {
        sqlite3_close_v2(raw);
        RaiseDb(rt::errPathFileAccess, QStringLiteral("The database %1 was not opened: it holds %2, which "
                                                      "Torvane never puts in a database, so another program "
                                                      "has changed it. Nothing in it was run.")
                                           .arg(path, Listed(intruders)));
    }
    if (create) {
        // Writes the header now, so that the new file is keyed from its first page.
        if (sqlite3_exec(raw, "PRAGMA user_version = 1", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(raw);
            RaiseDb(errDbCannotOpen, QStringLiteral("The file '%1' could not be created.").arg(path));
        }
    }
    auto conn = std::make_shared<Connection>(raw, path, dev_t(opened->device), ino_t(opened->inode),
                                             IdOf(folderSt), std::move(held), name);
    conn->checkedSchema = cookie;
    return conn;
}

} // namespace

namespace {

// The handle kept for the path text, while the text leads to the very file it has open (following links where
// follow says, else naming the file itself) and that file is still under its name in the handle's own folder:
// a look at each, never a walk. Empty otherwise.
std::optional<Kept> KeptFor(const QString& path, const QByteArray& digest, bool follow) {
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    const auto it = reg.open.find(std::make_pair(path, digest));
    if (it == reg.open.end())
        return std::nullopt;
    const Connection& conn = *it->second.conn;
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if (!conn.IsOpen() || (follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0 ||
        !S_ISREG(st.st_mode) || !conn.SameFile(st.st_dev, st.st_ino) || !conn.StillUnderItsName())
        return std::nullopt;
    return it->second;
}

// The shared handle of the file at the place given for one password (read-only handles are shared apart
// from writable ones), kept for the path text key. A link at the name is never followed. expected, when
// given, is the file the handle must have: another standing at its name throws Replaced.
std::shared_ptr<Connection> SharedConnection(const Place& at, const QString& key, const QString& password,
                                             bool readOnly, std::optional<FileId> expected = {}) {
    const QByteArray digest = DigestFor(password, readOnly);
    const QByteArray name = QFile::encodeName(at.name);
    const QString& path = at.path;
    struct stat st {};
    if (at.folder < 0 || ::fstatat(at.folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (expected)
            throw Replaced{};
        RaiseDb(errDbFileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    }
    if (expected && !(IdOf(st) == *expected))
        throw Replaced{};
    // Something other than a file at the name (a folder, a pipe or a link a colleague put there) is named
    // for what it is: "could not find" would send the user looking for a file that stands there.
    if (!S_ISREG(st.st_mode)) {
        // A file again where it was found: what stood there was put in its place for a moment.
        struct stat now {};
        if (::fstatat(at.folder, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(now.st_mode))
            throw Replaced{};
        RaiseDb(errDbFileNotFound,
                QStringLiteral("'%1' is %2, not a file.").arg(path, rt::file::NotPlainFile(st)));
    }
    if (st.st_size == 0)
        RaiseDb(errDbUnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path));
    const FileId seen = IdOf(st);
    struct stat folderSt {};
    ::fstat(at.folder, &folderSt);
    const FileId folder = IdOf(folderSt);

    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    const auto entry = std::make_pair(key, digest);
    const auto old = reg.open.find(entry);
    if (old != reg.open.end()) {
        // The file was replaced behind the handle's back: the old handle reads another file.
        if (!old->second.conn->StillUnderItsName())
            old->second.conn->CloseNow();
        reg.open.erase(old);
    }
    // One handle for this very file in this very folder, whatever path text reached it.
    std::shared_ptr<Connection> conn;
    for (const auto& [k, kept] : reg.open) {
        const Connection& c = *kept.conn;
        if (k.second == digest && c.IsOpen() && c.Identity() == seen && c.FolderIdentity() == folder &&
            c.Name() == at.name) {
            conn = kept.conn;
            break;
        }
    }
    if (!conn)
        conn = OpenHandle(at, password, false, readOnly, seen);
    reg.open[entry] = Kept{conn, path};
    return conn;
}

// A folder opened by its path (links on the way followed, as the caller's own path means), for a plain open.
struct PathFolder {
    explicit PathFolder(const QString& path) {
        const QFileInfo fi(path);
        place.name = fi.fileName();
        place.path = path;
        if (!path.isEmpty() && !place.name.isEmpty())
            place.folder =
                ::open(QFile::encodeName(fi.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    ~PathFolder() {
        if (place.folder >= 0)
            ::close(place.folder);
    }
    PathFolder(const PathFolder&) = delete;
    PathFolder& operator=(const PathFolder&) = delete;
    Place place;
};

// Closes and forgets every handle match picks.
void ReleaseWhere(const std::function<bool(const QString& key, const Connection&)>& match) {
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    std::vector<std::shared_ptr<Connection>> closing;
    for (const auto& [k, kept] : reg.open) {
        if (match(k.first, *kept.conn))
            closing.push_back(kept.conn);
    }
    for (auto it = reg.open.begin(); it != reg.open.end();) {
        if (std::find(closing.begin(), closing.end(), it->second.conn) != closing.end())
            it = reg.open.erase(it);
        else
            ++it;
    }
    for (const auto& conn : closing)
        conn->CloseNow();
}

// Whether another program holds the mark of the regular file at name in folder (see OpenElsewhere).
bool MarkedElsewhere(int folder, const QString& name) {
#ifdef F_OFD_GETLK
    const int fd = OpenAt(folder, name);
    if (fd < 0)
        return false;
    struct stat st {};
    ::fstat(fd, &st);
    const FileId id = IdOf(st);
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    // This program's own marks would answer for it.
    std::vector<Connection*> own;
    for (auto& entry : reg.open) {
        if (entry.second.conn->Identity() == id) {
            entry.second.conn->Unmark();
            own.push_back(entry.second.conn.get());
        }
    }
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kInUseByte;
    probe.l_len = 1;
    const bool elsewhere = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    ::close(fd);
    for (Connection* c : own)
        c->Mark();
    return elsewhere;
#else
    Q_UNUSED(folder);
    Q_UNUSED(name);
    return false;
#endif
}

} // namespace

Database::Database() : d(std::make_unique<Impl>()) {}

Database::~Database() {
    try {
        Close();
    } catch (...) {
        // A destructor cannot report; Close has already given up the connection.
    }
}

std::unique_ptr<Database> Database::OpenShared(const QString& path, const QString& password, bool readOnly) {
    if (const std::optional<Kept> kept = KeptFor(path, DigestFor(password, readOnly), false))
        return Wrap(kept->conn, path);
    const PathFolder folder(path);
    try {
        return Wrap(SharedConnection(folder.place, path, password, readOnly), path);
    } catch (const Replaced&) {
        RaiseDb(rt::errPathFileAccess,
                QStringLiteral("'%1' was replaced by another file while it was being opened.").arg(path));
    }
}

std::unique_ptr<Database> Database::Wrap(std::shared_ptr<Connection> conn, const QString& path) {
    std::unique_ptr<Database> db(new Database());
    db->d->conn = std::move(conn);
    db->d->path = path;
    return db;
}

std::unique_ptr<Database> Database::Open(const QString& path, const QString& password) {
    return OpenShared(path, password, false);
}

std::unique_ptr<Database> Database::OpenReadOnly(const QString& path, const QString& password) {
    return OpenShared(path, password, true);
}

std::unique_ptr<Database> Database::OpenByLinkRule(const QString& path, const QString& password,
                                                   const QString& what, bool readOnly) {
    // The handle of an earlier open, while the name still leads to its file: no walk again.
    if (const std::optional<Kept> kept = KeptFor(path, DigestFor(password, readOnly), true))
        return Wrap(kept->conn, kept->shownAs);
    const QString refused = QStringLiteral("%1 %2 was not opened. ").arg(what, path);
    const rt::file::WalkedPath way(path);
    const rt::file::LinkResolution& to = way.Resolution();
    if (!to.refusal.isEmpty())
        RaiseDb(rt::errPathFileAccess, refused + to.refusal);
    // A way that stopped short (a link that leads nowhere, a folder that shuts the user out) is told as it
    // stopped, as a refused way is.
    if (const QString why = to.found ? QString() : way.Blocked(); !why.isEmpty())
        RaiseDb(rt::errPathFileAccess, refused + why);
    // Nothing at the end of the way, or at a folder on it, is not found: the path is never looked up again,
    // as whatever stands on it now is not what was checked.
    if (!to.found)
        RaiseDb(
            errDbFileNotFound,
            way.MissingFolder().isEmpty()
                ? QStringLiteral("Could not find file '%1'.").arg(to.path)
                // A folder gone from the way is told as such: whoever may write above it could put one
                // of theirs at its name before it is made again.
                : QStringLiteral("Could not find file '%1': the folder %2 is missing, not only the file. ")
                          .arg(to.path, way.MissingFolder()) +
                      rt::file::MakeMissingFolderAgain(way.MissingFolder()));
    try {
        const Place at{way.Folder(), way.Name(), to.path};
        return Wrap(SharedConnection(at, path, password, readOnly, FileId{to.device, to.inode}), to.path);
    } catch (const Replaced&) {
        RaiseDb(rt::errPathFileAccess,
                refused +
                    QStringLiteral("It was replaced while it was being opened: someone who may write in "
                                   "its folder put a link or another file at its name. Try again; "
                                   "nothing was read from or written to what stood there."));
    }
}

std::unique_ptr<Database> Database::OpenIn(const rt::file::FolderOfFile& folder, const QString& password) {
    const Place at{folder.Descriptor(), folder.Name(), folder.Path()};
    try {
        return Wrap(SharedConnection(at, folder.Path(), password, false), folder.Path());
    } catch (const Replaced&) {
        RaiseDb(rt::errPathFileAccess,
                QStringLiteral("'%1' was replaced by another file while it was being opened.")
                    .arg(folder.Path()));
    }
}

std::unique_ptr<Database> Database::Create(const QString& path, const QString& password) {
    const PathFolder folder(path);
    struct stat st {};
    if (folder.place.folder >= 0 &&
        ::fstatat(folder.place.folder, QFile::encodeName(folder.place.name).constData(), &st,
                  AT_SYMLINK_NOFOLLOW) == 0)
        RaiseDb(errDbCannotOpen, QStringLiteral("Database '%1' already exists.").arg(path));
    if (folder.place.folder < 0)
        RaiseDb(errDbCannotOpen, QStringLiteral("The file '%1' could not be created.").arg(path));
    std::shared_ptr<Connection> conn;
    try {
        conn = OpenHandle(folder.place, password, true);
    } catch (const Replaced&) {
        RaiseDb(errDbCannotOpen, QStringLiteral("The file '%1' could not be created.").arg(path));
    }
    {
        Registry& reg = TheRegistry();
        std::lock_guard lock(reg.mutex);
        reg.open[std::make_pair(path, DigestFor(password, false))] = Kept{conn, path};
    }
    return Wrap(std::move(conn), path);
}

bool Database::SameFile(const QString& a, const QString& b) {
    // One name is one location: resolved twice, it could lead two ways while a colleague swaps a folder
    // on its way for a link.
    if (QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath())
        return true;
    return NormalPath(a) == NormalPath(b);
}

std::optional<FileId> Database::IdentityOf(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    // Walked as the open walks it: a link a colleague put on the way tells nothing of the file the open
    // would reach, so it is no file.
    const rt::file::LinkResolution to = rt::file::FollowTrustedLinks(path);
    if (!to.refusal.isEmpty() || !to.found)
        return std::nullopt;
    return FileId{to.device, to.inode};
}

bool Database::OpenElsewhere(const QString& path) {
    if (path.isEmpty())
        return false;
    const rt::file::WalkedPath way(path);
    if (!way.Resolution().refusal.isEmpty() || !way.Resolution().found || way.Folder() < 0)
        return false;
    return MarkedElsewhere(way.Folder(), way.Name());
}

bool Database::OpenElsewhere(const rt::file::FolderOfFile& folder) {
    return folder.Descriptor() >= 0 && MarkedElsewhere(folder.Descriptor(), folder.Name());
}

FileId Database::Identity() const {
    return d->conn ? d->conn->Identity() : FileId{};
}

std::optional<DataStamp> Database::DataVersion() {
    return d->C().Stamp();
}

void Database::ReleaseFile(const QString& path) {
    // Every handle the text was given for, or whose file it leads to or once led to.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QString normal = NormalPath(path);
    struct stat st {};
    const bool there = !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0;
    ReleaseWhere([&](const QString& key, const Connection& conn) {
        return key == path || key == absolute || key == normal || conn.Path() == path ||
               conn.Path() == absolute || conn.Path() == normal ||
               (there && conn.SameFile(st.st_dev, st.st_ino));
    });
}

void Database::ReleaseFile(const rt::file::FolderOfFile& folder) {
    struct stat at {};
    const bool there = ::fstatat(folder.Descriptor(), QFile::encodeName(folder.Name()).constData(), &at,
                                 AT_SYMLINK_NOFOLLOW) == 0;
    struct stat in {};
    const bool open = ::fstat(folder.Descriptor(), &in) == 0;
    ReleaseWhere([&](const QString&, const Connection& conn) {
        return (open && conn.FolderIdentity() == IdOf(in) && conn.Name() == folder.Name()) ||
               (there && conn.SameFile(at.st_dev, at.st_ino));
    });
}

int Database::KeyDerivationCount() {
    return gKeyDerivations.load();
}

void Database::Close() {
    if (!d->conn)
        return;
    if (d->conn->IsOpen()) {
        while (d->ownTrans > 0 && d->conn->transDepth > 0)
            Rollback();
    }
    d->ownTrans = 0;
    d->conn.reset();
}

void Database::CloseAndRelease() {
    std::shared_ptr<Connection> conn = d->conn;
    Close();
    if (!conn)
        return;
    Registry& reg = TheRegistry();
    std::lock_guard lock(reg.mutex);
    // Held by the registry's entries and here only: no object, on any thread, still uses it.
    long kept = 0;
    for (const auto& entry : reg.open)
        kept += entry.second.conn == conn ? 1 : 0;
    if (conn.use_count() != kept + 1)
        return;
    std::erase_if(reg.open, [&conn](const auto& entry) { return entry.second.conn == conn; });
    conn->CloseNow();
}

const QString& Database::Path() const {
    return d->path;
}

sqlite3* Database::Handle() const {
    return d->C().Handle();
}

QString Database::EngineVersion() {
    return QString::fromLatin1(sqlite3_libversion());
}

void Database::CopyInto(Database& target) {
    sqlite3_backup* backup = nullptr;
    {
        // Taken in the order the library takes them, the copy's source first.
        const HeldHandle source(Handle());
        const HeldHandle held(target.Handle());
        backup = sqlite3_backup_init(target.Handle(), "main", Handle(), "main");
        if (!backup)
            throw RuntimeError(errDbOperationInvalid, QString::fromUtf8(sqlite3_errmsg(target.Handle())));
    }
    const int step = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (step == SQLITE_NOMEM)
        RaiseDb(rt::errOutOfMemory, OutOfMemory(Path()));
    if (step != SQLITE_DONE)
        throw RuntimeError(errDbOperationInvalid, QString::fromUtf8(sqlite3_errstr(step)));
}

namespace {

// Whether a check's report of faults is the library running out of memory as it checked: a page it could
// not read for want of memory (SQLITE_NOMEM, 7, or SQLITE_IOERR_NOMEM, 3082), or a report it could not
// make, nothing but its heading. A fault in the file is always named.
bool OutOfMemoryReport(const char* text) {
    if (!text)
        return true;
    static const QRegularExpression kNoMemory(QStringLiteral("error code=(7|3082)\\b"));
    static const QRegularExpression kHeading(QStringLiteral("^\\*\\*\\* in database .* \\*\\*\\*$"));
    const QString report = QString::fromUtf8(text);
    if (report.contains(kNoMemory))
        return true;
    const QStringList lines = report.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return std::all_of(lines.begin(), lines.end(),
                       [](const QString& line) { return kHeading.match(line).hasMatch(); });
}

} // namespace

Database::Soundness Database::QuickCheck() {
    return Check("PRAGMA quick_check(1)");
}

Database::Soundness Database::IntegrityCheck() {
    return Check("PRAGMA integrity_check(1)");
}

Database::Soundness Database::Check(const char* pragma) {
    Connection& c = d->C();
    // Every page of the file is read: a large file takes a while, though far less than this.
    constexpr int kTimesAStatement = 4;
    sqlite3_stmt* st = nullptr;
    int rc = SQLITE_OK;
    bool ok = false;
    bool overran = false;
    {
        const Connection::Timed timed(c, kTimesAStatement);
        rc = sqlite3_prepare_v2(c.Handle(), pragma, -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                ok = text && qstrcmp(text, "ok") == 0;
                if (!ok && OutOfMemoryReport(text))
                    rc = SQLITE_NOMEM;
            }
        }
        sqlite3_finalize(st);
        overran = c.Overran();
    }
    if (ok)
        return Soundness::Sound;
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOMEM)
        RaiseDb(rt::errOutOfMemory, OutOfMemory(c.Path()));
    if (primary == SQLITE_INTERRUPT && overran)
        RaiseDb(errDbSqlError,
                QStringLiteral("The check of %1 for damage ran for more than %2 seconds and was ended, so "
                               "it was not used: another program may have changed it. A very large file "
                               "takes long to check; ask whoever looks after it.")
                    .arg(c.Path())
                    .arg(LongestStep().count() * kTimesAStatement / 1000.0));
    // Ended with another step on the handle: nothing was found either way.
    if (primary == SQLITE_INTERRUPT)
        RaiseDb(errDbSqlError, EndedWithAnother(c.Path()));
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Soundness::Busy : Soundness::Damaged;
}

int Database::Execute(const QString& sql, const QVariantList& params) {
    Connection& c = d->C();
    Statement st(c, sql);
    if (st.ColumnCount() > 0)
        RaiseDb(errDbSelectExecuted, QStringLiteral("Cannot execute a select query."));
    st.Bind(params);
    if (!ChangesDataOnly(sql))
        c.ForgetSchema();
    while (st.Step()) {
    }
    return st.Changes();
}

void Database::ExecuteScript(const QString& sql) {
    Connection& c = d->C();
    const QByteArray text = sql.toUtf8();
    c.ForgetSchema();
    c.LetGoOfRead();
    const Connection::Timed timed(c);
    const int rc = sqlite3_exec(c.Handle(), text.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        c.RaiseLast(rc);
}

QStringList Database::TableNames() const {
    Statement st(d->C(),
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                "'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    QStringList names;
    while (st.Step())
        names << st.Column(0).toString();
    return names;
}

bool Database::TableExists(const QString& name) const {
    return TableNames().contains(name);
}

TableDef Database::TableDefs(const QString& name) const {
    const QString actual = FindTable(d->C(), name);
    if (actual.isEmpty() || actual.startsWith(QLatin1String("sqlite_")))
        RaiseDb(errDbItemNotFound, QStringLiteral("Item not found in this collection."));
    TableDef t;
    t.conn_ = d->conn;
    t.name_ = actual;
    return t;
}

void Database::CreateTableDef(const QString& name, const std::vector<FieldDef>& fields,
                              const QString& primaryKey) {
    Connection& c = d->C();
    if (!FindTable(c, name).isEmpty())
        RaiseDb(errDbTableExists, QStringLiteral("Table '%1' already exists.").arg(name));
    if (fields.empty())
        RaiseDb(errDbOperationInvalid, QStringLiteral("Table '%1' has no fields.").arg(name));
    QStringList parts;
    bool keyed = false;
    for (const FieldDef& f : fields) {
        if (f.AutoNumber) {
            parts << QuoteIdent(f.Name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
            keyed = true;
        } else {
            parts << ColumnSql(f);
        }
    }
    if (!primaryKey.isEmpty() && !keyed)
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(QuoteIdent(primaryKey));
    Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteIdent(name), parts.join(QStringLiteral(", "))));
}

void Database::BeginTrans() {
    Connection& c = d->C();
    if (c.transDepth == 0) {
        c.Exec("BEGIN IMMEDIATE");
        // The write lock is held from here: the schema the writes meet is the one checked now.
        try {
            Statement cookie(c, QStringLiteral("PRAGMA schema_version"));
            cookie.Step();
            RecheckSchema(c, sqlite3_column_int(cookie.Raw(), 0));
        } catch (...) {
            sqlite3_exec(c.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    } else
        c.Exec(QStringLiteral("SAVEPOINT tv%1").arg(c.transDepth).toUtf8().constData());
    ++c.transDepth;
    ++d->ownTrans;
}

void Database::CommitTrans() {
    Connection& c = d->C();
    if (c.transDepth == 0)
        RaiseDb(errDbNoTransaction,
                QStringLiteral("You tried to commit or rollback a transaction without first "
                               "beginning a transaction."));
    if (c.transDepth == 1)
        c.Exec("COMMIT");
    else
        c.Exec(QStringLiteral("RELEASE tv%1").arg(c.transDepth - 1).toUtf8().constData());
    --c.transDepth;
    if (d->ownTrans > 0)
        --d->ownTrans;
}

void Database::Rollback() {
    Connection& c = d->C();
    if (c.transDepth == 0)
        RaiseDb(errDbNoTransaction,
                QStringLiteral("You tried to commit or rollback a transaction without first "
                               "beginning a transaction."));
    --c.transDepth;
    if (d->ownTrans > 0)
        --d->ownTrans;
    // Undone DDL brings an older schema cookie back.
    c.ForgetSchema();
    if (c.transDepth == 0) {
        // An I/O failure may have rolled the transaction back already.
        if (!sqlite3_get_autocommit(c.Handle()))
            c.Exec("ROLLBACK");
    } else {
        const QByteArray sp = QStringLiteral("tv%1").arg(c.transDepth).toUtf8();
        c.Exec(("ROLLBACK TO " + sp).constData());
        c.Exec(("RELEASE " + sp).constData());
    }
}

ReadScope::ReadScope(Database& db) : conn_(db.d->conn) {
    db.d->C().EnterReadScope();
}

ReadScope::~ReadScope() {
    conn_->LeaveReadScope();
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.BeginTrans();
}

Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.Rollback();
        } catch (...) {
            // Leaving scope by an error already under way: the rollback cannot add another.
        }
    }
}

void Transaction::Commit() {
    db_.CommitTrans();
    done_ = true;
}

} // namespace rt::db
