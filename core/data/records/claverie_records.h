// CLAVERIEINFO: the controls, grid and results of the Claverie simulation.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"
#include "core/data/text/fixed_text.h"

namespace CLAVERIEINFO {

using brunvel::Dim;
using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::kGridRegions;
using brunvel::kMaxRuns;
using brunvel::Logical;

// Simulated concentration (radius 0..10001, species, run); about 246 MB that
// cost nothing until a simulation touches them.
inline FixedArray<double, Dim{0, brunvel::kMaxRadialIndex}, Dim1(brunvel::kMaxSpecies), Dim1(kMaxRuns)> CM;
inline int32_t NRADII;                                   // radial grid points of the simulation
// (point, wavelength, scan, run): the calculated value, shaped as SCANDATA's SCANSEQ.
inline brunvel::AllocatableArray<double, 4> SCANSEQHAT;
inline FixedArray<double, Dim1(brunvel::kMaxNoiseStdDevs)> NOISEYSTDDEV;  // noise added to simulated data
inline double CONCCHANGE;                                // concentration-change control of the time step
inline double CONCFRACLIMIT;                             // concentration-fraction limit
inline double DTCHANGE0, DTCHANGE1;                      // time-step change factors
inline int32_t NTIMESTEPTRIES;                           // tries of a time step before it is given up
inline Logical NEGATIVECONTINUE;                         // go on after negative concentrations
inline int32_t NHALVETIMESTEP;                           // time-step halvings
inline int32_t NBADSTEPS;                                // rejected steps
inline FixedArray<double, Dim1(kGridRegions), Dim1(kMaxRuns)> DR;         // spacing of each region
inline FixedArray<int32_t, Dim1(kMaxRuns)> NSPACINGS;                     // radial spacings of each run
inline FixedArray<int32_t, Dim{0, kGridRegions}, Dim1(kMaxRuns)> KCHG;    // region boundary indices
inline FixedArray<double, Dim1(kGridRegions), Dim1(kMaxRuns)> FRACTDIST;  // distance fraction of each region
inline FixedArray<int32_t, Dim1(kGridRegions), Dim1(kMaxRuns)> GRIDDENS;  // grid density of each region
inline FixedArray<Logical, Dim1(brunvel::kDebugOutputs)> DEBUGOUTPUTENABLED;
inline Logical WANTBANDSOLVE;                            // solve with the banded solver
inline FixedArray<Logical, Dim1(brunvel::kMaxSpecies)> DUMPWRITTEN;  // a debug dump was written for the species
// Rate-of-change test of the time step: first point tested and points before
// the base not tested; points at the base allowed to stay bad (the run
// simulation reads none of them as bad).
inline int32_t NCONCCHECK0, NCONCCHECK1, NALLOWEDBAD;
// Final simulated time and time step of each run.
inline FixedArray<double, Dim1(kMaxRuns)> TRUN, DTRUN;
// Copies of developer options 2, 11 and 14 made before a fit: every species on
// a grid of its own, profiles from the Crank-Nicolson step, from the Faxen solution.
inline Logical VARIABLEGRID, CRANKNICOLSON, FAXENSOLUTION;
// Start time (s) of a run that starts from a synthetic-boundary loading.
// Whether a run does, the source of its loading and the path of its file are
// the hand-over's RUNINFO::SBSTART, SBSCAN and SYNBNDYINITPATH
// (control_handover_records.h); the ratio of each component's loading to
// component 1's is the evaluated fraction RUNINFO::SBFRACTION
// (species_evaluation_records.h), so a fitted ratio reaches the loading.
inline FixedArray<double, Dim1(kMaxRuns)> SBTIME;
// Points of the run's own synthetic-boundary scan (in r_SB, y_SB), and its ω²t.
inline FixedArray<int32_t, Dim1(kMaxRuns)> SBNPOINTS;
inline FixedArray<double, Dim1(kMaxRuns)> SBW2T;

}  // namespace CLAVERIEINFO
