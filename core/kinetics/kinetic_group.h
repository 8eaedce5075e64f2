// One reaction group advanced over one interval at the radial points of a
// run: by its closed form, at equilibrium through the equilibrium
// calculation, or by integrating the reaction extents point by point.
#pragma once

#include <array>
#include <cstdint>

#include "core/kinetics/kinetic_step.h"

namespace KINETICSTEPMODULE {

// What a kinetics step hands to each of its groups.
struct KineticGroupCall {
  int32_t run = 1;
  double dt = 0.0;
  KineticSlab G;                         // the run's concentrations, g/L
  std::array<double, 2> CT{};            // self-association totals, g/L
  int32_t n = 0;                         // radial points 1..n
  int32_t column = 1;                    // caller column of KINTERRORCOUNT
  int64_t callCount = 0;                 // KINSTEPCALLS of this step
  const KineticIntegratorLimits* limits = nullptr;
  int32_t errors = 0;                    // errors counted during the step
};

// The method of group g of plan: element slot(g) of the pair, an unset slot
// counting as the model set-up would set it (2 with a closed form).
int32_t GroupMethod(const KineticMethodPair& methods, const KineticGroupPlan& plan, int32_t g);
// The same for the model's plan.
int32_t GroupMethod(const KineticMethodPair& methods, int32_t g);

// Advances the group with effective analytic model m and the given method
// (a copy: DOP853's switch to SEULEX lasts for this call). eqFlag receives 1
// when the group was put at equilibrium; ratio is written by model 12 only.
void KINETICGROUP(KineticGroupCall& call, int32_t m, int32_t method, int32_t& eqFlag, double& ratio);

// Puts point i at equilibrium by the equilibrium calculation (caller code
// `from`) on a solve slot of its own that starts from the point's own
// concentrations, so that points may be solved on several threads at once.
// Writes the two records of debug output 1 when it is on and, when check is
// set and debug output 9 is on, the equilibrium check.
void EquilibriumPointPrivate(const KineticGroupCall& call, int32_t i, int32_t from, bool check);

}  // namespace KINETICSTEPMODULE
