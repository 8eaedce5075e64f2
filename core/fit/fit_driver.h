// The fit driver: what the fit thread runs for every fit and simulation. It
// names the outputs, has the control file handed over to the core, reads the
// runs, fits them (with refits, and over bootstrap subsets or Monte Carlo
// replicates), summarises, finishes the report and logs, and returns how the
// run ended.
#pragma once

#include <cstdint>
#include <string>

#include "core/data/services/record_families.h"
#include "core/data/services/run_data_job.h"

namespace FITDRIVER {
// The fit driver's record of the fit in progress.
struct FitDriverRecords {
  // Number of the fit in progress: 1 the fit to the data as read.
  int32_t FITNUMBER = 0;
};
inline FitDriverRecords theFitDriverRecords;
inline const bool theFitDriverRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theFitDriverRecords); });
inline auto& FITNUMBER = theFitDriverRecords.FITNUMBER;

// The status of a run whose logs or debug files could not be opened, or
// whose outputs could not be written (named in one message at its end).
inline constexpr int32_t kUnitOpenFailureStatus = 30;
// The status of a run whose model refused a fit (REPORTMODEL's reason shown).
inline constexpr int32_t kModelRefusedStatus = 31;
// The status of a run stopped by an error while reading, setting up or
// running a fit (its message on the fit screen).
inline constexpr int32_t kFitErrorStatus = 32;
// The status of a run whose fit found no minimum (its criterion not a number,
// or no iteration made); FitNoMinimumReason says why.
inline constexpr int32_t kFitFailedStatus = 33;
}  // namespace FITDRIVER

namespace brunvel {

// Runs the control file at path (at most 260 characters used). eqcalc 1: the
// equilibrium calculator (one solve of run 1's mixture, status 0 when it is solved, the error status when not; no
// report); kincalc 1: the kinetic calculator. status: 0 complete; -1 stopped
// by the user; above 0 the control file was not handed over (FITLOGWRITE's
// code, its text on the fit screen), kUnitOpenFailureStatus when a log or
// debug file could not be opened or an output could not be written, kModelRefusedStatus when the model refused
// a fit, kFitErrorStatus when an error stopped reading, setting up or
// running a fit (its message on the fit screen), or kFitFailedStatus when a
// fit found no minimum. Every unit is closed and the
// XML log's elements ended on every return. The job's reads of its control
// file, its runs and its scan files use the settings `job` carries.
void FITTER_MAIN(std::string& path, int32_t& eqcalc, int32_t& kincalc, int32_t& status, const RunDataJob& job);

// The fit screen's text for a status of FITLOGWRITE (message: its own words).
std::string HandOverStatusText(int32_t status, const std::string& message);

}  // namespace brunvel
