#include "runtime/db/Connection.h"

#include "runtime/db/DbInternal.h"
#include "runtime/db/LibraryFiles.h"

#include "runtime/error/RuntimeError.h"
#include "runtime/file/PlainFile.h"
#include "runtime/text/Characters.h"

#include <QFile>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace rt::db {

void RaiseDb(int number, const QString& description) {
    throw rt::RuntimeError(number, description);
}

namespace {

// Statements kept per connection; the engine's lookups use a few dozen texts.
constexpr size_t kKeptStatements = 64;

// How many of the library's steps pass between two looks at the clock: a microsecond's work. A step may
// take far longer (a value of many megabytes made or compared): the watchdog (StatementClock) ends those.
constexpr int kStepsBetweenLooks = 100;
// The program's statements take milliseconds; one running far longer is doing what a file others may
// write has made it do.
std::atomic<qint64> gLongestStepMs{30'000};

// At most units UTF-16 units of UTF-8 text that may be many megabytes long, cut between characters, decoded
// from only as much of it as they and the two units after them can come from: no unit takes more than four
// bytes, a malformed byte run replaced included.
QString LeadingText(const char* utf8, qsizetype bytes, int units) {
    const qsizetype enough = (qsizetype(units) + 2) * 4;
    return rt::LeadingUnits(QString::fromUtf8(utf8, std::min(bytes, enough)), units);
}

std::atomic<quint64> gHandlesOpened{0};

// Statements whose results are fixed when they are compiled (most pragmas bake the table layout in)
// are compiled afresh for every use; the schema cookie pragma reads the file when it runs.
bool Reusable(const QString& sql) {
    static const QString schemaVersion = QStringLiteral("PRAGMA schema_version");
    return !sql.startsWith(QLatin1String("PRAGMA"), Qt::CaseInsensitive) || sql == schemaVersion;
}

} // namespace

PreparedStatement::~PreparedStatement() {
    sqlite3_finalize(stmt);
}

Connection::Connection(sqlite3* handle, const QString& path, dev_t device, ino_t inode, FileId folderId,
                       std::unique_ptr<HeldFolder> folder, const QString& name)
    : handle_(handle), serial_(++gHandlesOpened), path_(path), device_(device), inode_(inode),
      folderId_(folderId), folder_(std::move(folder)), name_(name), clock_(handle, &overran_) {
    sqlite3_progress_handler(handle_, kStepsBetweenLooks, &Connection::PastDeadline, this);
    Mark();
}

std::chrono::milliseconds Database::LongestStatement(std::chrono::milliseconds bound) {
    return std::chrono::milliseconds(gLongestStepMs.exchange(bound.count()));
}

std::chrono::milliseconds LongestStep() {
    return std::chrono::milliseconds(gLongestStepMs.load());
}

HeldHandle::HeldHandle(sqlite3* handle) : mutex_(handle ? sqlite3_db_mutex(handle) : nullptr) {
    sqlite3_mutex_enter(mutex_);
}

HeldHandle::~HeldHandle() {
    sqlite3_mutex_leave(mutex_);
}

Connection::Timed::Timed(Connection& c, int times) : c_(c), held_(c.handle_) {
    // Started already, the clock times a step of this thread's that this one is part of: its bound stands.
    if (c_.clock_.Running())
        return;
    const std::chrono::milliseconds bound = LongestStep() * times;
    c_.overran_.store(false);
    c_.stepBound_.store(bound.count());
    started_ = c_.clock_.Start(bound);
}

Connection::Timed::~Timed() {
    if (started_)
        c_.clock_.Stop();
}

int Connection::PastDeadline(void* self) {
    return static_cast<Connection*>(self)->clock_.Overdue() ? 1 : 0;
}

int Connection::Folder() const {
    return folder_ ? folder_->Descriptor() : AT_FDCWD;
}

bool Connection::StillUnderItsName() const {
    struct stat st {};
    return ::fstatat(Folder(), QFile::encodeName(name_).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode) && SameFile(st.st_dev, st.st_ino);
}

std::optional<DataStamp> Connection::Stamp() {
    sqlite3* handle = Handle();
    if (sqlite3_txn_state(handle, "main") == SQLITE_TXN_WRITE)
        return std::nullopt;
    // As a read begins the library compares the file's change counter with the one it last saw, and counts a
    // change it finds; its own commits it counts as it makes them.
    ReadSnapshot read(*this);
    unsigned int version = 0;
    if (sqlite3_file_control(handle, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return std::nullopt;
    return DataStamp{serial_, version};
}

// A lock of the open file description (not of the process): SQLite closing its own descriptors of the
// file leaves it alone, and it goes with this descriptor.
void Connection::Mark() {
#ifdef F_OFD_SETLK
    if (mark_ >= 0 || !handle_)
        return;
    const int fd = OpenSameFile();
    if (fd < 0)
        return;
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kInUseByte;
    lock.l_len = 1;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return;
    }
    mark_ = fd;
#endif
}

int Connection::OpenSameFile() const {
    const int fd = ::openat(Folder(), QFile::encodeName(name_).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !SameFile(st.st_dev, st.st_ino)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void Connection::Unmark() {
    if (mark_ >= 0)
        ::close(mark_);
    mark_ = -1;
}

Connection::~Connection() {
    CloseNow();
}

sqlite3* Connection::Handle() const {
    if (!handle_)
        RaiseDb(errDbClosed, QStringLiteral("Object invalid or no longer set."));
    return handle_;
}

void Connection::CloseNow() {
    Unmark();
    {
        std::lock_guard hold(holdMutex_);
        LetGoOfReadLocked();
        sqlite3_finalize(hold_);
        hold_ = nullptr;
    }
    std::lock_guard lock(cacheMutex_);
    DropKeptLocked();
    clock_.Unwatch();
    if (handle_) {
        // Statements in use are finalised as their users finish; close_v2 closes the file then.
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
}

void Connection::DropKeptLocked() {
    kept_.clear();
    plans_.clear();
    ++generation_;
}

std::unique_ptr<PreparedStatement> Connection::TakeStatement(const QString& sql) {
    std::lock_guard lock(cacheMutex_);
    const auto it = kept_.find(sql);
    if (it == kept_.end())
        return nullptr;
    std::unique_ptr<PreparedStatement> p = std::move(it->second);
    kept_.erase(it);
    p->lastUse = ++useClock_;
    return p;
}

void Connection::GiveBack(std::unique_ptr<PreparedStatement> p) {
    sqlite3_reset(p->stmt);
    sqlite3_clear_bindings(p->stmt);
    std::lock_guard lock(cacheMutex_);
    // Compiled under a schema since replaced, closed, a copy of one already kept, or not for reuse.
    if (!handle_ || p->generation != generation_ || !Reusable(p->sql) || kept_.count(p->sql))
        return;
    if (kept_.size() >= kKeptStatements) {
        auto oldest = kept_.begin();
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->second->lastUse < oldest->second->lastUse)
                oldest = it;
        }
        kept_.erase(oldest);
    }
    const QString key = p->sql;
    kept_.emplace(key, std::move(p));
}

quint64 Connection::Generation() {
    std::lock_guard lock(cacheMutex_);
    return generation_;
}

void Connection::SeeSchemaCookie(int cookie) {
    std::lock_guard lock(cacheMutex_);
    if (schemaCookie_ && *schemaCookie_ == cookie)
        return;
    if (schemaCookie_)
        DropKeptLocked();
    schemaCookie_ = cookie;
}

void Connection::ForgetSchema() {
    std::lock_guard lock(cacheMutex_);
    DropKeptLocked();
    schemaCookie_.reset();
}

void Connection::EnterReadScope() {
    std::lock_guard lock(holdMutex_);
    ++readScopes_;
}

void Connection::LeaveReadScope() {
    std::lock_guard lock(holdMutex_);
    if (--readScopes_ == 0)
        LetGoOfReadLocked();
}

void Connection::HoldRead() {
    std::lock_guard lock(holdMutex_);
    if (readScopes_ == 0 || holding_)
        return;
    sqlite3* handle = Handle();
    // The first read after the schema changed reads it again: as long as a statement may take.
    const Timed timed(*this);
    if (!hold_ && sqlite3_prepare_v2(handle, "PRAGMA schema_version", -1, &hold_, nullptr) != SQLITE_OK)
        RaiseLast(sqlite3_extended_errcode(handle));
    if (sqlite3_step(hold_) == SQLITE_ROW) {
        holding_ = true;
        return;
    }
    const int rc = sqlite3_extended_errcode(handle);
    sqlite3_reset(hold_);
    RaiseLast(rc);
}

void Connection::LetGoOfRead() {
    std::lock_guard lock(holdMutex_);
    LetGoOfReadLocked();
}

void Connection::LetGoOfReadLocked() {
    if (holding_)
        sqlite3_reset(hold_);
    holding_ = false;
}

std::optional<OpenPlan> Connection::FindPlan(const QString& key) {
    std::lock_guard lock(cacheMutex_);
    const auto it = plans_.find(key);
    if (it == plans_.end())
        return std::nullopt;
    return it->second;
}

void Connection::KeepPlan(const QString& key, const OpenPlan& plan) {
    std::lock_guard lock(cacheMutex_);
    if (plans_.size() >= kKeptStatements)
        plans_.clear();
    plans_[key] = plan;
}

QString JournalInTheWay(const QString& path, int folder, const QString& name) {
    // The names SQLite keeps a database's journal under, looked at in the folder the library uses.
    static const std::pair<const char*, const char*> kJournals[] = {{"-journal", "its journal"},
                                                                    {"-wal", "its write-ahead log"},
                                                                    {"-shm", "its write-ahead log's index"}};
    for (const auto& [suffix, kept] : kJournals) {
        struct stat st {};
        if (::fstatat(folder, QFile::encodeName(name + QLatin1String(suffix)).constData(), &st,
                      AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const QString what = rt::file::NotPlainFile(st);
        if (what.isEmpty())
            continue;
        return QStringLiteral("The plan database %1 cannot be used while %2 beside it is %3: SQLite keeps %4 "
                              "under that name, and never follows a link or waits on a pipe there. Someone "
                              "who may write in that folder put it there; remove it, then try again.")
            .arg(path, path + QLatin1String(suffix), what, QLatin1String(kept));
    }
    return QString();
}

QString OutOfMemory(const QString& path) {
    return QStringLiteral("Out of memory: a statement on %1 needed more memory than Torvane lets the SQLite "
                          "library have, and was ended: another program may have changed the file. Nothing "
                          "of that statement was kept.")
        .arg(path);
}

QString EndedWithAnother(const QString& path) {
    return QStringLiteral("A statement on %1 was ended because another statement on that file, one that ran "
                          "far too long, had to be stopped while it was open. Nothing of that statement was "
                          "kept; try again.")
        .arg(path);
}

void Connection::RaiseLast(int rc, const QString& context) const {
    // The library's message may quote the file's own SQL or values.
    const QString message = handle_ ? Shortened(QString::fromUtf8(sqlite3_errmsg(handle_))) : QString();
    const QString where = context.isEmpty() ? QString() : context + QStringLiteral(": ");
    // Whatever the library makes of what stands at its journal's name, that is what the user is told.
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
        if (const QString inTheWay = JournalInTheWay(path_, Folder(), name_); !inTheWay.isEmpty())
            RaiseDb(errPathFileAccess, inTheWay);
        break;
    default:
        break;
    }
    switch (rc & 0xff) {
    case SQLITE_INTERRUPT:
        if (overran_)
            RaiseDb(errDbSqlError,
                    QStringLiteral("A statement on %1 ran for more than %2 seconds and was ended: another "
                                   "program may have changed the file. Nothing of that statement was kept.")
                        .arg(path_)
                        .arg(stepBound_.load() / 1000.0));
        RaiseDb(errDbSqlError, EndedWithAnother(path_));
    case SQLITE_NOMEM:
        RaiseDb(rt::errOutOfMemory, OutOfMemory(path_));
    default:
        break;
    }
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        RaiseDb(errDbLocked,
                QStringLiteral("Couldn't update; currently locked by another user of '%1'.").arg(path_));
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            RaiseDb(errDbDuplicateKey,
                    QStringLiteral("The changes you requested to the table were not successful "
                                   "because they would create duplicate values in the index "
                                   "or primary key."));
        RaiseDb(errDbSqlError, where + message);
    case SQLITE_READONLY:
        // The library writes only while the name still leads to the file it has open.
        if (rc == SQLITE_READONLY_DBMOVED)
            RaiseDb(rt::errPathFileAccess,
                    QStringLiteral("Nothing was written to %1: it was moved, or a link or another file was "
                                   "put at its name, after it was opened, by someone who may write in its "
                                   "folder. Try again.")
                        .arg(path_));
        RaiseDb(errDbReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    case SQLITE_NOTADB:
        RaiseDb(errDbUnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path_));
    default:
        RaiseDb(errDbSqlError, where + message);
    }
}

void Connection::Exec(const char* sql) {
    LetGoOfRead();
    const Timed timed(*this);
    const int rc = sqlite3_exec(Handle(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        RaiseLast(rc);
}

std::unique_ptr<PreparedStatement> Statement::Compile(Connection& conn, const QString& sql, bool raise) {
    sqlite3* handle = conn.Handle();
    const quint64 generation = conn.Generation();
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    sqlite3_stmt* raw = nullptr;
    // Compiling reads the file's schema where it changed.
    const Connection::Timed timed(conn);
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &raw, &tail) != SQLITE_OK) {
        sqlite3_finalize(raw);
        if (!raise)
            return nullptr;
        // Ended past its bound or its memory, it is told as such.
        if (const int rc = sqlite3_errcode(handle); rc == SQLITE_INTERRUPT || rc == SQLITE_NOMEM)
            conn.RaiseLast(rc);
        const QString message = Shortened(QString::fromUtf8(sqlite3_errmsg(handle)));
        RaiseDb(errDbSqlError, QStringLiteral("Invalid SQL statement: %1").arg(message));
    }
    auto p = std::make_unique<PreparedStatement>(raw, sql, generation);
    // One statement per call: anything after it but blanks and semicolons is refused.
    bool one = raw != nullptr;
    for (const char* c = tail; one && c && *c; ++c)
        one = *c == ';' || *c == ' ' || *c == '\t' || *c == '\r' || *c == '\n';
    if (one)
        return p;
    if (raise)
        RaiseDb(errDbSqlError, QStringLiteral("Invalid SQL statement: the text holds no statement, or more "
                                              "than one."));
    return nullptr;
}

std::unique_ptr<Statement> Statement::TryPrepare(Connection& conn, const QString& sql) {
    std::unique_ptr<PreparedStatement> p = conn.TakeStatement(sql);
    if (!p)
        p = Compile(conn, sql, false);
    if (!p)
        return nullptr;
    return std::unique_ptr<Statement>(new Statement(conn, std::move(p)));
}

Statement::Statement(Connection& conn, std::unique_ptr<PreparedStatement> p)
    : conn_(conn), p_(std::move(p)) {}

Statement::Statement(Connection& conn, const QString& sql) : conn_(conn), p_(conn.TakeStatement(sql)) {
    if (!p_)
        p_ = Compile(conn, sql, true);
}

Statement::~Statement() {
    conn_.GiveBack(std::move(p_));
}

void Statement::Bind(const QVariantList& params) {
    const int expected = sqlite3_bind_parameter_count(p_->stmt);
    if (expected != params.size())
        RaiseDb(errDbSqlError, QStringLiteral("Parameter count mismatch: expected %1, given %2.")
                                   .arg(expected)
                                   .arg(params.size()));
    // A failed bind's error is read before another thread's call on the handle replaces it.
    const HeldHandle held(sqlite3_db_handle(p_->stmt));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant v = ToBindable(params[i]);
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(p_->stmt, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(p_->stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::ULongLong:
            case QMetaType::ULong:
                if (v.toULongLong() > quint64(INT64_MAX))
                    rt::Raise(rt::errOverflow);
                rc = sqlite3_bind_int64(p_->stmt, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(p_->stmt, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(p_->stmt, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray s = v.toString().toUtf8();
                rc = sqlite3_bind_text(p_->stmt, i + 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            conn_.RaiseLast(rc);
    }
}

bool Statement::Step() {
    if (!sqlite3_stmt_readonly(p_->stmt))
        conn_.LetGoOfRead();
    const Connection::Timed timed(conn_);
    const int rc = sqlite3_step(p_->stmt);
    changes_ = sqlite3_changes(conn_.Handle());
    lastRowid_ = sqlite3_last_insert_rowid(conn_.Handle());
    // A step the watchdog interrupts may still give its row, the library looking for the interrupt only
    // later: the statement's next step, timed afresh, meets it, and is told of the statement's own overrun.
    overran_ = overran_ || conn_.Overran();
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const int code = sqlite3_extended_errcode(conn_.Handle());
    if (overran_)
        conn_.SetOverran();
    conn_.RaiseLast(code);
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(p_->stmt);
}

QVariant Statement::Column(int i) const {
    switch (sqlite3_column_type(p_->stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(p_->stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(p_->stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(p_->stmt, i)),
                                          sqlite3_column_bytes(p_->stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(p_->stmt, i)),
                                   sqlite3_column_bytes(p_->stmt, i)));
    default:
        return QVariant();
    }
}

QVariant Statement::Column(int i, int width) const {
    // Every call on a column takes the handle's lock: a column read whole asks its type once.
    if (width <= 0)
        return Column(i);
    const int type = sqlite3_column_type(p_->stmt, i);
    if (type != SQLITE_TEXT && type != SQLITE_BLOB)
        return Column(i);
    const char* utf8 = reinterpret_cast<const char*>(sqlite3_column_text(p_->stmt, i));
    return QVariant(LeadingText(utf8, sqlite3_column_bytes(p_->stmt, i), width));
}

ReadSnapshot::ReadSnapshot(Connection& conn) {
    conn.HoldRead();
    st_ = std::make_unique<Statement>(conn, QStringLiteral("PRAGMA schema_version"));
    // Left on its row until released: the read transaction stays open meanwhile.
    if (st_->Step())
        cookie_ = sqlite3_column_int(st_->Raw(), 0);
    conn.SeeSchemaCookie(cookie_);
    RecheckSchema(conn, cookie_);
}

QString QuoteIdent(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

int TypeFromDeclared(const QString& declared, int* size, int* declaredWidth) {
    QString t = declared.trimmed().toUpper();
    int width = 0;
    const int open = t.indexOf(QLatin1Char('('));
    if (open >= 0) {
        width = t.mid(open + 1, t.indexOf(QLatin1Char(')')) - open - 1).trimmed().toInt();
        t = t.left(open).trimmed();
    }
    int type = dbText;
    if (t == QLatin1String("YESNO") || t == QLatin1String("BIT") || t == QLatin1String("BOOLEAN"))
        type = dbBoolean;
    else if (t == QLatin1String("SHORT") || t == QLatin1String("SMALLINT"))
        type = dbInteger;
    else if (t == QLatin1String("LONG") || t == QLatin1String("INTEGER") || t == QLatin1String("INT") ||
             t == QLatin1String("COUNTER"))
        type = dbLong;
    else if (t == QLatin1String("SINGLE") || t == QLatin1String("FLOAT4"))
        type = dbSingle;
    else if (t == QLatin1String("DOUBLE") || t == QLatin1String("FLOAT") || t == QLatin1String("REAL"))
        type = dbDouble;
    else if (t == QLatin1String("DATETIME") || t == QLatin1String("DATE"))
        type = dbDate;
    else if (t == QLatin1String("MEMO") || t == QLatin1String("LONGTEXT"))
        type = dbMemo;
    else if (t == QLatin1String("LONGBINARY") || t == QLatin1String("BLOB") ||
             t == QLatin1String("OLEOBJECT"))
        type = dbLongBinary;
    if (size)
        *size = type == dbText ? (width > 0 ? width : 255) : 0;
    if (declaredWidth)
        *declaredWidth = type == dbText ? std::max(width, 0) : 0;
    return type;
}

QString FindTable(Connection& conn, const QString& name) {
    Statement st(conn, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? "
                                      "COLLATE NOCASE"));
    st.Bind({name});
    return st.Step() ? st.Column(0).toString() : QString();
}

bool IsAutoNumber(Connection& conn, const QString& table, const QString& column) {
    int autoinc = 0;
    const QByteArray t = table.toUtf8();
    const QByteArray c = column.toUtf8();
    if (sqlite3_table_column_metadata(conn.Handle(), nullptr, t.constData(), c.constData(), nullptr, nullptr,
                                      nullptr, nullptr, &autoinc) != SQLITE_OK)
        return false;
    return autoinc != 0;
}

std::vector<ColumnInfo> TableColumns(Connection& conn, const QString& table) {
    std::vector<ColumnInfo> cols;
    Statement st(conn, QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdent(table)));
    while (st.Step()) {
        ColumnInfo c;
        c.name = st.Column(1).toString();
        c.type = TypeFromDeclared(st.Column(2).toString(), &c.size);
        if (!st.Column(4).isNull())
            c.defaultLiteral = st.Column(4).toString();
        c.primaryKey = st.Column(5).toInt() != 0;
        cols.push_back(c);
    }
    for (ColumnInfo& c : cols)
        c.autoNumber = c.primaryKey && IsAutoNumber(conn, table, c.name);
    return cols;
}

} // namespace rt::db
