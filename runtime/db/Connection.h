#pragma once

// The data-access layer's own side of an open file: one shared SQLite handle per (file, password) with
// its kept statements, and a statement taken from it for one use. Private to runtime/db.

#include "runtime/db/DbTypes.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_mutex;
struct sqlite3_stmt;

namespace rt::db {

[[noreturn]] void RaiseDb(int number, const QString& description);

class HeldFolder;

// Why the database at path (reached as name in the folder folder, or AT_FDCWD and its path) cannot be used
// because of what stands at its journal's name beside it (a link, a folder, a pipe), for the user; empty
// when nothing there is in the way. The library opens its journal without following a link and refuses a
// pipe or device there.
QString JournalInTheWay(const QString& path, int folder, const QString& name);

// The byte an open handle's mark locks: well past SQLite's own lock bytes (1 GiB and the 512 after it),
// which no page ever holds.
inline constexpr off_t kInUseByte = 0x40000000 + 0x10000;
// The bytes of claimed numbers (see Database::ClaimNumber): number n locks byte kClaimBase + n, far past any
// page.
inline constexpr off_t kClaimBase = off_t(1) << 40;

// Ends what the library does on a handle once a deadline has passed. The progress handler, which the library
// consults every so many steps of its machine, ends the running step at its first look past the deadline
// (Overdue); that ends that statement alone. An interrupt of the handle would also end, for as long as they
// stay open, the other statements open on it, other threads' reads between two rows among them: so one
// thread shared by every handle interrupts only a step still running a grace after its deadline (a quarter
// of its bound, at most a second), one long step of the machine (a value of many megabytes made, a function
// called) where the handler is never consulted. It sets overran either way. A clock watches its handle from
// its making until Unwatch or its end (one lock each); starting and stopping it, once a step, take no lock
// and wake the thread only when the deadline is earlier than any it waits for. The handle must stay open
// while it is watched.
class StatementClock {
public:
    StatementClock(sqlite3* handle, std::atomic<bool>* overran);
    ~StatementClock();
    StatementClock(const StatementClock&) = delete;
    StatementClock& operator=(const StatementClock&) = delete;

    // False, starting nothing, while a deadline started is not yet stopped. Only the thread that holds the
    // handle (HeldHandle) starts and stops it, so that the deadline is always the running step's.
    bool Start(std::chrono::milliseconds bound);
    // Whether a deadline started is not yet stopped.
    bool Running() const { return until_.load() != 0; }
    // Once this returns the handle is never interrupted for the deadline stopped.
    void Stop();
    // Whether the deadline started has passed (set overran when it has); for the progress handler, whose
    // true ends the step.
    bool Overdue();
    // Once this returns the handle is never interrupted by this clock.
    void Unwatch();

