// Connects the numerical core's cell-data services to the readers and the
// simulated-run store of the files layer.
#pragma once

#include "files/cell_data_core_read.h"
#include "files/file_job_settings.h"

namespace brunvel {

// Hands a job's settings to the installed services, which use them for every
// read and store until the next job hands over its own; never the preference
// set or the experiment database themselves. Call on the interface thread
// when a job starts, before its worker runs (with
// CellDataJobSettingsFromPreferences(thePreferences, theExperimentDatabase)).
void CellDataJobSettingsSet(CellDataJobSettings settings);

// Fills the core's service table with the cell data file read and summary,
// the text scan-file road and the simulated-run hand-over.
void InstallCellDataCoreServices();

}  // namespace brunvel
