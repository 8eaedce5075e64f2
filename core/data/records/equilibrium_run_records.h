// Module data of the equilibrium run simulation that the chemistry tables do
// not already hold: the run's radii and end points, the point being solved,
// the log step, the meniscus switch and the meniscus factors of the non-ideal
// solve, the molar volume-fraction coefficients and the work arrays of the
// isodesmic search. The meniscus concentrations, Boltzmann coefficients and
// solve radius are the chemistry's tables (EQCONCOUT, HALFSIGMA, LNBOLTZREF,
// SOLVERADIUS).
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"

namespace EQUILIBRIUMRUNSIMULATE {

using brunvel::Dim1;
using brunvel::FixedArray;

// Radius of every calculation point of each run, cm, increasing (set by the
// objective before a run is simulated).
inline FixedArray<double, Dim1(10000), Dim1(brunvel::kMaxRuns)> RADIUSGRID;
// Index of the point nearest the meniscus and of the point nearest the base.
inline FixedArray<int32_t, Dim1(brunvel::kMaxRuns)> IRADFIRST;
inline FixedArray<int32_t, Dim1(brunvel::kMaxRuns)> IRADLAST;
// ∫ r·c_total dr of the last isodesmic amount of each run, mol/cm.
inline FixedArray<double, Dim1(brunvel::kMaxRuns)> AMOUNTINTEGRAL;
// Work arrays of the isodesmic search, (points, runs): the monomer
// concentration, its non-ideality value and the total in monomer units.
inline brunvel::AllocatableArray<double, 2> CMONOMERPOINT;
inline brunvel::AllocatableArray<double, 2> NONIDEALPOINT;
inline brunvel::AllocatableArray<double, 2> CTOTALPOINT;
// Index of the point being solved, per run (read by the debug selection).
inline FixedArray<int32_t, Dim1(brunvel::kMaxRuns)> IRADCURRENT;
// Step between logged points of a run: its point count divided by 10; 0 logs nothing.
inline FixedArray<int32_t, Dim1(brunvel::kMaxRuns)> CANDNLOGSTEP;
// 1 unless the non-ideality at the meniscus is switched off (developer option 33).
inline int32_t USEUPSILON = 1;
// γ of each species at the reference radius (the meniscus) of each run; 1 for
// an ideal run. The residuals of the point solve read it.
inline FixedArray<double, Dim1(brunvel::kMaxSpecies), Dim1(brunvel::kMaxRuns)> GAMMAREF;
// Passes of the conservation-of-mass iteration in the run's last simulation.
inline FixedArray<int32_t, Dim1(brunvel::kMaxRuns)> PASSCOUNT;
// VOLFRAC(j)·M_j: species j occupies the volume fraction VOLFRACMOLAR(j)·c_j.
inline FixedArray<double, Dim1(brunvel::kMaxSpecies)> VOLFRACMOLAR;

}  // namespace EQUILIBRIUMRUNSIMULATE
