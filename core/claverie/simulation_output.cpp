// The dispatcher of simulated runs to the output writers and the cell-data store.
#include "core/claverie/simulation_output.h"

#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "core/claverie/writers/simulated_file_ledger.h"
#include "core/claverie/writers/simulated_output_files.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/services/log_services.h"
#include "core/data/services/record_families.h"
#include "core/data/services/simulated_run_services.h"
#include "core/data/text/blank_trim.h"
#include "core/output/output_names.h"

namespace brunvel {

// Routes the events of a simulated run to replaceable writer callbacks and, at the run's end, to
// the store that makes the cell data file. SIMOUTPUT receives a "SCAN" event per scan and then
// "RUN"; the scans must come first, because the store is given the file name recorded at scan 1.
// Progress is kept per run in SIMRUNOUTPUTS, and SIMOUTPUTCOMPANIONSETTLE later reads it to decide
// whether the companion control file may stay. The writers sit in one static object shared by all
// threads.
SimulatedOutputWriters& simulatedOutputWriters() {
  static SimulatedOutputWriters writers;
  return writers;
}

}  // namespace brunvel

namespace {

// Each run's first scan file, written by the run's own thread at its scan 1;
// a simulation's, so the next fit's start forgets them.
std::array<std::string, brunvel::kMaxRuns> SIMFIRSTSCANFILENAME;
// The constant exists for its initialiser, which registers the reset of the names with the fit
// job's record family when the program starts.
[[maybe_unused]] const bool theSimFirstScanFileNamesJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(SIMFIRSTSCANFILENAME); });

// Each run's output progress; a simulation's, forgotten at the next job's start.
std::array<SimulatedRunOutputs, brunvel::kMaxRuns> SIMRUNOUTPUTS;
[[maybe_unused]] const bool theSimRunOutputsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(SIMRUNOUTPUTS); });

// Gives null for a run outside 1..kMaxRuns, so callers must test the pointer; output for such a
// run still goes ahead, without progress being kept.
SimulatedRunOutputs* Progress(int32_t run) {
  return run >= 1 && run <= brunvel::kMaxRuns ? &SIMRUNOUTPUTS[static_cast<size_t>(run) - 1] : nullptr;
}

void Missing(std::string_view writer) {
  brunvel::CoreTrace(std::string("Simulated output: no ") + std::string(writer));
}

}  // namespace

std::string SimFirstScanFileName(int32_t run) {
  return run >= 1 && run <= brunvel::kMaxRuns ? SIMFIRSTSCANFILENAME[static_cast<size_t>(run) - 1] : std::string{};
}

