#include "core/PlanDatabase.h"
#include "runtime/db/Database.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

// Parts of the program open their own short-lived connection for each figure they read; the
// shared handle keeps that from paying the key derivation every time.

namespace {

using rt::db::Database;

struct KeyedFile {
    QTemporaryDir dir;
    QString path;
    KeyedFile() {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        path = dir.filePath(QStringLiteral("tvn.mdb"));
        auto db = Database::Create(path, QString::fromLatin1(core::kDefaultDatabasePassword));
        db->Execute(QStringLiteral("CREATE TABLE t (a LONG)"));
        db->Close();
        Database::ReleaseFile(path);
    }
    ~KeyedFile() { Database::ReleaseFile(path); }
};

const QString kPassword = QString::fromLatin1(core::kDefaultDatabasePassword);

// A cold open: the file's handle was closed, so the key is derived again.
void OpenAfterRelease(benchmark::State& state) {
    KeyedFile file;
    const int before = Database::KeyDerivationCount();
    for (auto _ : state) {
        Database::ReleaseFile(file.path);
        benchmark::DoNotOptimize(Database::Open(file.path, kPassword));
    }
    state.counters["derivations/open"] =
        benchmark::Counter(double(Database::KeyDerivationCount() - before) / double(state.iterations()));
}
BENCHMARK(OpenAfterRelease)->Unit(benchmark::kMillisecond);

// The same file opened twice in a row: one derivation for the pair.
void OpenTwiceInARow(benchmark::State& state) {
    KeyedFile file;
    const int before = Database::KeyDerivationCount();
    for (auto _ : state) {
        Database::ReleaseFile(file.path);
        auto first = Database::Open(file.path, kPassword);
        auto second = Database::Open(file.path, kPassword);
        benchmark::DoNotOptimize(second->Handle());
    }
    state.counters["derivations/pair"] =
        benchmark::Counter(double(Database::KeyDerivationCount() - before) / double(state.iterations()));
}
BENCHMARK(OpenTwiceInARow)->Unit(benchmark::kMillisecond);

// Repeated short-lived opens of a file already open: no derivation at all.
void ReopenSharedHandle(benchmark::State& state) {
    KeyedFile file;
    auto held = Database::Open(file.path, kPassword);
    const int before = Database::KeyDerivationCount();
    for (auto _ : state) {
        auto db = Database::Open(file.path, kPassword);
        benchmark::DoNotOptimize(db->Handle());
    }
    state.counters["derivations/open"] =
        benchmark::Counter(double(Database::KeyDerivationCount() - before) / double(state.iterations()));
}
BENCHMARK(ReopenSharedHandle)->Unit(benchmark::kMicrosecond);

} // namespace