    // The watching thread's side: interrupts the handle if the step is still running a grace after its
    // deadline (steady clock, ns), and answers when to look again, or 0 or less when there is nothing to
    // look for.
    qint64 EndIfOverdue(qint64 now);

private:
    std::atomic<qint64> until_{0}; // steady clock, ns; 0 stopped, below 0 being or been ended
    std::atomic<qint64> grace_{0}; // ns
    sqlite3* handle_;
    std::atomic<bool>* overran_;
    std::atomic<bool> watched_;
};

// The handle held by this thread through the library's own mutex of it, which each of the library's calls
// on the handle takes as well: another thread's call on a shared handle waits until it is let go. A step and
// the reading of its error under one hold make the error read that step's own. It nests on one thread;
// nothing is held for no handle.
class HeldHandle {
public:
    explicit HeldHandle(sqlite3* handle);
    ~HeldHandle();
    HeldHandle(const HeldHandle&) = delete;
    HeldHandle& operator=(const HeldHandle&) = delete;

private:
    sqlite3_mutex* mutex_;
};

// How long one step of a statement may run (see Database::LongestStatement).
std::chrono::milliseconds LongestStep();

// What an open learnt about one result column from the statement's metadata.
struct ResultColumn {
    QString name;
    int type = dbText;
    int size = 0;
    int textWidth = 0; // the n of a TEXT(n) column: how much of its value a read keeps; 0 keeps it whole
    bool declared = false;
    bool autoNumber = false;
    QString origin; // column of the base table, empty when the column cannot be written
};

// One compiled statement, kept by its connection between uses.
struct PreparedStatement {
    PreparedStatement(sqlite3_stmt* s, const QString& text, quint64 gen)
        : stmt(s), sql(text), generation(gen) {}
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    sqlite3_stmt* stmt;
    QString sql;
    quint64 generation; // the connection's schema generation it was compiled under
    quint64 lastUse = 0;
    // Result columns as read under the schema cookie below; reread once the cookie moves on.
    std::optional<int> columnsCookie;
    std::vector<ResultColumn> columns;
};

// How an open's table name or SQL text resolves: the text compiled, and the base table whose rows
// carry their rowid in column 0 (empty when the open is read only by nature).
struct OpenPlan {
    QString sql;
    QString base;
};

// One open SQLite handle. Shared by every Database object opened on the same (file, password).
// Keeps its compiled statements for reuse; a statement in use is out of the cache until given back.
class Connection {
public:
    // folder, when given, is the checked folder the handle opened its file in, as name there: the
    // connection keeps it until it is destroyed, as the library reaches its journal through it for as long
    // as the handle lives. Without one, name is the file's path.
    // folderId is the folder's device and inode.
    Connection(sqlite3* handle, const QString& path, dev_t device, ino_t inode, FileId folderId,
               std::unique_ptr<HeldFolder> folder, const QString& name);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Handle() const; // raises 3420 once the handle has been released
    const QString& Path() const { return path_; }
    bool IsOpen() const { return handle_ != nullptr; }
    bool SameFile(dev_t device, ino_t inode) const { return device_ == device && inode_ == inode; }
    FileId Identity() const { return {quint64(device_), quint64(inode_)}; }
    // See Database::DataVersion.
    std::optional<DataStamp> Stamp();
    // The folder the file was opened in.
    FileId FolderIdentity() const { return folderId_; }
    // The file's folder (AT_FDCWD without a held folder) and its name there, for the *at() calls.
    int Folder() const;
    const QString& Name() const { return name_; }
    // True while the file the handle opened is still the regular file under its name in its folder: a file
    // put in its place (a restore, a link) is not.
    bool StillUnderItsName() const;
    void CloseNow(); // finalises every kept statement, then closes
    // The mark that tells other programs the file is open (see Database::OpenElsewhere); Mark does
    // nothing on a closed handle.
    void Mark();
    void Unmark();
    // A new descriptor of the file the handle opened, looked for under its name without following a link
    // or waiting on a pipe; -1 when the name no longer leads to that file.
    int OpenSameFile() const;

    // Raises the error matching the handle's last failure.
    [[noreturn]] void RaiseLast(int rc, const QString& context = QString()) const;
    void Exec(const char* sql);

    // A kept statement for the text, taken out of the cache; empty when there is none.
    std::unique_ptr<PreparedStatement> TakeStatement(const QString& sql);
    // Gives a statement back, reset and unbound, for the next use of its text.
    void GiveBack(std::unique_ptr<PreparedStatement> p);
    quint64 Generation();
    // Told the schema cookie an open read; what was learnt under another schema is dropped.
    void SeeSchemaCookie(int cookie);
    // The schema may have changed in a way the cookie does not tell (DDL undone by a rollback).
    void ForgetSchema();
    std::optional<OpenPlan> FindPlan(const QString& key);
    void KeepPlan(const QString& key, const OpenPlan& plan);

    // Read scopes: while one lives, the first read opens a read transaction that stays open until a
    // write, a transaction command or the end of the last scope.
    void EnterReadScope();
    void LeaveReadScope();
    void HoldRead();
    void LetGoOfRead();

    int transDepth = 0;
    // The schema cookie the file's schema was last checked under (see RecheckSchema).
    std::atomic<int> checkedSchema{-1};

