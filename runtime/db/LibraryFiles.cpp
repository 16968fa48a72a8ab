#include "runtime/db/LibraryFiles.h"

#include <QFile>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace rt::db {

namespace {

// The names of held folders begin here. Nothing stands at it (only root could make it in the root folder),
// so a call the layer does not serve fails on such a name instead of reaching a file by a path.
constexpr char kHeld[] = "/.torvane-held-folder";

using PosixOpen = int (*)(const char*, int, int);
using PosixAccess = int (*)(const char*, int);
using PosixStat = int (*)(const char*, struct stat*);
using PosixFstat = int (*)(int, struct stat*);
using PosixUnlink = int (*)(const char*);
using PosixMkdir = int (*)(const char*, mode_t);
using PosixReadlink = ssize_t (*)(const char*, char*, size_t);

// The library's calls the layer replaces: those given a path, then the look by descriptor it watches.
enum Call { kOpen, kAccess, kStat, kLstat, kUnlink, kMkdir, kRmdir, kReadlink, kFstat, kCalls };
constexpr const char* kCallNames[kCalls] = {"open",  "access", "stat",     "lstat", "unlink",
                                            "mkdir", "rmdir",  "readlink", "fstat"};
// The call each replaced, which a name outside held folders is passed on to.
sqlite3_syscall_ptr gLibrary[kCalls] = {};
template <typename Fn> Fn Library(Call call) {
    return reinterpret_cast<Fn>(gLibrary[call]);
}
bool gGuarded = false;
QByteArray gUnknown;

// The rest of the unix VFS's calls, none of which reaches a file by a path of its own: openDirectory opens a
// name's folder through "open", getcwd only makes a relative name whole (held names are whole already), and
// the others are given descriptors, memory or nothing.
constexpr const char* kCallsWithoutPath[] = {
    "close",   "getcwd", "ftruncate", "fcntl",  "read",        "pread",         "pread64",
    "write",   "pwrite", "pwrite64",  "fchmod", "fallocate",   "openDirectory", "fchown",
    "geteuid", "mmap",   "munmap",    "mremap", "getpagesize", "ioctl"};

// The folders held now, by the number in their name; a number is never given twice.
struct Held {
    std::mutex mutex;
    std::map<quint64, int> folders;
    quint64 last = 0;
};

// Never destroyed: handles closed as the program ends (a registry's own destruction) still give back their
// folders, and the library may still look at a name.
Held& TheHeld() {
    static Held* const held = new Held;
    return *held;
}

thread_local OpenWatch tWatch;

FileId IdOf(const struct stat& st) {
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

// The start of the names of the folders this copy of the layer holds. A program may hold two copies (the
// program's and a library's, each replacing the calls of the one before): each serves only its own names,
// and passes any other on.
const QByteArray& OwnPrefix() {
    static const QByteArray* const prefix =
        new QByteArray(QByteArray(kHeld) + '/' + QByteArray::number(quintptr(&TheHeld()), 16) + '.');
    return *prefix;
}

// What a name of a folder this copy holds asks for: the folder's number and the name in it (empty for the
// folder itself). False for any other name.
bool ParseHeld(const char* path, quint64* number, const char** name) {
    const QByteArray& prefix = OwnPrefix();
    if (std::strncmp(path, prefix.constData(), size_t(prefix.size())) != 0)
        return false;
    const char* c = path + prefix.size();
    *number = 0;
    *name = "";
    for (; *c >= '0' && *c <= '9'; ++c)
        *number = *number * 10 + quint64(*c - '0');
    if (*c == '/' && c[1] != '\0')
        *name = c + 1;
    else if (*c != '\0')
        *number = 0;
    return true;
}

// A name in the folder itself: "." and ".." would lead to the folder, or out of it.
bool OneName(const char* name) {
    return !std::strchr(name, '/') && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// Runs call(descriptor, name) in the held folder a name asks for, the folder kept open meanwhile; a name
// that asks for no folder held now (or for anything but the folder or a name in it) fails as nothing there.
template <typename Fn> auto InHeld(quint64 number, const char* name, Fn call) -> decltype(call(0, name)) {
    Held& held = TheHeld();
    std::lock_guard lock(held.mutex);
    const auto it = held.folders.find(number);
    if (number == 0 || it == held.folders.end() || !OneName(name)) {
        errno = ENOENT;
        return -1;
    }
    return call(it->second, *name ? name : ".");
}

bool Fits(const char* path, int flags, const struct stat& st, bool folderItself) {
    if (folderItself)
        return S_ISDIR(st.st_mode);
    // Read only, a device of the system's own folder serves: the library reads its random seed from one.
    return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode) ||
           (S_ISCHR(st.st_mode) && (flags & O_ACCMODE) == O_RDONLY && !(flags & O_CREAT) &&
            std::strncmp(path, "/dev/", 5) == 0);
}

// SQLite's own opens of files (the database, the journal it makes beside it at a fixed name, temporary
// files): a link planted at such a name is never followed, and a pipe or device there never waited on or
// used. In a held folder, the folder itself is opened to sync it once a journal is made there.
int Open(const char* path, int flags, int mode) {
    quint64 number = 0;
    const char* name = nullptr;
    const bool held = ParseHeld(path, &number, &name);
    const bool folderItself = held && !*name;
    int fd = -1;
    if (held)
        fd = InHeld(number, name, [&](int folder, const char* at) {
            return ::openat(folder, at,
                            folderItself ? (flags & ~O_CREAT) | O_DIRECTORY : flags | O_NOFOLLOW | O_NONBLOCK,
                            mode);
        });
    else
        fd = Library<PosixOpen>(kOpen)(path, flags | O_NOFOLLOW | O_NONBLOCK, mode);
    if (fd < 0) {
        if (errno == ELOOP && tWatch.on)
            tWatch.refused = true;
        return fd;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !Fits(path, flags, st, folderItself)) {
        ::close(fd);
        if (tWatch.on)
            tWatch.refused = true;
        errno = EINVAL;
        return -1;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

int Access(const char* path, int mode) {
    quint64 number = 0;
    const char* name = nullptr;
    if (!ParseHeld(path, &number, &name))
        return Library<PosixAccess>(kAccess)(path, mode);
    return InHeld(number, name, [&](int folder, const char* at) {
        const int rc = ::faccessat(folder, at, mode, AT_SYMLINK_NOFOLLOW);
        return rc != 0 && errno == EINVAL ? ::faccessat(folder, at, mode, 0) : rc;
    });
}

// The journal's name is looked at to tell whether one is there, the database's to tell whether it was
// moved: in a held folder, a link is looked at, never followed.
int StatHeld(const char* path, struct stat* st, PosixStat real) {
    quint64 number = 0;
    const char* name = nullptr;
    if (!ParseHeld(path, &number, &name))
        return real(path, st);
    return InHeld(number, name,
                  [&](int folder, const char* at) { return ::fstatat(folder, at, st, AT_SYMLINK_NOFOLLOW); });
}

int Stat(const char* path, struct stat* st) {
    return StatHeld(path, st, Library<PosixStat>(kStat));
}

// The library works out a database's full name by looking at each part of it: a link met there while it
// opens a file whose name showed none is one put at the name meanwhile. The part naming where held folders
// begin is nothing, whatever may stand there.
int Lstat(const char* path, struct stat* st) {
    int rc = -1;
    if (std::strcmp(path, kHeld) == 0)
        errno = ENOENT;
    else
        rc = StatHeld(path, st, Library<PosixStat>(kLstat));
    if (rc == 0 && tWatch.on && S_ISLNK(st->st_mode))
        tWatch.refused = true;
    return rc;
}

// A link in a held folder is never read: the library then refuses to open the name.
ssize_t Readlink(const char* path, char* buffer, size_t size) {
    quint64 number = 0;
    const char* name = nullptr;
    if (!ParseHeld(path, &number, &name))
        return Library<PosixReadlink>(kReadlink)(path, buffer, size);
    errno = EINVAL;
    return -1;
}

int Unlink(const char* path) {
    quint64 number = 0;
    const char* name = nullptr;
    if (!ParseHeld(path, &number, &name))
        return Library<PosixUnlink>(kUnlink)(path);
    return InHeld(number, name, [](int folder, const char* at) { return ::unlinkat(folder, at, 0); });
}

int Mkdir(const char* path, mode_t mode) {
    quint64 number = 0;
    const char* name = nullptr;
    if (!ParseHeld(path, &number, &name))
        return Library<PosixMkdir>(kMkdir)(path, mode);
    return InHeld(number, name, [&](int folder, const char* at) { return ::mkdirat(folder, at, mode); });
}

int Rmdir(const char* path) {
    quint64 number = 0;
    const char* name = nullptr;
    if (!ParseHeld(path, &number, &name))
        return Library<PosixUnlink>(kRmdir)(path);
    return InHeld(number, name,
                  [](int folder, const char* at) { return ::unlinkat(folder, at, AT_REMOVEDIR); });
}

// The library looks at every database file it opens (or reuses a descriptor of) by its descriptor: what it
// tells is which file the handle reads and writes.
int Fstat(int fd, struct stat* st) {
    const int rc = Library<PosixFstat>(kFstat)(fd, st);
    if (rc == 0 && tWatch.on && S_ISREG(st->st_mode)) {
        if (tWatch.seen && !(tWatch.id == IdOf(*st)))
            tWatch.mixed = true;
        tWatch.seen = true;
        tWatch.id = IdOf(*st);
    }
    return rc;
}

template <typename Fn> sqlite3_syscall_ptr Mine(Fn fn) {
    return reinterpret_cast<sqlite3_syscall_ptr>(fn);
}

} // namespace

QByteArray UnknownLibraryCall(sqlite3_vfs* vfs) {
    for (const char* call = vfs->xNextSystemCall(vfs, nullptr); call;
         call = vfs->xNextSystemCall(vfs, call)) {
        const auto named = [call](const char* known) { return std::strcmp(call, known) == 0; };
        if (std::none_of(std::begin(kCallNames), std::end(kCallNames), named) &&
            std::none_of(std::begin(kCallsWithoutPath), std::end(kCallsWithoutPath), named))
            return QByteArray(call);
    }
    return {};
}

bool ReplaceAll(sqlite3_vfs* vfs, std::span<Replacement> calls) {
    for (size_t i = 0; i < calls.size(); ++i) {
        Replacement& call = calls[i];
        *call.kept = vfs->xGetSystemCall(vfs, call.name);
        if (*call.kept && vfs->xSetSystemCall(vfs, call.name, call.mine) == SQLITE_OK)
            continue;
        while (i-- > 0)
            vfs->xSetSystemCall(vfs, calls[i].name, *calls[i].kept);
        return false;
    }
    return true;
}

bool GuardLibraryOpens() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall ||
            !vfs->xNextSystemCall)
            return;
        // A call given a path that is not served would reach a file by that path, whatever folder is held.
        if (const QByteArray unknown = UnknownLibraryCall(vfs); !unknown.isEmpty()) {
            gUnknown = unknown.left(40);
            return;
        }
        Replacement paths[] = {
            {kCallNames[kOpen], Mine(&Open), &gLibrary[kOpen]},
            {kCallNames[kAccess], Mine(&Access), &gLibrary[kAccess]},
            {kCallNames[kStat], Mine(&Stat), &gLibrary[kStat]},
            {kCallNames[kLstat], Mine(&Lstat), &gLibrary[kLstat]},
            {kCallNames[kUnlink], Mine(&Unlink), &gLibrary[kUnlink]},
            {kCallNames[kMkdir], Mine(&Mkdir), &gLibrary[kMkdir]},
            {kCallNames[kRmdir], Mine(&Rmdir), &gLibrary[kRmdir]},
            {kCallNames[kReadlink], Mine(&Readlink), &gLibrary[kReadlink]},
        };
        // Every call the library makes with a path is served, or none is.
        gGuarded = ReplaceAll(vfs, paths);
        Replacement looks[] = {{kCallNames[kFstat], Mine(&Fstat), &gLibrary[kFstat]}};
        if (!ReplaceAll(vfs, looks))
            gLibrary[kFstat] = nullptr;
    });
    return gGuarded;
}

