// The team size of the core's parallel regions from the processors left free.
#include "core/data/parallel/team_size.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace brunvel {

namespace {

// Tasks running now, from the fourth field of /proc/loadavg ("running/total");
// 0 when unknown.
int32_t RunningTasks() {
  std::FILE* file = std::fopen("/proc/loadavg", "r");
  if (file == nullptr) return 0;
  double minute1 = 0.0, minute5 = 0.0, minute15 = 0.0;
  int running = 0, total = 0;
  const int read = std::fscanf(file, "%lf %lf %lf %d/%d", &minute1, &minute5, &minute15, &running, &total);
  std::fclose(file);
  return read == 5 && running > 0 ? running : 0;
}

}  // namespace

int32_t FreeProcessors() {
  using Clock = std::chrono::steady_clock;
  static std::atomic<int64_t> readAt{0};  // steady-clock ticks of the last reading (0: never)
  static std::atomic<int32_t> free{0};
  const int64_t now = Clock::now().time_since_epoch().count();
  const int64_t interval = std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(50)).count();
  const int64_t last = readAt.load(std::memory_order_relaxed);
  if (last == 0 || now - last >= interval) {
    const int32_t processors = std::max(omp_get_num_procs(), 1);
    const int32_t running = RunningTasks();
    free.store(running == 0 ? processors : std::clamp(processors - (running - 1), 1, processors),
               std::memory_order_relaxed);
    readAt.store(now, std::memory_order_relaxed);
  }
  return free.load(std::memory_order_relaxed);
}

int32_t TeamSize() {
  if (omp_in_parallel() != 0) return 1;
  const int32_t threads = std::max(omp_get_max_threads(), 1);
  return std::getenv(kFreeProcessorTeams) != nullptr ? std::min(threads, FreeProcessors()) : threads;
}

}  // namespace brunvel
