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

// A file others may write can carry SQL of its own into this program: a trigger runs in every write that
// sets it off, a view in every read of it, and a function the schema names runs as the schema is used.
// The program makes neither triggers nor views; a colleague's are refused at the open (SchemaIntruders)
// and, should one be put in the file after the open, never run. Set before anything of the file is read.
bool FenceOffFileSql(sqlite3* raw) {
    const std::pair<int, int> settings[] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},             // no writable_schema, no page writes behind the library
        {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},        // the schema calls no function with side effects
        {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0}, // fts3_tokenizer never takes or tells an address
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
        {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
    };
    for (const auto& [option, value] : settings) {
        int now = -1;
        if (sqlite3_db_config(raw, option, value, &now) != SQLITE_OK || now != value)
            return false;
    }
    return true;
}

// The longest string, blob or row the library makes or reads: well above the largest the program stores
// (a logo of 16,000,000 pixels kept as a BMP at 32 bits a pixel is 64 MB), and far below what would
// exhaust the memory of a computer it runs on.
constexpr int kLongestValue = 128 << 20;
// The longest SQL text, the schema's own statements among them; the program's are a few kilobytes.
constexpr int kLongestSql = 1'000'000;

// Bounds what a file's plain tables and indexes can make the library do.
void BoundWhatIsLeft(sqlite3* raw) {
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, kLongestValue);
    sqlite3_limit(raw, SQLITE_LIMIT_SQL_LENGTH, kLongestSql);
}

// The format the program has always written (SQLCipher 3's: 1024-byte pages, PBKDF2-SHA1 over 64,000
// rounds, HMAC-SHA1), which later SQLCipher versions read and write only when told so after the key.
bool KeyInTheProgramsFormat(sqlite3* raw, const QString& password) {
    const QByteArray key = password.toUtf8();
    ++gKeyDerivations;
    return sqlite3_key(raw, key.constData(), int(key.size())) == SQLITE_OK &&
           sqlite3_exec(raw, "PRAGMA cipher_compatibility = 3", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One piece of SQL text as SQLite reads it: a name (bare or quoted), a literal, or a mark; blanks and
// comments are none.
struct SqlToken {
    std::string_view text;
    bool name = false;    // a name, bare or quoted
    bool bare = false;    // an unquoted name, which a keyword is too
    bool literal = false; // a string, a number
};

std::vector<SqlToken> SqlTokens(std::string_view sql) {
    const auto isNameChar = [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80;
    };
    std::vector<SqlToken> tokens;
    const size_t n = sql.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = sql[i];
        if (std::isspace(c)) {
            ++i;
        } else if (sql.substr(i, 2) == "--") {
            const size_t end = sql.find('\n', i);
            i = end == std::string_view::npos ? n : end + 1;
        } else if (sql.substr(i, 2) == "/*") {
            const size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? n : end + 2;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            // A doubled quote stands for itself; a bracket closes at the first ']'.
            const char close = c == '[' ? ']' : char(c);
            size_t j = i + 1;
            while (j < n && !(sql[j] == close && (close == ']' || j + 1 >= n || sql[j + 1] != close)))
                j += sql[j] == close ? 2 : 1;
            const size_t end = std::min(j + 1, n);
            tokens.push_back({sql.substr(i, end - i), c != '\'', false, c == '\''});
            i = end;
        } else if (std::isdigit(c) ||
                   (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
            size_t j = i;
            while (j < n && (isNameChar(sql[j]) || sql[j] == '.'))
                ++j;
            tokens.push_back({sql.substr(i, j - i), false, false, true});
            i = j;
        } else if (isNameChar(c)) {
            size_t j = i;
            while (j < n && isNameChar(sql[j]))
                ++j;
            tokens.push_back({sql.substr(i, j - i), true, true, false});
            i = j;
        } else if (sql.substr(i, 3) == "->>" || sql.substr(i, 2) == "->") {
            const size_t len = sql.substr(i, 3) == "->>" ? 3 : 2;
            tokens.push_back({sql.substr(i, len)});
            i += len;
        } else {
            tokens.push_back({sql.substr(i, 1)});
            ++i;
        }
    }
    return tokens;
}

bool IsKeyword(const SqlToken& t, std::initializer_list<std::string_view> words) {
    return t.bare && std::any_of(words.begin(), words.end(), [&](std::string_view w) {
               return t.text.size() == w.size() &&
                      std::equal(w.begin(), w.end(), t.text.begin(), [](char word, char text) {
                          return std::toupper(static_cast<unsigned char>(text)) == word;
                      });
           });
}

// Whether the expression in tokens [from, to) calls a function: a name before "(" that is none of the
// keywords an expression puts there, or an operator SQLite carries out by calling one (LIKE, GLOB,
// REGEXP, MATCH, -> and ->>).
bool CallsAFunction(const std::vector<SqlToken>& t, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        if (t[i].text == "->" || t[i].text == "->>" || IsKeyword(t[i], {"LIKE", "GLOB", "REGEXP", "MATCH"}))
            return true;
        if (t[i].name && i + 1 < to && t[i + 1].text == "(" &&
            !IsKeyword(t[i], {"AND", "OR", "NOT", "IN", "IS", "BETWEEN", "CASE", "WHEN", "THEN", "ELSE",
                              "CAST", "EXISTS", "ESCAPE", "DISTINCT", "FROM"}))
            return true;
    }
    return false;
}

// The CHECK and DEFAULT clauses of a CREATE TABLE statement that call a function, each as "a CHECK" or
// "a DEFAULT"; the program writes neither (a default it writes is a number, a string or NULL).
QStringList ClausesCallingAFunction(std::string_view createTable) {
    const std::vector<SqlToken> t = SqlTokens(createTable);
    QStringList found;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        const bool check = IsKeyword(t[i], {"CHECK"});
        if (!(check || IsKeyword(t[i], {"DEFAULT"})) || t[i + 1].text != "(")
            continue;
        size_t close = i + 2;
        for (int depth = 1; close < t.size(); ++close) {
            depth += t[close].text == "(" ? 1 : t[close].text == ")" ? -1 : 0;
            if (depth == 0)
                break;
        }
        if (CallsAFunction(t, i + 2, close)) {
            const QString what = check ? QStringLiteral("a CHECK") : QStringLiteral("a DEFAULT");
            if (!found.contains(what))
                found << what;
        }
    }
    return found;
}

