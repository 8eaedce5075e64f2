// The model file at scale: scanning and rewriting a file of 5,000 stored
// instances (A + B ⇌ C models, each with its equilibrium lines), and copying
// 500 model records whose equilibrium information is filled, as the fitting
// control screen keeps them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/binding_models.h"
#include "models/model_file.h"

namespace model_file_bench {
namespace {

using namespace brunvel;

constexpr int kInstances = 5000;

std::string ModelFileMake() { return bench::BindingModelFileMake("brunvel-model-bench", kInstances, false).string(); }

void ModelFileScan5000(benchmark::State& state) {
  const std::string path = ModelFileMake();
  for (auto _ : state) {
    FILE* stream = std::fopen(path.c_str(), "rb");
    ModelFileScanResult scan;
    ModelFileScan(kInstances, stream, false, scan);
    std::fclose(stream);
    benchmark::DoNotOptimize(scan.list.size());
  }
  state.counters["instances"] = kInstances;
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(ModelFileScan5000)->Unit(benchmark::kMillisecond);

void ModelFileRewrite5000(benchmark::State& state) {
  const std::string path = ModelFileMake();
  int counter = kInstances;
  for (auto _ : state) {
    ModelFileWriteFlags flags;
    std::string error;
    benchmark::DoNotOptimize(ModelFileWrite(nullptr, nullptr, path, error, flags, nullptr, counter));
  }
  state.counters["instances"] = kInstances;
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(ModelFileRewrite5000)->Unit(benchmark::kMillisecond)->Iterations(2);

void ModelRecordCopy500(benchmark::State& state) {
  std::vector<ModelRecord> source(500, bench::BindingModel(1, false));
  for (ModelRecord& record : source) record.equilibriumInfo.edit().CON(1, 1) = FRACTION{1, 1};
  for (auto _ : state) {
    std::vector<ModelRecord> copies(500);
    for (size_t i = 0; i < source.size(); ++i) copies[i].Assign(source[i]);
    benchmark::DoNotOptimize(copies.data());
  }
  state.counters["records"] = 500;
}
BENCHMARK(ModelRecordCopy500)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace model_file_bench
