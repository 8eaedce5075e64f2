// The preprocessor's main road at scale: a classic set of 2,000 scan files of
// 1,000 points each opened and stored as a cell data file, without a window.
// Prints the time of each and the share of the whole that reading takes
// (the reading of the files should dominate).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "screens/preprocessor/preprocessor_engine.h"

namespace preprocessor_bench {
namespace {

namespace fs = std::filesystem;

constexpr int kScans = 2000;
constexpr int kPoints = 1000;

// Writes the set once per process, in a folder removed at exit.
const fs::path& SetFolder() {
  static const fs::path folder = [] {
    const fs::path dir = fs::temp_directory_path() / ("brunvel_prep_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (int n = 1; n <= kScans; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "%05d.RA1", n);
      std::FILE* file = std::fopen((dir / name).string().c_str(), "wb");
      std::fprintf(file, "Bench\r\nR 1 20.0 50000 %d 1.0E+09 280 1\r\n", 60 * n);
      for (int i = 0; i < kPoints; ++i)
        std::fprintf(file, "%.4f %.5E %.5E\r\n", 6.0 + 0.0008 * i, 0.001 * i * (1.0 + 1e-4 * n), 0.01);
      std::fclose(file);
    }
    std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("brunvel_prep_bench_" + std::to_string(::getpid()))); });
    return dir;
  }();
  return folder;
}

void BM_PreprocessorOpenAndStore(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const fs::path& folder = SetFolder();
  brunvel::CFileInfo set;
  set.DirAndNameSet(folder.string(), "00001.RA1");
  set.TypeSet(brunvel::kSourceCentNormal);
  set.ScanRangeSet(1, kScans);
  double readSeconds = 0, storeSeconds = 0;
  for (auto _ : state) {
    brunvel::PreprocessorEngine engine{brunvel::PreprocessorSettings{}};
    const auto start = Clock::now();
    if (engine.CentDataSelect(&set, "1", 0) != 0) state.SkipWithError("the set was not read");
    const auto read = Clock::now();
    engine.RunTypeSet(false);
    std::string path = (folder / "bench.abr").string();
    if (!engine.RunFileStore(path, false, false)) state.SkipWithError("the run was not stored");
    const auto stored = Clock::now();
    readSeconds += std::chrono::duration<double>(read - start).count();
    storeSeconds += std::chrono::duration<double>(stored - read).count();
  }
  state.counters["scans"] = kScans;
  state.counters["points"] = kPoints;
  state.counters["read_s"] = benchmark::Counter(readSeconds, benchmark::Counter::kAvgIterations);
  state.counters["store_s"] = benchmark::Counter(storeSeconds, benchmark::Counter::kAvgIterations);
  state.counters["read_share"] = readSeconds / (readSeconds + storeSeconds);
}
BENCHMARK(BM_PreprocessorOpenAndStore)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace preprocessor_bench
