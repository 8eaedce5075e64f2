// The core's run-data table bound to the readers of the files layer.
#include "files/cell_data_core_services.h"

#include <algorithm>
#include <utility>

#include "core/data/services/run_data_services.h"
#include "files/centrifuge_scan_file.h"

namespace brunvel {

std::vector<ExperimentFieldText> ExperimentFieldTexts(const ExperimentDatabase& database) {
  std::vector<ExperimentFieldText> texts;
  const uint32_t n = std::min<uint32_t>(database.nFields, ExperimentDatabase::kMaxFields);
  for (uint32_t f = 0; f < n; ++f) {
    const ExperimentField& field = database.experimentFields[f];
    ExperimentFieldText& text = texts.emplace_back();
    text.name = field.name;
    text.kind = field.kind;
    for (int c = 0; c < std::min<int>(field.nChoices, ExperimentField::kMaxChoices); ++c) {
      if (field.code[c] != ExperimentField::kUnusedCode) text.choices.emplace(field.code[c], field.description[c]);
    }
  }
  return texts;
}

void InstallRunDataServices(std::function<std::vector<ExperimentFieldText>()> experimentFields) {
  if (!experimentFields) experimentFields = [] { return ExperimentFieldTexts(theExperimentDatabase); };
  RunDataServices& services = runDataServices();
  services.cellDataFileRead = [fields = std::move(experimentFields)](CELLDATA::CellDataFileReadArgs& args) {
    CELLDATAFILEREAD(args, fields());
  };
  services.cellDataFileSummaryRead = CellDataFileSummaryRead_Core;
  services.centrifugeScanFileRead = CentrifugeScanFileReadCore;
}

}  // namespace brunvel
