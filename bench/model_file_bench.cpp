// The model file at scale: scanning and rewriting a file of 5,000 stored
// instances (A + B ⇌ C models, each with its equilibrium lines), and copying
// 500 model records whose equilibrium information is filled, as the fitting
// control screen keeps them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/file_header.h"
#include "models/model_file.h"
#include "models/model_record_io.h"

namespace {

using namespace brunvel;

constexpr int kInstances = 5000;

ModelRecord Binding(int number) {
  ModelRecord record;
  record.SetDefaults();
  record.name = "model " + std::to_string(number);
  record.status = kModelNew;
  record.modelNumber = number;
  record.linkValues = {-1, -1, -1};
  record.storedDate = {1, 2, 2024, 3, 4, 5};
  record.speciesCount = 3;
  record.reactionCount = 1;
  record.componentCount = 2;
  record.componentSpecies[0] = 0;
  record.componentSpecies[1] = 1;
  record.stoichiometry[0][0] = -1;
  record.stoichiometry[0][1] = -1;
  record.stoichiometry[0][2] = 1;
  ModelParamTable::SetStandard(record, 0);
  record.equilibriumParams.paramCount = 0;
  return record;
}

std::string ModelFileMake() {
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("brunvel-model-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  const std::string path = (directory / kModelFileName).string();
  FILE* out = std::fopen(path.c_str(), "w");
  FileHeaderWrite(path, "model information", kModelFileVersion, out, nullptr);
  for (int i = 1; i <= kInstances; ++i) {
    ModelRecord record = Binding(i);
    std::fprintf(out, "\n");
    ModelRecordWrite(false, 0, false, record, out);
  }
  std::fclose(out);
  return path;
}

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
  std::vector<ModelRecord> source(500, Binding(1));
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
