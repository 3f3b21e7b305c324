// Stored settings on the SQLite store: a durable write (one committed, synced transaction) and a read
// (served from the in-memory copy). The write is timed in real time because its cost is waiting for the disk.
// The file goes to the temporary folder ($TMPDIR, else /tmp); on tmpfs the sync costs nothing, so the write
// figure is only meaningful on a real disk.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/engine/log/Log.h"
#include "platform/engine/prefs/Prefs.h"
#include "platform/engine/prefs/SqlitePrefsStore.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

struct BenchFolder {
    fs::path path;
    BenchFolder() {
        std::string tmpl = (fs::temp_directory_path() / "twinform-prefs-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        path = tmpl;
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void fillTypicalKeys(PrefsStore& store) {
    for (int i = 0; i < 50; ++i) store.set("key" + std::to_string(i), i);
    store.set("CurrentLevel", 4);
    store.set("GameId", std::string("1234567890"));
}

void BM_SqlitePrefsWriteSameKey(benchmark::State& state) {
    BenchFolder dir;
    SqlitePrefsStore store(dir.path / "settings.sqlite3");
    fillTypicalKeys(store);
    int v = 0;
    for (auto _ : state) store.set("CurrentLevel", PrefValue{++v});
    if (store.unsavedCount() != 0) state.SkipWithError("writes failed");
}
BENCHMARK(BM_SqlitePrefsWriteSameKey)->UseRealTime();

void BM_SqlitePrefsWriteNewKey(benchmark::State& state) {
    BenchFolder dir;
    SqlitePrefsStore store(dir.path / "settings.sqlite3");
    int v = 0;
    for (auto _ : state) {
        ++v;
        store.set("k" + std::to_string(v), PrefValue{v});
    }
    if (store.unsavedCount() != 0) state.SkipWithError("writes failed");
}
BENCHMARK(BM_SqlitePrefsWriteNewKey)->UseRealTime();

void BM_SqlitePrefsRead(benchmark::State& state) {
    BenchFolder dir;
    SqlitePrefsStore store(dir.path / "settings.sqlite3");
    fillTypicalKeys(store);
    const std::string key = "CurrentLevel";
    for (auto _ : state) benchmark::DoNotOptimize(store.get(key));
}
BENCHMARK(BM_SqlitePrefsRead);

// What a component pays: Prefs::getInt through the facade, on the SQLite store.
void BM_PrefsGetIntOnSqliteStore(benchmark::State& state) {
    BenchFolder dir;
    Prefs::useStore(std::make_unique<SqlitePrefsStore>(dir.path / "settings.sqlite3"));
    fillTypicalKeys(Prefs::store());
    const std::string key = "CurrentLevel";
    for (auto _ : state) benchmark::DoNotOptimize(Prefs::getInt(key));
    Prefs::useStore(nullptr);
}
BENCHMARK(BM_PrefsGetIntOnSqliteStore);

}  // namespace
