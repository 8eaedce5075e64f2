// A velocity fit at the scale of a user's antibody run: one interference-
// shaped run (every scan on the same radii) of 186 scans of 1,760 points, one
// ideal species sedimenting and diffusing (Faxén's solution of the Lamm
// equation with seeded noise), s, D and the loading fitted by Levenberg-
// Marquardt with the finite-element simulation. Timed with its minimum file
// (written at every new minimum, the program's default) and without it;
// each time is the best of the benchmark's iterations, on the wall clock and
// on the fit thread's own processor clock (which a busy machine changes
// little: what the fit thread itself pays for the file). The minimum file's
// size and checksum (in the label) show that a change left its bytes as
// they were.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bench/fit_timing.h"
#include "bench/ideal_velocity_fit.h"
#include "core/data/records/data_transfer_control.h"
#include "tests/support/files/fit_run_fixture.h"
#include "tests/support/temp_dir.h"

namespace velocity_fit_bench {
namespace {

using namespace brunvel;

constexpr int32_t kScans = 186, kPoints = 1760;
constexpr int32_t kScanSeconds = 40;

// The newest minimum file in dir (the numbers of a fit's files rise).
std::filesystem::path NewestMinimumFile(const testing::TempDir& dir) {
  std::filesystem::path newest;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    if (name.find("Min") != std::string::npos && (newest.empty() || name > newest.filename().string()))
      newest = entry.path();
  }
  return newest;
}

// FNV-1a of the file's lines but the two header lines and the cell data
// file's (the hour and the folders differ from run to run), folded to 32 bits.
uint32_t Checksum(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  uint64_t hash = 1469598103934665603ull;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (number <= 2 || line.rfind("Cell data file:", 0) == 0) continue;
    for (const char byte : line + "\n") hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
  }
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// The fit's wall-clock seconds, and the processor seconds of the calling
// thread, the fit thread, in cpu.
double FitSecondsAndCpu(const testing::TempDir& dir, const testruns::IdealFitSetUp& setUp, int32_t& status,
                        const std::function<void()>& adjust, double& cpu) {
  const double start = ThreadCpuSeconds();
  const double wall = benchfit::FitSeconds(dir, setUp, status, adjust);
  cpu = std::min(cpu, ThreadCpuSeconds() - start);
  return wall;
}

void BM_UserScaleVelocityFitWithAndWithoutMinimumFile(benchmark::State& state) {
  testing::TempDir dir;
  const testruns::IdealFitSetUp setUp = benchfit::IdealVelocityFitSetUp(
      benchfit::IdealVelocityRunStore(dir, "antibody.abr", kScans, kPoints, kScanSeconds), 500);
  const std::function<void()> everyScan = benchfit::EveryScanFitted(kScans);
  const auto noMinimumFile = [everyScan] {
    everyScan();
    DATAXFERCONTROL::XF_OPARMIN.PRODUCE = 0;
  };
  double with = 1e300, without = 1e300, withCpu = 1e300, withoutCpu = 1e300;
  int32_t status = 0, statusWithout = 0;
  std::filesystem::path file;
  for (auto _ : state) {
    with = std::min(with, FitSecondsAndCpu(dir, setUp, status, everyScan, withCpu));
    file = NewestMinimumFile(dir);
    without = std::min(without, FitSecondsAndCpu(dir, setUp, statusWithout, noMinimumFile, withoutCpu));
  }
  state.counters["with_s"] = with;
  state.counters["without_s"] = without;
  state.counters["with_over_without"] = with / without;
  state.counters["fit_thread_cpu_with_s"] = withCpu;
  state.counters["fit_thread_cpu_without_s"] = withoutCpu;
  state.counters["fit_thread_cpu_ratio"] = withCpu / withoutCpu;
  state.counters["status"] = status + statusWithout;
  state.counters["minimum_file_bytes"] = file.empty() ? 0.0 : static_cast<double>(std::filesystem::file_size(file));
  char checksum[16];
  std::snprintf(checksum, sizeof checksum, "%08x", file.empty() ? 0u : Checksum(file));
  state.SetLabel(benchfit::WaitPolicyLabel() + ", minimum file checksum " + checksum);
}
BENCHMARK(BM_UserScaleVelocityFitWithAndWithoutMinimumFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velocity_fit_bench
