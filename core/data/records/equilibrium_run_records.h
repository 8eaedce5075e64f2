// Module data of the equilibrium run simulation that the chemistry tables do
// not already hold: the point being solved, the log step and the meniscus
// switch of the non-ideal solve, and the molar volume-fraction coefficients.
// The meniscus concentrations, Boltzmann coefficients, meniscus factors and
// solve radius are the chemistry's tables (EQCONCOUT, HALFSIGMA, LNBOLTZREF,
// GAMMAREF, SOLVERADIUS).
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"

namespace EQUILIBRIUMRUNSIMULATE {

using brunvel::Dim1;
using brunvel::FixedArray;

// Index of the point being solved, per run (read by the debug selection).
inline FixedArray<int32_t, Dim1(brunvel::kMaxRuns)> IRADCURRENT;
// Step between logged points of a run: its point count divided by 10; 0 logs nothing.
inline FixedArray<int32_t, Dim1(brunvel::kMaxRuns)> CANDNLOGSTEP;
// 1 unless the non-ideality at the meniscus is switched off (developer option 33).
inline int32_t USEUPSILON = 1;
// VOLFRAC(j)·M_j: species j occupies the volume fraction VOLFRACMOLAR(j)·c_j.
inline FixedArray<double, Dim1(brunvel::kMaxSpecies)> VOLFRACMOLAR;

}  // namespace EQUILIBRIUMRUNSIMULATE
