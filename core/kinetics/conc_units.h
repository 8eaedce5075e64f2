// Small services of the kinetic calculator: the output-unit factors for
// concentrations held in any unit, the conservation table of components and
// their member species, the no-change test of a concentration vector and the
// two-significant-digit rounding of a kinetic step length.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/numerics/fraction.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace EQUILIBRATEMODULE {

// The kinetic calculator's components and their member species.
struct ConservationTable {
  // Conservation table: component c is species CONSNAME(c); its members are
  // the species that hold some of it as the reactions conserve it (the B of
  // 2A = B holds two A, whatever its name), in species order, with the
  // amount each holds. A name says nothing of composition: "ATP" holds no A.
  int32_t CONSNCOMP = 0;
  brunvel::FixedArray<brunvel::FixedText<25>, brunvel::Dim1(brunvel::kMaxComponents)> CONSNAME;
  brunvel::FixedArray<int32_t, brunvel::Dim1(brunvel::kMaxComponents)> CONSNMEMBER;
  brunvel::FixedArray<int32_t, brunvel::Dim1(brunvel::kMaxSpecies), brunvel::Dim1(brunvel::kMaxComponents)> CONSMEMBER;
  brunvel::FixedArray<FRACTION, brunvel::Dim1(brunvel::kMaxSpecies), brunvel::Dim1(brunvel::kMaxComponents)> CONSAMOUNT;
};
inline constinit ConservationTable theConservationTable{};
inline const bool theConservationTableJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theConservationTable); });
inline auto& CONSNCOMP = theConservationTable.CONSNCOMP;
inline auto& CONSNAME = theConservationTable.CONSNAME;
inline auto& CONSNMEMBER = theConservationTable.CONSNMEMBER;
inline auto& CONSMEMBER = theConservationTable.CONSMEMBER;
inline auto& CONSAMOUNT = theConservationTable.CONSAMOUNT;

// Unit codes: 0 g/L, 1 mol/L, 2 scan units.
// CONCUNITFACTOR(s) takes a concentration held in unit `mode` to g/L (1,
// MOLARMASS, 1/EXTCOEFF; 0 for another code) and then to unit `units` (÷
// MOLARMASS, × EXTCOEFF; label "???" and factor 0 for another code). The
// extinction coefficient is that of the run's first wavelength.
void CONCUNITSSET(const int32_t& run, const int32_t& mode, const int32_t& units);

// Rebuilds the conservation table from NCOMPONENTS, COMPONENTISSPECIES, the
// species names and the reactions' stoichiometry (KINETICS::STOICH over
// NRXNS); columns beyond NCOMPONENTS keep their values.
void CONSERVATIONTABLESET();

// The total of component c over the species concentrations conc(s) (g/L,
// s = 1..NSPECIES), counted as the component's own species in the output
// unit: Σ amount × conc(s) × M(component) / M(s), times the component's
// CONCUNITFACTOR. Conserved by every reaction of the model. A member
// without a molar mass counts 0 (its amount of the component is unknown).
double CONSERVATIONTOTAL(const int32_t& c, const double* conc);

// True when some element of values differs from reference beyond a relative
// 1e-8 (RELDIFFWITHIN); a NaN always differs. False for n ≤ 0.
bool CONCSCHANGED(const int32_t& n, const double* values, const double* reference);

// a × b truncated to two significant decimal digits (toward zero), scaled by
// the single-precision value of 0.01, so results lie just below round figures.
double ROUNDTWOSIG(const double& a, const double& b);

}  // namespace EQUILIBRATEMODULE
