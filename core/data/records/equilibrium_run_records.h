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
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

namespace EQUILIBRIUMRUNSIMULATE {

using brunvel::Dim1;
using brunvel::FixedArray;

struct EquilibriumRunRecords {
  // Radius of every calculation point of each run, cm, increasing (set by the
  // objective before a run is simulated).
  FixedArray<double, Dim1(10000), Dim1(brunvel::kMaxRuns)> RADIUSGRID;
  // Index of the point nearest the meniscus and of the point nearest the base.
  FixedArray<int32_t, Dim1(brunvel::kMaxRuns)> IRADFIRST;
  FixedArray<int32_t, Dim1(brunvel::kMaxRuns)> IRADLAST;
  // ∫ r·c_total dr of the last isodesmic amount of each run, mol/cm.
  FixedArray<double, Dim1(brunvel::kMaxRuns)> AMOUNTINTEGRAL;
  // Work arrays of the isodesmic search, (points, runs): the monomer
  // concentration, its non-ideality value and the total in monomer units.
  brunvel::AllocatableArray<double, 2> CMONOMERPOINT;
  brunvel::AllocatableArray<double, 2> NONIDEALPOINT;
  brunvel::AllocatableArray<double, 2> CTOTALPOINT;
  // Index of the point being solved, per run (read by the debug selection).
  FixedArray<int32_t, Dim1(brunvel::kMaxRuns)> IRADCURRENT;
  // Step between logged points of a run: its point count divided by 10; 0 logs nothing.
  FixedArray<int32_t, Dim1(brunvel::kMaxRuns)> CANDNLOGSTEP;
  // 1 unless the non-ideality at the meniscus is switched off (developer option 33).
  int32_t USEUPSILON = 1;
  // γ of each species at the reference radius (the meniscus) of each run; 1 for
  // an ideal run. The residuals of the point solve read it.
  FixedArray<double, Dim1(brunvel::kMaxSpecies), Dim1(brunvel::kMaxRuns)> GAMMAREF;
  // Passes of the conservation-of-mass iteration in the run's last simulation.
  FixedArray<int32_t, Dim1(brunvel::kMaxRuns)> PASSCOUNT;
  // VOLFRAC(j)·M_j: species j occupies the volume fraction VOLFRACMOLAR(j)·c_j.
  FixedArray<double, Dim1(brunvel::kMaxSpecies)> VOLFRACMOLAR;
};
inline constinit EquilibriumRunRecords theEquilibriumRunRecords{};
inline const bool theEquilibriumRunRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theEquilibriumRunRecords); });
// The module's names, each a field of theEquilibriumRunRecords.
inline auto& RADIUSGRID = theEquilibriumRunRecords.RADIUSGRID;
inline auto& IRADFIRST = theEquilibriumRunRecords.IRADFIRST;
inline auto& IRADLAST = theEquilibriumRunRecords.IRADLAST;
inline auto& AMOUNTINTEGRAL = theEquilibriumRunRecords.AMOUNTINTEGRAL;
inline auto& CMONOMERPOINT = theEquilibriumRunRecords.CMONOMERPOINT;
inline auto& NONIDEALPOINT = theEquilibriumRunRecords.NONIDEALPOINT;
inline auto& CTOTALPOINT = theEquilibriumRunRecords.CTOTALPOINT;
inline auto& IRADCURRENT = theEquilibriumRunRecords.IRADCURRENT;
inline auto& CANDNLOGSTEP = theEquilibriumRunRecords.CANDNLOGSTEP;
inline auto& USEUPSILON = theEquilibriumRunRecords.USEUPSILON;
inline auto& GAMMAREF = theEquilibriumRunRecords.GAMMAREF;
inline auto& PASSCOUNT = theEquilibriumRunRecords.PASSCOUNT;
inline auto& VOLFRACMOLAR = theEquilibriumRunRecords.VOLFRACMOLAR;

}  // namespace EQUILIBRIUMRUNSIMULATE
