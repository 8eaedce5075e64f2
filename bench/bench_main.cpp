// The benchmarks' main: the OpenMP runtime set up as the program's start-up
// sets it, then Google Benchmark.
#include <benchmark/benchmark.h>

#include "platform/openmp_startup.h"

int main(int argc, char** argv) {
  brunvel::OpenMpStartupApply(argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