void SIMOUTPUT(std::string_view mode, const int32_t& scan, const double& t, const double& temperature,
               const double& omegaSq, const double& rpm, const int32_t& nScans, const double* scanTimes,
               const int32_t& run, const int32_t& nRadii) {
  const brunvel::SimulatedOutputWriters& w = brunvel::simulatedOutputWriters();
  const std::string_view kind = brunvel::TrailingBlanksTrimmed(mode);
  SimulatedRunOutputs* progress = Progress(run);
  if (progress != nullptr && kind == "SCAN") progress->lastScan = scan;
  // The flag of run 1 decides for every run, and this branch returns before any of the ordinary
  // scan or cell files are considered.
  if (RUNINFO::ISMULTIWL(1) != 0) {
    if (w.multiWavelengthWrite) {
      w.multiWavelengthWrite(run, mode, scan, t, temperature, omegaSq, scanTimes, nRadii,
                             DATAXFERCONTROL::XF_NOUTPUTGRIDPTS);
    } else {
      Missing("multi-wavelength writer");
    }
    if (progress != nullptr && kind == "RUN") progress->ended = true;
    return;
  }
  const bool scansWanted = FITINFO::SIMULATIONWRITESSCANS != 0;
  const bool cellFileWanted = FITINFO::SIMULATIONWRITESABR != 0;
  // Without a cell file nothing remains to be done at the run's end, so the run counts as ended at
  // once. Otherwise that waits for the store to succeed.
  if (progress != nullptr && kind == "RUN" && !cellFileWanted) progress->ended = true;
  if (kind == "SCAN") {
    if (w.plotUpdate) w.plotUpdate(scan);
    // Scan files are also written when only the cell file is wanted, because the store starts from
    // the first of them.
    if (scansWanted || cellFileWanted) {
      if (scan == 1) {
        if (w.infoFileWrite) {
          w.infoFileWrite(0, nScans);
        } else {
          Missing("information file writer");
        }
      }
      if (w.scanFileWrite) {
        w.scanFileWrite(0, scan, temperature, t * omegaSq, 1, rpm, t, run, 1);
      } else {
        Missing("scan file writer");
      }
    }
    if (scan == 1 && run >= 1 && run <= brunvel::kMaxRuns) {
      SIMFIRSTSCANFILENAME[static_cast<size_t>(run) - 1] = w.scanFilePath ? w.scanFilePath(1, run) : std::string{};
    }
    if (DATAXFERCONTROL::XF_OPARCONCR.PRODUCE != 0) {
      if (w.concentrationFileWrite) {
        // Scans count from 1 and scanTimes from 0, hence scan - 1.
        w.concentrationFileWrite(FITINFO::EQUILIBRIUMFIT != 0 ? 0 : 1, run, scan, scanTimes[scan - 1]);
      } else {
        Missing("concentration file writer");
      }
    }
  } else if (kind == "RUN" && cellFileWanted) {
    const auto& store = brunvel::simulatedRunServices().store;
    if (store) {
      // The first and last radii of grid 1 are passed to the store as the ends of the data.
      const auto& R = OBJECTIVE::SIMRADIUS;
      const std::string failure = store(SimFirstScanFileName(run), 1, nScans, R(1, 1, run), R(nRadii, 1, run),
                                        brunvel::TrailingBlanksTrimmed(FITINFO::SIMABRNAME.view()), temperature,
                                        FITINFO::SIMULATIONABRCOMPRESSED != 0 ? 1 : 0);
      // An empty string means success. On failure the return leaves ended false, which lets the
      // companion file be removed later, and skips the second pass over the scan files.
      if (!failure.empty()) {
        // The scan files are what is left of the run: they stay.
        brunvel::SimOutputWriteFailed(failure);
        return;
      }
      if (progress != nullptr) progress->ended = true;
    } else {
      Missing("cell data store");
    }
    if (scansWanted) return;
    // Reached only when the user did not ask for scan files. The same writers are called again for
    // each scan, then for the information file, with 1 instead of 0 as first argument.
    for (int32_t k = 1; k <= nScans; ++k) {
      if (w.scanFileWrite) w.scanFileWrite(1, k, temperature, t * omegaSq, 1, rpm, t, run, 1);
    }
    if (w.infoFileWrite) w.infoFileWrite(1, nScans);
  }
}

// Returns a copy, so later progress does not show in it; an invalid run gives the default state.
SimulatedRunOutputs SimRunOutputs(int32_t run) {
  const SimulatedRunOutputs* progress = Progress(run);
  return progress != nullptr ? *progress : SimulatedRunOutputs{};
}

// Replaces the last four characters, taken to be the extension: "cell.abc" becomes "cell_FIT.abc".
// A path shorter than four characters is dropped whole, leaving "_FIT.abc".
std::string SimCompanionControlFilePath(const std::string& controlFilePath) {
  return controlFilePath.substr(0, controlFilePath.size() < 4 ? 0 : controlFilePath.size() - 4) + "_FIT.abc";
}

// Returns true only if a file was really removed. It acts only for a simulation that was to write
// both a control file and a cell file and whose run 1 never reached ended, so call it after the
// runs are over.
bool SIMOUTPUTCOMPANIONSETTLE() {
  if (FITINFO::SIMULATION == 0 || FITINFO::SIMULATIONWRITESCONTROL == 0 || FITINFO::SIMULATIONWRITESABR == 0 ||
      SimRunOutputs(1).ended)
    return false;
  // Only while it is still the file the store wrote: a file the user put or
  // changed there since is theirs.
  const std::string companion = SimCompanionControlFilePath(OUTPUTNAMES::CONTROLFILEPATH.trimmed());
  // The ledger test must stay first: the short circuit keeps unlink from touching a file that the
  // test rejects.
  if (!brunvel::SimulationWroteFile(companion) || ::unlink(companion.c_str()) != 0) return false;
  brunvel::SimulatedFileLedgerPrune(std::filesystem::path(companion).parent_path().string());
  brunvel::CoreTrace("Simulated output: the fitting control file of data never written was removed");
  return true;
}
