// Stored settings: cached reads and writes, and the cost of a durable flush.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;

// A store file in a folder of its own, removed with the benchmark's state.
class BenchFile {
  public:
    BenchFile() {
        // mkdtemp overwrites the six X characters in place, so the pattern is kept in a string
        // whose buffer can be written. dir_ is set only on success and otherwise stays empty,
        // which tells the destructor that there is no folder to remove.
        std::string pattern = (fs::temp_directory_path() / "gr_prefs_bench_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    }
    ~BenchFile() {
        // The error_code overload reports a failed removal through ec instead of throwing from a
        // destructor.
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;
    fs::path file() const { return dir_ / "prefs.db"; }

  private:
    fs::path dir_;
};

std::string key_of(int i) {
    return "setting." + std::to_string(i);
}

void fill(gr::PrefsStore& s, int keys) {
    for (int i = 0; i < keys; ++i) s.set_int(key_of(i), i);
}

void BM_GetInt(benchmark::State& state) {
    auto s = gr::PrefsStore::open_in_memory();
    fill(*s, static_cast<int>(state.range(0)));
    // The middle key, setting.512 for 1024 keys, was written by fill, so the lookup hits and the
    // -1 default is not the case measured.
    const std::string key = key_of(static_cast<int>(state.range(0)) / 2);
    for (auto _ : state) benchmark::DoNotOptimize(s->get_int(key, -1));
}
BENCHMARK(BM_GetInt)->Arg(16)->Arg(1024);

void BM_GetString(benchmark::State& state) {
    auto s = gr::PrefsStore::open_in_memory();
    s->set_string("name", std::string(static_cast<std::size_t>(state.range(0)), 'x'));
    for (auto _ : state) benchmark::DoNotOptimize(s->get_string("name"));
}
BENCHMARK(BM_GetString)->Arg(16)->Arg(4096);

void BM_SetInt(benchmark::State& state) {
    auto s = gr::PrefsStore::open_in_memory();
    fill(*s, 1024);
    int v = 0;
    // The key is one of the 1024 filled above, so this overwrites and never adds; ++v makes each
    // value differ from the one before.
    for (auto _ : state) s->set_int("setting.512", ++v);
}
BENCHMARK(BM_SetInt);

void BM_SetIntArray(benchmark::State& state) {
    auto s = gr::PrefsStore::open_in_memory();
    const std::vector<int> values(static_cast<std::size_t>(state.range(0)), 7);
    for (auto _ : state) s->set_int_array("ammo", values);
}
BENCHMARK(BM_SetIntArray)->Arg(16)->Arg(1024);

// A flush with `range(0)` changed keys on a real file, fsync included.
void BM_FlushFile(benchmark::State& state) {
    // Declared before the store so that it is destroyed after it: the folder goes only once the
    // store is gone.
    BenchFile where;
    auto s = gr::PrefsStore::open(where.file());
    const int changed = static_cast<int>(state.range(0));
    fill(*s, 256);
    // Writes the 256 starting keys before timing, so the first measured flush carries only the
    // changed ones.
    s->flush();
    int v = 0;
    for (auto _ : state) {
        // v keeps growing across iterations, so a key never gets the value it already holds: with
        // 16 changed keys, setting.0 gets 1, then 17, then 33.
        for (int i = 0; i < changed; ++i) s->set_int(key_of(i), ++v);
        if (!s->flush()) state.SkipWithError("flush failed");
    }
    // Counts keys, not flushes, so the rate can be compared between the argument values.
    state.SetItemsProcessed(state.iterations() * changed);
}
BENCHMARK(BM_FlushFile)->Arg(1)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

// Same flush without the disk: the SQLite part of the cost.
void BM_FlushMemory(benchmark::State& state) {
    auto s = gr::PrefsStore::open_in_memory();
    const int changed = static_cast<int>(state.range(0));
    int v = 0;
    for (auto _ : state) {
        for (int i = 0; i < changed; ++i) s->set_int(key_of(i), ++v);
        s->flush();
    }
    state.SetItemsProcessed(state.iterations() * changed);
}
BENCHMARK(BM_FlushMemory)->Arg(1)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

// Opening an existing store: validation plus loading every row into the cache.
void BM_OpenFile(benchmark::State& state) {
    BenchFile where;
    {
        // The inner block destroys the filling store before the timed opens begin.
        auto s = gr::PrefsStore::open(where.file());
        fill(*s, static_cast<int>(state.range(0)));
    }
    // The opened store is a temporary that dies within the iteration, so its teardown is timed as
    // well.
    for (auto _ : state) benchmark::DoNotOptimize(gr::PrefsStore::open(where.file()));
}
BENCHMARK(BM_OpenFile)->Arg(16)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
