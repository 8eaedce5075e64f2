// Connects the numerical core's run-data table to the readers of the files
// layer: the cell data file read and summary and the text scan-file road.
#pragma once

#include <functional>
#include <vector>

#include "files/cell_data_core_read.h"
#include "files/experiment_database.h"

namespace brunvel {

// The fields of an experiment database as the core's reads name them.
std::vector<ExperimentFieldText> ExperimentFieldTexts(const ExperimentDatabase& database);

// Fills the core's run-data table with the cell data file read and summary
// and the text scan-file road. experimentFields gives the fields of the
// user's experiment database at the time of a call; without it, those of the
// program's database.
void InstallRunDataServices(std::function<std::vector<ExperimentFieldText>()> experimentFields = {});

}  // namespace brunvel
