#include "updatecheck/modMain.h"

#include "runtime/app/Clock.h"
#include "runtime/date/Dates.h"
#include "runtime/db/Database.h"
#include "runtime/settings/Settings.h"
#include "updatecheck/HostHooks.h"

#include <QLoggingCategory>

#include <atomic>
#include <mutex>
#include <set>

#include <pthread.h>
#include <unistd.h>

namespace larkspur::modMain {

namespace {

Q_LOGGING_CATEGORY(lcLarkspur, "larkspur")

// The thread's connection. Letting it go lets go of the file too (its handle, the folder held for it and
// the mark that says it is open), so a host that goes on running does not keep the team's file in use.
struct ThreadConnection {
    std::unique_ptr<rt::db::Database> db;
    void Release() {
        if (db)
            db->CloseAndRelease();
        db.reset();
    }
    ~ThreadConnection() {
        try {
            Release();
        } catch (...) {
        }
    }
};

struct ThreadData {
    SharedState state;
    ThreadConnection connection;
    int objects = 0;    // the clsMain objects made on this thread and not yet released
    quint64 serial = 0; // which thread's data this is, never the same for two
};

// Each thread's data hangs on a key, not on a thread_local object: the C library keeps a library whose
// thread_local objects have destructors loaded until every thread that made one has ended (the main
// thread never does), and a host that unloads Larkspur must be rid of it.
//
// A host may be told its thread is over before the thread runs its key destructors (Python's join and
// QThread::wait are), and unload Larkspur at once: a destructor of Larkspur's left to run then could run
// while the library goes, or after. So a thread's data goes, and its key is emptied, as soon as the last
// clsMain made on it is released there: no destructor of Larkspur's is left to run. A thread that ends
// holding data still has it let go by the key destructor, and the unload lets go of the data of threads
// that have not ended; the two find each thread's data in a list that is never destroyed while a thread
// may still come to it, and only the one that takes it out deletes it.
struct ThreadList {
    std::mutex mutex;
    std::set<ThreadData*> all;

    bool TakeOut(ThreadData* data) {
        std::lock_guard<std::mutex> lock(mutex);
        return all.erase(data) != 0;
    }
};

ThreadList& TheList() {
    static ThreadList* const list = new ThreadList;
    return *list;
}

class Threads {
public:
    Threads() {
        if (::pthread_key_create(&key_, &Ended) != 0)
            rt::Raise(rt::errInternal, QStringLiteral("No thread key is left for the update check"));
        TheList();
    }
    // As the library is unloaded: the key first, so that no thread ending later comes here.
    ~Threads() {
        ::pthread_key_delete(key_);
        ThreadList& list = TheList();
        std::set<ThreadData*> left;
        {
            std::lock_guard<std::mutex> lock(list.mutex);
            left.swap(list.all);
        }
        for (ThreadData* data : left)
            delete data;
        // A thread that had data may be in its key destructor now, and look for it in the list: only a list
        // that no thread had data in goes with the library.
        if (left.empty())
            delete &list;
    }
    Threads(const Threads&) = delete;
    Threads& operator=(const Threads&) = delete;

    ThreadData* Peek() const { return static_cast<ThreadData*>(::pthread_getspecific(key_)); }

    ThreadData& Mine() {
        if (ThreadData* data = Peek())
            return *data;
        static std::atomic<quint64> serials{0};
        auto data = std::make_unique<ThreadData>();
        data->serial = ++serials;
        ThreadList& list = TheList();
        std::lock_guard<std::mutex> lock(list.mutex);
        if (::pthread_setspecific(key_, data.get()) != 0)
            rt::Raise(rt::errInternal,
                      QStringLiteral("The update check could not keep this thread's values"));
        list.all.insert(data.get());
        return *data.release();
    }

    // Lets go of this thread's data now, its file too, and empties its key.
    void Drop(ThreadData* data) {
        ::pthread_setspecific(key_, nullptr);
        if (TheList().TakeOut(data))
            delete data;
    }

    // Lets go of every thread's file, as the library goes.
    void ReleaseAll() {
        ThreadList& list = TheList();
        std::lock_guard<std::mutex> lock(list.mutex);
        for (ThreadData* data : list.all) {
            try {
                data->connection.Release();
            } catch (...) {
            }
        }
    }

private:
    // Reaches only the list and the thread's own data, never this object, which the unload destroys.
    static void Ended(void* data) {
        if (TheList().TakeOut(static_cast<ThreadData*>(data)))
            delete static_cast<ThreadData*>(data);
    }

