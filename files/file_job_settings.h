// What the run-file readers and writers take from the preference set and the
// experiment database, copied on the interface thread when a job starts: a
// worker reads only its copy, never the process-wide records, which the
// interface may replace while the job runs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/cell_info.h"
#include "files/experiment_database.h"

namespace brunvel {

class PreferenceSet;
struct PreferenceValues;

// Reading a run and handing it to the core.
struct ScanReadSettings {
  CellInfo defaultCellInfo;  // the cell information a run read from scan files starts with
  // Default standard deviations by data type (weighting kind 1): 'R', 'P' and
  // 'E', 'I', 'F', and any other type.
  double stdDevAbsorbance = 0.0;
  double stdDevInterference = 0.0;
  double stdDevIntensity = 0.0;
  double stdDevFluorescence = 0.0;
  double stdDevOther = 0.0;
  // Compressibility of the analysis types 1 dc/dt, 2 WDA, 3 equilibrium and 4
  // velocity (index type - 1): the choice (2: the fixed value) and the value.
  int32_t compressibilityChoice[4] = {};
  double compressibilityValue[4] = {};
};

// Writing a cell data file.
struct CellDataWriteSettings {
  std::string userDataDirectory;  // the default user data directory, stored in the environment record
  int32_t databaseKey = 0;        // the experiment database's key, stored with the experiment information
  int32_t compressionLevel = 0;   // zstd level of compressed scans
};

// What the user's experiment database says about one of its fields, as far as
// the experiment texts of a run need it.
struct ExperimentFieldText {
  std::string name;
  int32_t kind = 0;                        // what a numeric field measures
  std::map<int32_t, std::string> choices;  // choice code -> description
};

// The fields of an experiment database as the core's reads name them.
std::vector<ExperimentFieldText> ExperimentFieldTexts(const ExperimentDatabase& database);

// Everything a job of the core's cell-data services (reads for a fit, stores
// of simulated runs) takes from the program's settings.
struct CellDataJobSettings {
  ScanReadSettings read;
  CellDataWriteSettings write;
  ExperimentDatabase experimentDatabase;              // deciphers and enciphers experiment information
  std::vector<ExperimentFieldText> experimentFields;  // the same database's fields
  // The whole preference set as the job started, for what reads a job's
  // control file on its worker (never the live preferences).
  std::shared_ptr<const PreferenceValues> preferences;
};

ScanReadSettings ScanReadSettingsFromPreferences(const PreferenceSet& preferences);
CellDataWriteSettings CellDataWriteSettingsFromPreferences(const PreferenceSet& preferences);
CellDataJobSettings CellDataJobSettingsFromPreferences(const PreferenceSet& preferences,
                                                       const ExperimentDatabase& database);

}  // namespace brunvel
