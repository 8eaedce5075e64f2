// Preparation of a simulation's output folder.
#include "core/fit/simulation_output_prepare.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/claverie/writers/simulated_job_files.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/simulated_output_records.h"

namespace FITDATA {
namespace {

// Stored paths may use either separator.
std::string Slashed(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

}  // namespace

int32_t SIMOUTPUT_PREPARE(std::string& message) {
  if (FITINFO::SIMULATIONABRDIR.blank()) {
    std::string first = DATAXFERCONTROL::XF_CELLDATAFILEPATH(1).trimmed();
    first = first.substr(0, std::min(first.find('\0'), first.size()));
    const size_t cut = first.find_last_of("/\\");
    FITINFO::SIMULATIONABRDIR = cut == std::string::npos ? std::string() : first.substr(0, cut + 1);
  }
  const std::filesystem::path folder =
      std::filesystem::absolute(Slashed(FITINFO::SIMULATIONABRDIR.trimmed()));
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder)) {
    message = "The folder for the simulation's output could not be made:\n" + folder.string() +
              (error ? "\n" + error.message() : std::string());
    return kSimulationFolderFailed;
  }
  // The simulated-data writers name their files from these.
  SIMULATEDOUTPUT::SIMOUTPUTPREFIX = (folder / "").string();
  SIMULATEDOUTPUT::SIMDESCRIPTION = DATAXFERCONTROL::XF_DESCRIPTION.view();
  // Files of an earlier simulation are no longer this one's to replace or remove.
  brunvel::SimOutputCreatedFilesClear();
  FITINFO::SIMULATIONOUTPUTTEXT = " ";
  FITINFO::SIMULATIONOUTPUTNAMES(1) = "[simulation incomplete]";
  return 0;
}

}  // namespace FITDATA
