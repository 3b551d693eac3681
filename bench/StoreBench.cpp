// The store's costs on a real file: a lesson's record written (one transaction, synced), and
// the level list's read of 341 keys; each also while another program holds an exclusive lock,
// when the game must not wait on the file.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "play/Records.h"

using namespace lexi;
namespace fs = std::filesystem;

namespace {

struct BenchFolder {
    fs::path path = fs::temp_directory_path() / ("lexi-store-bench-" + std::to_string(::getpid()));
    BenchFolder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~BenchFolder() { fs::remove_all(path); }
};

// Another program's exclusive lock, held for the benchmark's life when asked for.
struct Lock {
    sqlite3* other = nullptr;
    explicit Lock(const fs::path& db, bool hold) {
        if (!hold) return;
        sqlite3_open(db.c_str(), &other);
        sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    ~Lock() {
        if (!other) return;
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    }
};

void RecordWrite(benchmark::State& st, bool locked) {
    Log::Get().SetEcho(false);
    BenchFolder dir;
    SqlitePrefs store(dir.path.string());
    WriteLessonRecord(store, 0, 0, 30);
    Lock lock(dir.path / "prefs.sqlite3", locked);
    int n = 0;
    for (auto _ : st) {
        WriteLessonRecord(store, 0, n++ % 340, 30);
        store.Retry();  // as every step does
    }
    st.counters["kept"] = static_cast<double>(store.KeptUpdates());
    Log::Get().ClearCaptured();
}

void ListRead(benchmark::State& st, bool locked) {
    Log::Get().SetEcho(false);
    BenchFolder dir;
    SqlitePrefs store(dir.path.string());
    for (int k = 0; k < 340; k += 7) WriteLessonRecord(store, 0, k, 30);
    Lock lock(dir.path / "prefs.sqlite3", locked);
    if (locked) WriteLessonRecord(store, 0, 0, 20);  // one pass kept while the file is held
    for (auto _ : st) benchmark::DoNotOptimize(ReadListRecord(store, 0));
    Log::Get().ClearCaptured();
}

}  // namespace

static void BM_StoreRecordWrite(benchmark::State& st) { RecordWrite(st, false); }
BENCHMARK(BM_StoreRecordWrite)->Unit(benchmark::kMillisecond)->Iterations(50);

static void BM_StoreRecordWriteLocked(benchmark::State& st) { RecordWrite(st, true); }
BENCHMARK(BM_StoreRecordWriteLocked)->Unit(benchmark::kMillisecond)->Iterations(50);

static void BM_StoreListRead(benchmark::State& st) { ListRead(st, false); }
BENCHMARK(BM_StoreListRead)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

static void BM_StoreListReadLocked(benchmark::State& st) { ListRead(st, true); }
BENCHMARK(BM_StoreListReadLocked)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
