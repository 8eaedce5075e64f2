// Model records and model files for the model benchmarks.
#include "bench/binding_models.h"

#include <unistd.h>

#include <cstdio>

#include "config/file_header.h"
#include "models/model_file.h"
#include "models/model_record_io.h"

namespace brunvel::bench {

// Builds numbered copies of one small reaction scheme and writes them to a model file that a
// benchmark can read back. BindingModelFileMake calls BindingModel for each number from 1 and
// appends the record after the file header.
ModelRecord BindingModel(int number, bool equilibriumTable) {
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
  // SetStandard has to run first: a count of zero set before it could be overwritten, and the
  // record would keep its equilibrium table.
  if (!equilibriumTable) record.equilibriumParams.paramCount = 0;
  return record;
}

std::filesystem::path BindingModelFileMake(const std::string& prefix, int count, bool equilibriumTable) {
  // The process id keeps concurrent processes apart; within one process the same prefix gives the
  // same folder, and the file there is overwritten.
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  const std::filesystem::path path = directory / kModelFileName;
  FILE* out = std::fopen(path.c_str(), "w");
  FileHeaderWrite(path.string(), "model information", kModelFileVersion, out, nullptr);
  for (int i = 1; i <= count; ++i) {
    ModelRecord record = BindingModel(i, equilibriumTable);
    std::fprintf(out, "\n");
    ModelRecordWrite(false, 0, false, record, out);
  }
  std::fclose(out);
  return path;
}

}  // namespace brunvel::bench
