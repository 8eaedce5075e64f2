// Connects the numerical core's run-data table to the readers of the files
// layer: the cell data file read and summary and the text scan-file road.
#pragma once

#include <memory>

#include "files/cell_data_core_read.h"
#include "files/file_job_settings.h"

namespace brunvel {

// Hands a job's settings to the installed services, which use them for every
// read and store until the next job hands over its own; never the preference
// set or the experiment database themselves. Call on the interface thread
// when a job starts, before its worker runs (with
// CellDataJobSettingsFromPreferences(thePreferences, theExperimentDatabase)).
void CellDataJobSettingsSet(CellDataJobSettings settings);

// The settings of the current job; a service call keeps the copy it started
// with, whatever the next job hands over meanwhile. On a thread that carries
// its own (CellDataJobSettingsOnThisThread), those.
std::shared_ptr<const CellDataJobSettings> CellDataJobSettingsCurrent();

// While it lives, the services called on this thread use `settings` in place
// of those handed over by CellDataJobSettingsSet: a job whose worker input
// carries its settings sets them on its worker thread.
class CellDataJobSettingsOnThisThread {
 public:
  explicit CellDataJobSettingsOnThisThread(std::shared_ptr<const CellDataJobSettings> settings);
  ~CellDataJobSettingsOnThisThread();
  CellDataJobSettingsOnThisThread(const CellDataJobSettingsOnThisThread&) = delete;
  CellDataJobSettingsOnThisThread& operator=(const CellDataJobSettingsOnThisThread&) = delete;

 private:
  std::shared_ptr<const CellDataJobSettings> previous_;
};

// Fills the core's run-data table with the cell data file read and summary
// and the text scan-file road, the spectrum files and the control-file read
// and hand-over. They work with the settings the current job
// handed over by CellDataJobSettingsSet.
void InstallRunDataServices();

}  // namespace brunvel
