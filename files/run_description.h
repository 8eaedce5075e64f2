// The short text that describes one loaded run (its scans, speeds, cell,
// optics and solvent) and, for a simulated run, how it was simulated: the
// tooltips of data rows and file lists and the descriptions of a fit's runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/data/records/sim_info_record.h"

namespace brunvel {

class CellScanData2;

// What the description reads beside the run: the preference speedTolerance
// (rpm; 0 or less counts as 1) and the field kinds of the user's experiment
// database, in order (the compressibility is field kind 41).
struct RunDescriptionSettings {
  int32_t speedTolerance = 0;
  std::vector<int32_t> databaseKinds;
};

// The description of a run under the user's text. sigmaText, when given,
// gives the parameter text the control screen shows for a species of the
// run's data set (each begins with its own blanks); a screen-less caller
// passes none.
std::string RunDescriptionBuild(const CellScanData2& run, const std::string& description, int speciesCount,
                                const std::function<std::string(int species)>& sigmaText,
                                const RunDescriptionSettings& settings);

// The addendum of a simulated run: program version, control file, model, grid,
// Claverie settings, loading concentrations, noise, kinetic constants, species
// parameters and temperature.
std::string SimulationAddendumBuild(const SimInfoRecord& info, const std::string& controlFile,
                                    const std::string& modelName);

}  // namespace brunvel
