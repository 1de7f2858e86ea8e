// Store costs the game pays on the main thread: a write that changes a value
// (one committed transaction) and a read (a lookup in memory).
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Log.hpp"
#include "engine/store/SettingsStore.hpp"

namespace {

// Owns a temporary directory for one benchmark call. Declare it before the store: locals are
// destroyed in reverse order, so the store is gone before its directory is removed.
class BenchDir {
public:
    BenchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skyhop-bench-store-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so pattern then holds the real name. On failure
        // path stays empty.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchDir() {
        // The error_code overload reports a failed removal here instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// Google Benchmark reports means; a commit now and then also folds the log
// into the file, so the per-write median and 99th percentile are timed here.
class WriteTimes {
public:
    // The second clock reading is taken before push_back runs, so growth of the vector stays out
    // of the sample.
    template <class F>
    void Time(F&& write) {
        auto start = std::chrono::steady_clock::now();
        write();
        samples_.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    // Sorts the samples in place, so it belongs after the timing loop. With no samples it sets no
    // counters.
    void Report(benchmark::State& state) {
        if (samples_.empty()) return;
        std::sort(samples_.begin(), samples_.end());
        state.counters["median_us"] = samples_[samples_.size() / 2];
        // For 1000 samples this is index 990; for a single sample it is index 0, so the index
        // stays in range.
        state.counters["p99_us"] = samples_[samples_.size() * 99 / 100];
    }

private:
    std::vector<double> samples_;
};

// A store shaped like a played game's: a few hundred keys.
void Fill(sky::SettingsStore& store) {
    for (int i = 0; i < 300; ++i) store.SetInt("Day" + std::to_string(i) + "_unlock", i);
    store.SetInt("Coins", 0);
    store.SetFloat("Sound", 2.0f);
}

void BM_ChangedIntWrite(benchmark::State& state) {
    sky::Log::SetQuiet(true);
    BenchDir dir;
    sky::SettingsStore store(dir.path);
    Fill(store);
    int coins = 0;
    WriteTimes times;
    // Fill left Coins at 0 and the increment comes first, so the writes are 1, 2, 3 and so on,
    // each a real change.
    for (auto _ : state) times.Time([&] { store.SetInt("Coins", ++coins); });
    times.Report(state);
}
// Each repetition calls the function anew with a fresh directory and store; the counters are then
// aggregated over the five.
BENCHMARK(BM_ChangedIntWrite)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ChangedStringWrite(benchmark::State& state) {
    sky::Log::SetQuiet(true);
    BenchDir dir;
    sky::SettingsStore store(dir.path);
    Fill(store);
    const std::string stamps[] = {"2024-05-01 12:00:00", "2024-05-01 12:00:01"};
    int n = 0;
    WriteTimes times;
    // The index runs 1, 0, 1, 0, so no write repeats the value before it.
    for (auto _ : state) times.Time([&] { store.SetString("starttime", stamps[++n & 1]); });
    times.Report(state);
}
BENCHMARK(BM_ChangedStringWrite)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_UnchangedWrite(benchmark::State& state) {
    BenchDir dir;
    sky::SettingsStore store(dir.path);
    Fill(store);
    // The same value Fill stored, so nothing changes between iterations.
    for (auto _ : state) store.SetFloat("Sound", 2.0f);
}
BENCHMARK(BM_UnchangedWrite)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadInt(benchmark::State& state) {
    BenchDir dir;
    sky::SettingsStore store(dir.path);
    Fill(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Coins", 0));
}
BENCHMARK(BM_ReadInt)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadFloatLongKey(benchmark::State& state) {
    BenchDir dir;
    sky::SettingsStore store(dir.path);
    Fill(store);
    // Fill does not write this key. The spelling must match the read below, or the loop would time
    // a missing key.
    store.SetFloat("Rewarded_LevelUnlock_Senstivity", 0.5f);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.GetFloat("Rewarded_LevelUnlock_Senstivity", 0.0f));
}
BENCHMARK(BM_ReadFloatLongKey)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_ReadAbsent(benchmark::State& state) {
    BenchDir dir;
    sky::SettingsStore store(dir.path);
    Fill(store);
    // Fill writes no such key, so this times the lookup that falls back to the default.
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Level3", 1));
}
BENCHMARK(BM_ReadAbsent)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
