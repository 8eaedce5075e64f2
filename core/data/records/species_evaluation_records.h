// The quantities of one objective evaluation that no older record declares:
// what the species step derives for the simulators (frictional ratio, RT over
// buoyant mass, equation-made extinction coefficients), the values of the
// model's equations, the solvent density profile of each run, the
// species-quantity code, the synthetic-boundary fractions of the current
// point and the evaluation's date and time texts for the log.
// Written on the fit thread before the parallel loop over runs (the density
// profile by the thread simulating its run); only read inside the loop.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"
#include "core/data/text/fixed_text.h"

namespace COMMON_SPECIES {

using brunvel::Dim1;
using brunvel::FixedArray;

inline FixedArray<double, Dim1(brunvel::kMaxSpecies)> FRICT;  // frictional ratio f/f0
// R·T / (M · density increment) of each species in each run, D/s in cm²/s².
inline FixedArray<double, Dim1(brunvel::kMaxSpecies), Dim1(brunvel::kMaxRuns)> DOVERS;

}  // namespace COMMON_SPECIES

namespace FITINFO {

inline constexpr int32_t kMaxEvaluatedEquations = 999;

// Which three of M, s, density increment, D and f/f0 are given (bits 1, 2, 4,
// 8, 16); the other two are computed. Set by the model report's parameter check.
inline int32_t MOLPARSETCODE;
// Equations evaluated for the latest run prepared, and the value of each.
inline int32_t NEQNEVAL;
inline brunvel::FixedArray<double, brunvel::Dim1(kMaxEvaluatedEquations)> EQNVALUE;
// Set once the kinetic calculator's results are ready for the fit screen;
// cleared by the fit thread when a job starts.
inline std::atomic<int32_t> CALCRESULTSREADY{0};
// Start of the current evaluation: "yyyy-mm-dd" and "hh:mm:ss.mmm".
inline brunvel::FixedText<10> EVALUATIONDATE;
inline brunvel::FixedText<12> EVALUATIONTIME;

}  // namespace FITINFO

namespace RUNINFO {

// Synthetic-boundary fraction of each component in each run at the current
// point (component, run); the control data's own values stay in SYNBNDYFRAC.
inline brunvel::FixedArray<double, brunvel::Dim1(brunvel::kMaxComponents), brunvel::Dim1(brunvel::kMaxRuns)>
    SBFRACTION;

}  // namespace RUNINFO

namespace OBJECTIVE {

// Solvent density at each grid point of each run (point, run), g/cm³;
// allocated for each evaluation.
inline brunvel::AllocatableArray<double, 2> COMPRESSPROFILE;

}  // namespace OBJECTIVE
