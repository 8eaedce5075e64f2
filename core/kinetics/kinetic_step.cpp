// The kinetics step over the reaction groups, and the equilibrium check.
#include "core/kinetics/kinetic_step.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/chemistry/reaction_quotients.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/kinetics/kinetic_group.h"
#include "core/kinetics/kinetic_status.h"

namespace KINETICSTEPMODULE {

namespace {

// Advances the reaction groups of a model one after another over the same time interval and checks
// a composition against equilibrium. The groups work in place on one slab, so each starts from the
// concentrations the one before it left. The array form of the step only wraps its storage as a
// slab and calls the slab form.
inline constexpr int64_t kSlabStride = brunvel::kMaxRadialIndex + 1;

}  // namespace

void KINETICSTEP(const int32_t& run, const double& dt, const KineticSlab& conc, const std::array<double, 2>& totals,
                 const int32_t& n, const KineticMethodPair& methods, const int32_t& caller, int32_t& allAtEquilibrium,
                 double& ratio, int32_t& errors, const int32_t* promote, const KineticIntegratorLimits* limits,
                 const KineticGroupPlan* plan) {
  // fetch_add returns the old value, so adding 1 gives this call a number no other call has, even
  // when threads step several runs at once.
  const int64_t callCount = KINSTEPCALLS.fetch_add(1, std::memory_order_relaxed) + 1;
  const bool promoted = promote != nullptr && *promote != 0;
  KineticGroupCall call;
  call.run = run;
  call.dt = dt;
  call.G = conc;
  call.CT = totals;
  call.n = n;
  call.column = KineticCallerColumn(caller);
  call.callCount = callCount;
  call.limits = limits;
  allAtEquilibrium = 1;
  const KineticGroupPlan groups = plan != nullptr ? *plan : KineticGroupPlanOfModel();
  for (int32_t g = 1; g <= std::min(groups.groups, kMaxGroups); ++g) {
    const int32_t method = GroupMethod(methods, groups, g);
    int32_t m = 0;
    if (method == 1) {
      m = groups.model[static_cast<size_t>(g - 1)];
      // Closed forms come in pairs, an odd kinetic model followed by its even equilibrium form: 3
      // becomes 4, while 4 and 0 stay.
      if (promoted && m > 0 && m % 2 == 1) ++m;
    }
    int32_t groupFlag = 0;
    KINETICGROUP(call, m, method, groupFlag, ratio);
    // One group away from equilibrium clears the flag for good; without groups it stays 1.
    allAtEquilibrium = allAtEquilibrium == 1 && groupFlag != 0 ? 1 : 0;
  }
  errors = call.errors;
}

void KINETICSTEP(const int32_t& run, const double& dt, KineticConcentrations& conc, const KineticTotals& totals,
                 const int32_t& n, const KineticMethodPair& methods, const int32_t& caller, int32_t& allAtEquilibrium,
                 double& ratio, const int32_t* promote) {
  // The base is radial index 0, so the stride counts that element too: point 3 of species 2 lies
  // at 3 + 10002 = 10005.
  const KineticSlab slab{&conc(0, 1), kSlabStride};
  int32_t errors = 0;
  KINETICSTEP(run, dt, slab, {totals(1, 1), totals(1, 2)}, n, methods, caller, allAtEquilibrium, ratio, errors,
              promote);
}

void EQUILIBRIUMCHECK(const int32_t& unit, const int32_t& label, const double* c, const double& reference) {
  double Q[brunvel::kMaxReactions];
  EQUILIBRIUMSOLVERS::RXNQUOTIENTS(c, Q);
  double mass = 0.0;
  for (int32_t j = 1; j <= COMMON_SPECIES::NSPECIES; ++j) mass += c[j - 1] * COMMON_SPECIES::MOLARMASS(j);
  // The reference is a divisor and must not be zero; the same holds for KEQ below.
  const double change = (mass - reference) / reference;
  bool fails = std::fabs(change) > 1e-4;
  const int32_t nRxns = KINETICS::NRXNS;
  // Stops at the first miss, and is skipped when the mass has already failed. With KEQ = 2 a
  // quotient of 2.00003 is off by 1.5e-5 and fails.
  for (int32_t r = 1; r <= nRxns && !fails; ++r)
    fails = std::fabs(Q[r - 1] - KINETICS::KEQ(r)) / KINETICS::KEQ(r) > 1e-5;
  if (!fails) return;
  std::string record = brunvel::FortranWrite("(I6)", label) + brunvel::FortranWrite("(ES16.8)", change);
  for (int32_t r = 1; r <= nRxns; ++r) record += brunvel::FortranWrite("(ES16.8)", Q[r - 1]);
  UNITTABLE::UnitWrite(unit, record);
}

}  // namespace KINETICSTEPMODULE
