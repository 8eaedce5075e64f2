// The solve slot over the run columns of the per-run equilibrium tables.
#include "core/chemistry/equilibrium_slot.h"

namespace EQUILIBRIUMSOLVERS {

EquilibriumSlot EquilibriumSlotOfRun(int32_t run, brunvel::Logical homogeneous) {
  EquilibriumSlot slot;
  slot.in = &EQCONCIN(1, run);
  slot.out = &EQCONCOUT(1, run);
  slot.factor = &EQFACTOR(1, run);
  slot.target = &EQTARGET(1, run);
  slot.homogeneous = homogeneous;
  slot.traceTag = EQTRACETAG;
  slot.run = run;
  return slot;
}

}  // namespace EQUILIBRIUMSOLVERS
