// Reading the runs of a fit into the core: the run-data arrays are sized,
// every run is fetched from its cell data file (or, in a simulation, built
// from the simulation settings), its run records filled, its scans resampled
// for a later fit, and its observed data put into the fitted form with the
// range of every scan or pair; the general log documents each run.
#pragma once

#include <array>
#include <cstdint>

namespace FITDATA {

// Status word 1 of a multi-wavelength run whose spectrum files failed (the
// first word DECONVOLVESPECTRA gives).
inline constexpr int32_t kSpectrumUnavailable = 2;
// Status word 1 when the output folder of a simulation could not be made.
inline constexpr int32_t kSimulationFolderStatus = 100;

// iFit: the fit's number (logged only); later: 0 for the first reading of a
// fit-driver call, 1 for the reading of a later fit (its scans are resampled);
// mode: 3 equilibrium fit, 4 velocity fit, 5 Quorbin analysis.
// status: (0, -, -, -) on success; (1, run, -, reader's code) when a run's
// file, or its header, could not be read (the runs after it are not read);
// (0, 0, 0, 0) with nothing read when the counts exceed the capacities (an
// allocation failure is recorded); (kSimulationFolderStatus, run, -, -) when
// a simulation's output folder could not be made; the words of
// DECONVOLVESPECTRA (kSpectrumUnavailable, run, species, code) for the first
// multi-wavelength run whose spectrum files failed (the others are read).
// Writes each run's report block (data runs at the first reading only),
// appends the run's held solvent and temperature parameters at the first
// reading, fills a held meniscus or base without a value from the file, and
// ends with the parameter table in the general log and, at the first
// reading, the report's directories block.
void FITDATA_READ(int32_t iFit, int32_t later, int32_t mode, std::array<int32_t, 4>& status);

}  // namespace FITDATA