// Another's name for a message: one line, and no longer than a name need be.
QString ShownName(const unsigned char* text) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text)).simplified().left(80);
}

// What the file's schema holds that the program never makes, each as "a trigger, "name""; reading the
// schema is what checks the key. Beyond triggers and views (which never run here, see FenceOffFileSql),
// anything of the schema's own that runs as the tables are read or written: a virtual table, a generated
// column, an index on an expression or with a WHERE, a CHECK or DEFAULT that calls a function. Tables,
// columns and plain indexes an older file holds are left alone. The library refuses a schema it cannot
// parse, or whose stored type is not what its statement makes. The second read sees the schema as SQLite
// parsed it, in one statement with the schema cookie it was read under (cookie, when given).
// Once the file is open only what would run is looked for (runsOnly): triggers and views never do.
// Returns the library's result code of the reads.
int SchemaIntruders(sqlite3* raw, QStringList* found, int* cookie = nullptr, bool runsOnly = false) {
    sqlite3_stmt* st = nullptr;
    int rc = runsOnly
                 ? SQLITE_DONE
                 : sqlite3_prepare_v2(
                       raw, "SELECT type, name FROM main.sqlite_master WHERE type NOT IN ('table', 'index')",
                       -1, &st, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW)
            break;
        const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const QString what = type == QLatin1String("trigger") ? QStringLiteral("a trigger")
                             : type == QLatin1String("view")  ? QStringLiteral("a view")
                                                              : QStringLiteral("an entry of type ") + type;
        found->append(QStringLiteral("%1, \"%2\"").arg(what, ShownName(sqlite3_column_text(st, 1))));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE || !found->isEmpty())
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    // A table's columns and indexes are asked of ordinary tables only: a virtual table's module would be
    // started to answer.
    rc = sqlite3_prepare_v2(
        raw,
        "SELECT 0, schema_version, NULL FROM main.pragma_schema_version "
        "UNION ALL SELECT 1, l.name, NULL FROM pragma_table_list AS l "
        "WHERE l.schema = 'main' AND l.type NOT IN ('table', 'shadow', 'view') "
        "UNION ALL SELECT 2, l.name, x.name FROM pragma_table_list AS l, "
        "pragma_table_xinfo(CASE WHEN l.type IN ('table', 'shadow') THEN l.name END, 'main') AS x "
        "WHERE l.schema = 'main' AND x.hidden IN (2, 3) "
        "UNION ALL SELECT 3 + i.partial, i.name, NULL FROM pragma_table_list AS l, "
        "pragma_index_list(CASE WHEN l.type IN ('table', 'shadow') THEN l.name END, 'main') AS i "
        "WHERE l.schema = 'main' AND (i.partial OR EXISTS "
        "(SELECT 1 FROM pragma_index_xinfo(i.name, 'main') WHERE cid = -2)) "
        "UNION ALL SELECT 5, name, sql FROM main.sqlite_master WHERE type = 'table' AND sql IS NOT NULL",
        -1, &st, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(st);
        if (rc != SQLITE_ROW)
            break;
        const QString name = ShownName(sqlite3_column_text(st, 1));
        switch (sqlite3_column_int(st, 0)) {
        case 0:
            if (cookie)
                *cookie = sqlite3_column_int(st, 1);
            break;
        case 1:
            found->append(QStringLiteral("a virtual table, \"%1\"").arg(name));
            break;
        case 2:
            found->append(QStringLiteral("a generated column, \"%1\" of \"%2\"")
                              .arg(ShownName(sqlite3_column_text(st, 2)), name));
            break;
        case 3:
            found->append(QStringLiteral("an index on an expression, \"%1\"").arg(name));
            break;
        case 4:
            found->append(QStringLiteral("a partial index, \"%1\"").arg(name));
            break;
        default: {
            const std::string_view sql(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                       size_t(sqlite3_column_bytes(st, 2)));
            for (const QString& clause : ClausesCallingAFunction(sql))
                found->append(QStringLiteral("%1 that calls a function, on \"%2\"").arg(clause, name));
        }
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What a refused schema holds, for the message: a few are enough to tell what happened to the file.
QString Listed(const QStringList& found) {
    QString listed = found.mid(0, 3).join(QStringLiteral("; "));
    if (found.size() > 3)
        listed += QStringLiteral(" and %1 more").arg(found.size() - 3);
    return listed;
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
    // The key is derived and checked on the first read.
    QStringList intruders;
    int cookie = -1;
    const int check = SchemaIntruders(raw, &intruders, &cookie);
    if (check != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(raw));
        sqlite3_close_v2(raw);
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

void RecheckSchema(Connection& c, int cookie) {
    if (c.checkedSchema == cookie)
        return;
    QStringList found;
    int now = -1;
    const int rc = SchemaIntruders(c.Handle(), &found, &now, true);
    if (rc != SQLITE_OK)
        c.RaiseLast(rc);
    if (!found.isEmpty())
        RaiseDb(
            rt::errPathFileAccess,
            QStringLiteral("The database %1 now holds %2, which Torvane never puts in a database: another "
                           "program has changed it since it was opened here. Nothing in it was run.")
                .arg(c.Path(), Listed(found)));
    c.checkedSchema = now;
}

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
    // Nothing at the end of the way, or at a folder on it, is not found: the path is never looked up again,
    // as whatever stands on it now is not what was checked.
    if (!to.found)
        RaiseDb(errDbFileNotFound, QStringLiteral("Could not find file '%1'.").arg(to.path));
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
    sqlite3_backup* backup = sqlite3_backup_init(target.Handle(), "main", Handle(), "main");
    if (!backup)
        throw RuntimeError(errDbOperationInvalid, QString::fromUtf8(sqlite3_errmsg(target.Handle())));
    const int step = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE)
        throw RuntimeError(errDbOperationInvalid, QString::fromUtf8(sqlite3_errstr(step)));
}

Database::Soundness Database::QuickCheck() {
    return Check("PRAGMA quick_check(1)");
}

Database::Soundness Database::IntegrityCheck() {
    return Check("PRAGMA integrity_check(1)");
}

Database::Soundness Database::Check(const char* pragma) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(Handle(), pragma, -1, &st, nullptr);
    bool ok = false;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            ok = text && qstrcmp(text, "ok") == 0;
        }
    }
    sqlite3_finalize(st);
    if (ok)
        return Soundness::Sound;
    const int primary = rc & 0xff;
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
    return sqlite3_changes(c.Handle());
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