QString LibraryRefusal(const QString& file) {
    if (!GuardLibraryOpens() && !gUnknown.isEmpty())
        return QStringLiteral("The file '%1' was not opened: the SQLite library (%2) makes a system call, "
                              "\"%3\", that Torvane does not know, through which it could reach a file that "
                              "was never checked.")
            .arg(file, QString::fromLatin1(sqlite3_libversion()), QString::fromLatin1(gUnknown));
    return QString();
}

HeldFolder::HeldFolder(int folder) {
    struct stat st {};
    if (folder < 0 || ::fstat(folder, &st) != 0 || !S_ISDIR(st.st_mode))
        return;
    const int fd = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return;
    identity_ = IdOf(st);
    Held& held = TheHeld();
    std::lock_guard lock(held.mutex);
    number_ = ++held.last;
    held.folders.emplace(number_, fd);
    fd_ = fd;
}

HeldFolder::~HeldFolder() {
    if (fd_ < 0)
        return;
    Held& held = TheHeld();
    std::lock_guard lock(held.mutex);
    held.folders.erase(number_);
    ::close(fd_);
}

QByteArray HeldFolder::NameOf(const QString& name) const {
    return OwnPrefix() + QByteArray::number(number_) + '/' + QFile::encodeName(name);
}

void StartWatch() {
    tWatch = OpenWatch{};
    tWatch.on = true;
}

OpenWatch StopWatch() {
    OpenWatch seen = tWatch;
    seen.on = false;
    tWatch = OpenWatch{};
    return seen;
}

bool WatchesFiles() {
    return gLibrary[kFstat] != nullptr;
}

} // namespace rt::db
