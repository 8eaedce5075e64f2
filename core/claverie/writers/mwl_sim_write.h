// Multi-wavelength simulation output (MWLSIMWRITE): a simulated
// multi-wavelength run built scan by scan as a run object, written as RunId
// text scan files or binary scan files, shown in the plot buffers and stored
// as a cell data file with its derived spectra.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/data/records/sim_info_record.h"

namespace brunvel {

// The simulation information of the run as INIT fills it from the core's
// records over the hand-over's SIMOUTPUTHEADER (zero where nothing is written,
// and for the constants of reactions beyond NRXNS; NO_VALUE for the loading
// of components beyond NCOMPONENTS).
SimInfoRecord MwlSimInfoFill(int32_t nRadii, double temperatureC);

}  // namespace brunvel

// mode "INIT" (trailing blanks ignored): takes the start time and, when a cell
// data file is wanted (SIMULATIONWRITESABR), creates the run object;
// "SCAN": the scan files of MWLSCANFORMAT 3 (RunId text) or 4 (binary sample
// and reference) when scans are wanted, the plot buffers, the noisy scan into
// the run object, the concentration profile file when wanted;
// "RUN": the derived spectra, then the cell data file when wanted.
// A multi-wavelength simulation is one run: every per-run value is run 1's.
void MWLSIMWRITE(const int32_t& run, std::string_view mode, const int32_t& scan, const double& time,
                 const double& temperatureC, const double& omega2, const double* scanTimes, const int32_t& nRadii,
                 const int32_t& nOutputGridPts);
