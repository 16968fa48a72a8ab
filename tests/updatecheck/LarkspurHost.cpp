// A program of the family that uses SQLite itself and loads Larkspur by its file, as such a program would:
//   <host> <liblarkspur> <team folder> <password> <own database> [worker] [hold]
// It opens its own database, runs the check (on a worker thread with "worker"), releases the clsMain,
// then with "hold" says "released" and waits for a line on stdin, unloads the library, checks that nothing
// of it is left mapped and that its SQLite calls the system as before, and writes to its own database again.
// It prints what it saw and ends with 0 when all of it went through.

#include "tests/updatecheck/HostSteps.h"
#include "updatecheck/Larkspur.h"

#include <dlfcn.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

std::map<std::string, sqlite3_syscall_ptr> SystemCalls() {
    std::map<std::string, sqlite3_syscall_ptr> calls;
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs || vfs->iVersion < 3)
        return calls;
    for (const char* name = vfs->xNextSystemCall(vfs, nullptr); name; name = vfs->xNextSystemCall(vfs, name))
        calls[name] = vfs->xGetSystemCall(vfs, name);
    return calls;
}

// Adds a row to the host's own database and returns how many it holds, or -1.
int AddRow(const char* file) {
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS t(x); INSERT INTO t VALUES (1);", nullptr, nullptr,
                     nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM t", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            rows = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

using larkspur_host::Check;
using larkspur_host::Mapped;

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: host <library> <folder> <password> <own database> [worker] [hold]\n";
        return 2;
    }
    bool worker = false;
    bool hold = false;
    for (int i = 5; i < argc; ++i) {
        worker |= std::strcmp(argv[i], "worker") == 0;
        hold |= std::strcmp(argv[i], "hold") == 0;
    }
    if (AddRow(argv[4]) != 1) {
        std::cout << "own database failed" << std::endl;
        return 1;
    }
    const auto before = SystemCalls();

    void* library = nullptr;
    const LarkspurCreateObjectFn create = larkspur_host::Load(argv[1], library);
    if (!create)
        return 1;
    std::string said;
    if (worker)
        std::thread([&] { said = Check(create, argv[2], argv[3]); }).join();
    else
        said = Check(create, argv[2], argv[3]);
    std::cout << "check: " << said << std::endl;

    if (hold) {
        std::cout << "released" << std::endl;
        std::string line;
        std::getline(std::cin, line);
    }
    if (dlclose(library) != 0)
        std::cout << "not unloaded: " << dlerror() << std::endl;
    const bool left = Mapped(argv[1]);
    if (left)
        std::cout << "the library is still mapped" << std::endl;
    if (SystemCalls() != before) {
        std::cout << "the host's SQLite calls the system through something else" << std::endl;
        return 1;
    }
    const int rows = AddRow(argv[4]);
    std::cout << "own rows: " << rows << std::endl;
    return rows == 2 && !left && said.rfind("error", 0) != 0 ? 0 : 1;
}