    // Holds the handle and times one step of a statement on it while it lives: a step that runs longer than
    // Database::LongestStatement (times times) is ended, and RaiseLast, called while it lives, says so. The
    // clock starts once the handle is held, so a step's wait for another thread's is not part of its time.
    class Timed {
    public:
        explicit Timed(Connection& c, int times = 1);
        ~Timed();
        Timed(const Timed&) = delete;
        Timed& operator=(const Timed&) = delete;

    private:
        Connection& c_;
        HeldHandle held_;
        bool started_ = false;
    };
    // Whether the timed step was ended for running past its bound; asked while its Timed lives.
    bool Overran() const { return overran_; }
    // Counts the timed step as ended for its own overrun: a step of a statement the watchdog ended at an
    // earlier step, which gave its row before the library met the interrupt. While its Timed lives.
    void SetOverran() { overran_.store(true); }

private:
    struct QStringHash {
        size_t operator()(const QString& s) const noexcept { return qHash(s); }
    };
    void DropKeptLocked();
    void LetGoOfReadLocked();
    static int PastDeadline(void* self);

    sqlite3* handle_;
    quint64 serial_; // this handle's number among every handle the program opened
    QString path_;
    dev_t device_;
    ino_t inode_;
    int mark_ = -1; // descriptor holding the mark, -1 without one
    FileId folderId_;
    std::unique_ptr<HeldFolder> folder_;
    QString name_;
    std::atomic<qint64> stepBound_{0}; // the timed step's bound, ms
    std::atomic<bool> overran_{false};
    StatementClock clock_;

    std::mutex cacheMutex_;
    std::unordered_map<QString, std::unique_ptr<PreparedStatement>, QStringHash> kept_;
    std::unordered_map<QString, OpenPlan, QStringHash> plans_;
    std::optional<int> schemaCookie_;
    quint64 generation_ = 0;
    quint64 useClock_ = 0;

    std::mutex holdMutex_;
    int readScopes_ = 0;
    sqlite3_stmt* hold_ = nullptr; // stays on its row while the read is held
    bool holding_ = false;
};

// A compiled statement for one use: taken from its connection's cache or prepared, and given back
// reset when done (finalised instead when the connection has been closed meanwhile).
class Statement {
public:
    Statement(Connection& conn, const QString& sql); // raises 3129 when the text does not compile
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Empty when the text does not compile; raises nothing for that.
    static std::unique_ptr<Statement> TryPrepare(Connection& conn, const QString& sql);

    void Bind(const QVariantList& params);
    bool Step(); // true while a row is available
    // The handle's count of rows changed and its last rowid inserted as the last step left them, read
    // while it held the handle: another thread's step since has its own.
    int Changes() const { return changes_; }
    qint64 LastRowid() const { return lastRowid_; }
    int ColumnCount() const;
    QVariant Column(int i) const; // raw storage value
    // The same, but a text or blob read as text of at most width UTF-16 units (a TEXT(width) column's
    // value), never decoded whole however long it is stored.
    QVariant Column(int i, int width) const;
    sqlite3_stmt* Raw() const { return p_->stmt; }
    PreparedStatement& Prepared() { return *p_; }

private:
    Statement(Connection& conn, std::unique_ptr<PreparedStatement> p);
    // Empty when the text does not compile, or with raise, raises why (3129, or what RaiseLast says).
    static std::unique_ptr<PreparedStatement> Compile(Connection& conn, const QString& sql, bool raise);

    Connection& conn_;
    std::unique_ptr<PreparedStatement> p_;
    int changes_ = 0;
    qint64 lastRowid_ = 0;
    bool overran_ = false; // a step of it was ended for running past its bound
};

// Holds one read transaction across an open, so that its lookups and its query see one schema
// and take the file lock once, and tells the schema cookie they see.
class ReadSnapshot {
public:
    explicit ReadSnapshot(Connection& conn);
    int Cookie() const { return cookie_; }
    void Release() { st_.reset(); }

private:
    std::unique_ptr<Statement> st_;
    int cookie_ = 0;
};

} // namespace rt::db
