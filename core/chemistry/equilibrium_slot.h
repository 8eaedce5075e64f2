// The per-run tables of the equilibrium calculation and the solve slot through
// which one calculation reads its input and writes its result.
//
// A slot names the species vectors of one solve: the starting (total) amounts,
// the start and result of the iteration, the species factors and the targets,
// with the mode. Homogeneous: every factor is 1 and the component totals of
// `in` are conserved. Inhomogeneous: species s counts as factor(s)·out(s), and
// the conserved totals are those of `target`. Each concurrent solve uses its
// own slot, so nothing is shared between threads.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

namespace EQUILIBRIUMSOLVERS {

using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::kMaxRuns;
using brunvel::kMaxSpecies;

using SpeciesRunTable = FixedArray<double, Dim1(kMaxSpecies), Dim1(kMaxRuns)>;

// The equilibrium calculation's species tables, one column per run.
struct EquilibriumRunTables {
  SpeciesRunTable EQCONCIN;   // starting (total) species concentrations, mol/L
  SpeciesRunTable EQCONCOUT;  // start of the iteration on entry, equilibrium on return
  SpeciesRunTable EQFACTOR;   // species factors of the mass balances
  SpeciesRunTable EQTARGET;   // species amounts whose component totals are conserved
};
inline constinit EquilibriumRunTables theEquilibriumRunTables{};
inline const bool theEquilibriumRunTablesJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theEquilibriumRunTables); });
inline auto& EQCONCIN = theEquilibriumRunTables.EQCONCIN;
inline auto& EQCONCOUT = theEquilibriumRunTables.EQCONCOUT;
inline auto& EQFACTOR = theEquilibriumRunTables.EQFACTOR;
inline auto& EQTARGET = theEquilibriumRunTables.EQTARGET;

// The trace tag of the calling thread, printed at the start of listing lines.
inline thread_local int32_t EQTRACETAG = 0;

// One solve: species vectors indexed 1..NSPECIES through the accessors.
struct EquilibriumSlot {
  const double* in = nullptr;
  double* out = nullptr;
  double* factor = nullptr;
  const double* target = nullptr;
  brunvel::Logical homogeneous = 1;
  int32_t traceTag = 0;
  int32_t run = 0;  // the run whose records (n-mers, plot, failure record) the solve serves

  double In(int32_t s) const { return in[s - 1]; }
  double& Out(int32_t s) const { return out[s - 1]; }
  double& Factor(int32_t s) const { return factor[s - 1]; }
  double Target(int32_t s) const { return target[s - 1]; }
};

// The slot of the run columns of the per-run tables.
EquilibriumSlot EquilibriumSlotOfRun(int32_t run, brunvel::Logical homogeneous);

}  // namespace EQUILIBRIUMSOLVERS
