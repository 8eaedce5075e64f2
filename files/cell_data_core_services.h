// Connects the numerical core's run-data table to the readers of the files
// layer: the cell data file read and summary and the text scan-file road.
#pragma once

#include <memory>

#include "files/cell_data_core_read.h"
#include "files/file_job_settings.h"

namespace brunvel {

// The settings the calling thread's job carries (CellDataJobSettingsOnThisThread);
// on a thread that carries none, those of no preferences, with which a control
// file is not read. Never the preference set or the experiment database
// themselves: a job copies them when it starts
// (CellDataJobSettingsFromPreferences(thePreferences, theExperimentDatabase)).
std::shared_ptr<const CellDataJobSettings> CellDataJobSettingsCurrent();

// While it lives, the services called on this thread use `settings`: a job's
// worker sets those its input carries before it reads or stores anything.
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
// and hand-over. They work with the settings of the calling thread's job.
void InstallRunDataServices();

}  // namespace brunvel