    pthread_key_t key_{};
};

Threads& TheThreads() {
    static Threads threads;
    return threads;
}

// Made when a connection is first opened, so after the data layer's table of handles, and therefore gone
// before it as the library is unloaded or the process ends: every thread's file is let go of while the
// layer can still close it.
struct ReleaseAtUnload {
    ~ReleaseAtUnload() { TheThreads().ReleaseAll(); }
};

ThreadConnection* MyConnection() {
    ThreadData* data = TheThreads().Peek();
    return data ? &data->connection : nullptr;
}

const QChar kSeparator = QLatin1Char('/');

std::mutex gRootMutex;
std::function<bool()> gCallerIsRoot;

} // namespace

QString SharedState::DropTrailingSeparator(const QString& path) {
    return path.endsWith(kSeparator) ? path.chopped(1) : path;
}

SharedState& State() {
    return TheThreads().Mine().state;
}

void ResetState() {
    ThreadData& data = TheThreads().Mine();
    data.connection.Release();
    data.state = SharedState();
}

void RequireDatabaseFolder(const QString& folder) {
    if (folder.isEmpty())
        rt::Raise(
            errInvalidArgument,
            QStringLiteral("The database folder is empty: pass the database's folder or its full path"));
}

QString UpdatesFolderPath() {
    RequireDatabaseFolder(State().DatabasePath());
    return State().DatabasePath() + QStringLiteral("/Updates/");
}

bool CallerIsRoot() {
    std::function<bool()> answer;
    {
        std::lock_guard<std::mutex> lock(gRootMutex);
        answer = gCallerIsRoot;
    }
    return answer ? answer() : ::geteuid() == 0;
}

void SetCallerIsRoot(std::function<bool()> answer) {
    std::lock_guard<std::mutex> lock(gRootMutex);
    gCallerIsRoot = std::move(answer);
}

QString SettingsSection(const QString& programName) {
    // Every program records under its own name except this one.
    if (programName == QLatin1String("Orv Quillrun 2007"))
        return QStringLiteral("Quillrun2007");
    return programName;
}

bool TraceSwitchOn() {
    return !rt::settings::GetSetting(QStringLiteral("Orv"), QStringLiteral("AutoUpdate"),
                                     QStringLiteral("Vista Test"), QString())
                .isEmpty();
}

void Trace(bool on, const QString& text) {
    if (on)
        hooks::ShowTrace(text);
}

void Log(const QString& text) {
    qCWarning(lcLarkspur).noquote() << text;
}

void OpenConnection() {
    ThreadData& data = TheThreads().Mine();
    data.connection.Release();
    // The program's own link rule: a link on the way is followed only where no one else could have put it,
    // so the version table is never made in a file a colleague's link leads to.
    data.connection.db =
        rt::db::Database::OpenByLinkRule(data.state.DatabasePath() + kSeparator + data.state.DBName,
                                         data.state.DBPassword, QStringLiteral("The database"));
    static ReleaseAtUnload releaseAtUnload;
}

void CloseConnection() {
    if (ThreadConnection* connection = MyConnection())
        connection->Release();
}

bool HasConnection() {
    const ThreadConnection* connection = MyConnection();
    return connection && connection->db;
}

rt::db::Database& Connection() {
    if (!HasConnection())
        rt::Raise(errNoConnection,
                  QStringLiteral("No open database connection on this thread: IsAnUpdateRequired opens one, "
                                 "and releasing a clsMain closes it"));
    return *MyConnection()->db;
}

quint64 ObjectMade() {
    ThreadData& data = TheThreads().Mine();
    ++data.objects;
    return data.serial;
}

void ObjectReleased(quint64 madeOn) {
    Threads& threads = TheThreads();
    ThreadData* data = threads.Peek();
    if (!data)
        return;
    data->connection.Release();
    if (data->serial == madeOn)
        --data->objects;
    if (data->objects <= 0)
        threads.Drop(data);
}

std::unique_ptr<rt::db::Recordset> OpenRecordset(const QString& sql, const QVariantList& params) {
    return Connection().OpenRecordset(sql, rt::db::RecordsetType::ForwardOnly, params);
}

void InsertVersionRecord() {
    // Always with its time, midnight included, so that the stamps sort as text.
    Connection().Execute(QStringLiteral("INSERT INTO tblVersion (verID, verDate, verIDAA) VALUES (?, ?, ?)"),
                         {State().VersionText, rt::ToIsoDateTime(rt::Now()),
                          QVariant::fromValue<qint32>(State().VersionNumber)});
}

} // namespace larkspur::modMain
