// CLAVERIEINFO: the controls, grid and results of the Claverie simulation.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/numerics/zero_storage.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace CLAVERIEINFO {

// The debug output that lists the signal of each species (DEBUGOUTPUTENABLED).
inline constexpr int32_t kSignalBySpeciesOutput = 23;

using brunvel::Dim;
using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::kGridRegions;
using brunvel::kMaxRuns;
using brunvel::Logical;

// Simulated concentration (radius 0..10001, species, run); about 246 MB that
// cost nothing until a simulation touches them. A family of its own: its reset
// hands the pages back instead of writing zeros over them.
inline FixedArray<double, Dim{0, brunvel::kMaxRadialIndex}, Dim1(brunvel::kMaxSpecies), Dim1(kMaxRuns)> CM;
inline const bool theSimulatedConcentrationJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::StorageZeroWithoutTouching(CM); });

struct ClaverieRecords {
  int32_t NRADII;                                   // radial grid points of the simulation
  // (point, wavelength, scan, run): the calculated value, shaped as SCANDATA's SCANSEQ.
  brunvel::AllocatableArray<double, 4> SCANSEQHAT;
  FixedArray<double, Dim1(brunvel::kMaxNoiseStdDevs)> NOISEYSTDDEV;  // noise added to simulated data
  double CONCCHANGE;                                // concentration-change control of the time step
  double CONCFRACLIMIT;                             // concentration-fraction limit
  double DTCHANGE0, DTCHANGE1;                      // time-step change factors
  int32_t NTIMESTEPTRIES;                           // tries of a time step before it is given up
  Logical NEGATIVECONTINUE;                         // go on after negative concentrations
  int32_t NHALVETIMESTEP;                           // time-step halvings
  int32_t NBADSTEPS;                                // rejected steps
  FixedArray<double, Dim1(kGridRegions), Dim1(kMaxRuns)> DR;         // spacing of each region
  FixedArray<int32_t, Dim1(kMaxRuns)> NSPACINGS;                     // radial spacings of each run
  FixedArray<int32_t, Dim{0, kGridRegions}, Dim1(kMaxRuns)> KCHG;    // region boundary indices
  FixedArray<double, Dim1(kGridRegions), Dim1(kMaxRuns)> FRACTDIST;  // distance fraction of each region
  FixedArray<int32_t, Dim1(kGridRegions), Dim1(kMaxRuns)> GRIDDENS;  // grid density of each region
  FixedArray<Logical, Dim1(brunvel::kDebugOutputs)> DEBUGOUTPUTENABLED;
  Logical WANTBANDSOLVE;                            // solve with the banded solver
  FixedArray<Logical, Dim1(brunvel::kMaxSpecies)> DUMPWRITTEN;  // a debug dump was written for the species
  // Rate-of-change test of the time step: first point tested and points before
  // the base not tested; points at the base allowed to stay bad (the run
  // simulation reads none of them as bad).
  int32_t NCONCCHECK0, NCONCCHECK1, NALLOWEDBAD;
  // Final simulated time and time step of each run.
  FixedArray<double, Dim1(kMaxRuns)> TRUN, DTRUN;
  // Copies of developer options 2, 11 and 14 made before a fit: every species on
  // a grid of its own, profiles from the Crank-Nicolson step, from the Faxen solution.
  Logical VARIABLEGRID, CRANKNICOLSON, FAXENSOLUTION;
  // Start time (s) of a run that starts from a synthetic-boundary loading.
  // Whether a run does, the source of its loading and the path of its file are
  // the hand-over's RUNINFO::SBSTART, SBSCAN and SYNBNDYINITPATH
  // (control_handover_records.h); the ratio of each component's loading to
  // component 1's is the evaluated fraction RUNINFO::SBFRACTION
  // (species_evaluation_records.h), so a fitted ratio reaches the loading.
  FixedArray<double, Dim1(kMaxRuns)> SBTIME;
  // Points of the run's own synthetic-boundary scan (in r_SB, y_SB), and its ω²t.
  FixedArray<int32_t, Dim1(kMaxRuns)> SBNPOINTS;
  FixedArray<double, Dim1(kMaxRuns)> SBW2T;
};
inline constinit ClaverieRecords theClaverieRecords{};
inline const bool theClaverieRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob | brunvel::kQuorbinJob | brunvel::kDeconvolutionJob,
                              [] { brunvel::RecordsToInitial(theClaverieRecords); });
// The module's names, each a field of theClaverieRecords.
inline auto& NRADII = theClaverieRecords.NRADII;
inline auto& SCANSEQHAT = theClaverieRecords.SCANSEQHAT;
inline auto& NOISEYSTDDEV = theClaverieRecords.NOISEYSTDDEV;
inline auto& CONCCHANGE = theClaverieRecords.CONCCHANGE;
inline auto& CONCFRACLIMIT = theClaverieRecords.CONCFRACLIMIT;
inline auto& DTCHANGE0 = theClaverieRecords.DTCHANGE0;
inline auto& DTCHANGE1 = theClaverieRecords.DTCHANGE1;
inline auto& NTIMESTEPTRIES = theClaverieRecords.NTIMESTEPTRIES;
inline auto& NEGATIVECONTINUE = theClaverieRecords.NEGATIVECONTINUE;
inline auto& NHALVETIMESTEP = theClaverieRecords.NHALVETIMESTEP;
inline auto& NBADSTEPS = theClaverieRecords.NBADSTEPS;
inline auto& DR = theClaverieRecords.DR;
inline auto& NSPACINGS = theClaverieRecords.NSPACINGS;
inline auto& KCHG = theClaverieRecords.KCHG;
inline auto& FRACTDIST = theClaverieRecords.FRACTDIST;
inline auto& GRIDDENS = theClaverieRecords.GRIDDENS;
inline auto& DEBUGOUTPUTENABLED = theClaverieRecords.DEBUGOUTPUTENABLED;
inline auto& WANTBANDSOLVE = theClaverieRecords.WANTBANDSOLVE;
inline auto& DUMPWRITTEN = theClaverieRecords.DUMPWRITTEN;
inline auto& NCONCCHECK0 = theClaverieRecords.NCONCCHECK0;
inline auto& NCONCCHECK1 = theClaverieRecords.NCONCCHECK1;
inline auto& NALLOWEDBAD = theClaverieRecords.NALLOWEDBAD;
inline auto& TRUN = theClaverieRecords.TRUN;
inline auto& DTRUN = theClaverieRecords.DTRUN;
inline auto& VARIABLEGRID = theClaverieRecords.VARIABLEGRID;
inline auto& CRANKNICOLSON = theClaverieRecords.CRANKNICOLSON;
inline auto& FAXENSOLUTION = theClaverieRecords.FAXENSOLUTION;
inline auto& SBTIME = theClaverieRecords.SBTIME;
inline auto& SBNPOINTS = theClaverieRecords.SBNPOINTS;
inline auto& SBW2T = theClaverieRecords.SBW2T;

}  // namespace CLAVERIEINFO
