// Connects the numerical core's cell-data services to the readers and the
// simulated-run store of the files layer.
#pragma once

#include <functional>
#include <vector>

#include "files/cell_data_core_read.h"
#include "files/experiment_database.h"

namespace brunvel {

// The fields of an experiment database as the core's reads name them.
std::vector<ExperimentFieldText> ExperimentFieldTexts(const ExperimentDatabase& database);

// Fills the core's service table with the cell data file read and summary,
// the text scan-file road and the simulated-run hand-over. experimentFields
// gives the fields of the user's experiment database at the time of a call;
// without it, those of the program's database.
void InstallCellDataCoreServices(std::function<std::vector<ExperimentFieldText>()> experimentFields = {});

}  // namespace brunvel
