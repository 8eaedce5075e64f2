// Connects the numerical core's run-data table to the readers of the files
// layer: the cell data file read and summary and the text scan-file road.
#pragma once

#include "core/data/services/run_data_job.h"
#include "files/cell_data_core_read.h"
#include "files/file_job_settings.h"

namespace brunvel {

// Fills the core's run-data table with the cell data file read and summary
// and the text scan-file road, the spectrum files and the control-file read
// and hand-over. They read with the settings of the job the core is running
// (RunningJobSettings), which its entry point was given; with none they read
// nothing and say so.
void InstallRunDataServices();

}  // namespace brunvel
