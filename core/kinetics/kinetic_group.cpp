// The dispatch of one reaction group and its equilibrium and numerical paths.
#include "core/kinetics/kinetic_group.h"

#include <omp.h>

#include <array>
#include <string>

#include "core/chemistry/equilibrium_calc.h"
#include "core/chemistry/equilibrium_slot.h"
#include "core/chemistry/stoichiometry_transforms.h"
#include "core/data/records/claverie_records.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/simulation_clock.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/kinetics/closed_form_groups.h"
#include "core/kinetics/kinetic_point.h"
#include "core/kinetics/kinetic_rates.h"
#include "core/kinetics/kinetic_status.h"
#include "core/kinetics/kinetic_traces.h"
#include "core/ode/ode_trace.h"

namespace KINETICSTEPMODULE {

namespace {

using Species = std::array<double, brunvel::kMaxSpecies>;

// One reaction group is carried over one interval at each radial point of a run, reading and
// overwriting the rows of call.G in place. KINETICGROUP picks the path from the analytic model and
// the method: closed form, equilibrium calculation or numerical integration. The last two work in
// mol/L, so each point passes through ToMolar before and FromMolar after. GroupMethod supplies the
// method from a pair and a plan. Integration errors are added to call.errors and do not end the
// loop over the points.
inline constexpr int32_t kNewtonStatistics = 1;
inline constexpr int32_t kCheckEquilibria = 9;
inline constexpr int32_t kParallelNewtonOption = 29;

// G is indexed from 1 and c from 0. The division needs a nonzero molar mass for every species of
// the model.
void ToMolar(const KineticSlab& G, int32_t i, double* c) {
  for (int32_t j = 1; j <= COMMON_SPECIES::NSPECIES; ++j) c[j - 1] = G(i, j) / COMMON_SPECIES::MOLARMASS(j);
}

void FromMolar(const KineticSlab& G, int32_t i, const double* c) {
  for (int32_t j = 1; j <= COMMON_SPECIES::NSPECIES; ++j) G(i, j) = c[j - 1] * COMMON_SPECIES::MOLARMASS(j);
}

std::string ListingHead(int32_t i) {
  return "  *======= t" + std::to_string(EQUILIBRIUMSOLVERS::EQTRACETAG) + " iRadius=" + std::to_string(i);
}

// Points may be solved on several threads, and the named critical section lets one record at a
// time reach the unit. Records of different points can still arrive in any order.
void ListingWrite(const std::string& record) {
#pragma omp critical(kinetics_listing)
  UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(kNewtonStatistics), record);
}

// With the option at 0 the points are solved one after another through the run's shared EQCONCIN
// and EQCONCOUT columns. Otherwise they are spread over threads, which works because each point
// then has arrays of its own and touches only its own row of G.
void EquilibriumPath(KineticGroupCall& call) {
  EQUILIBRIUMSOLVERS::EQTRACETAG = 0;
  const int32_t run = call.run;
  if (FITINFO::DEVELOPEROPTIONS(kParallelNewtonOption) == 0) {
    Species c{};
    for (int32_t i = 1; i <= call.n; ++i) {
      ToMolar(call.G, i, c.data());
      // The output column is filled as well, so the solve starts from this point's concentrations
      // and not from the result of the point before.
      for (int32_t j = 1; j <= COMMON_SPECIES::NSPECIES; ++j)
        EQUILIBRIUMSOLVERS::EQCONCIN(j, run) = EQUILIBRIUMSOLVERS::EQCONCOUT(j, run) = c[static_cast<size_t>(j - 1)];
      EQUILIBRIUMSOLVERS::EquilibriumSlot slot = EQUILIBRIUMSOLVERS::EquilibriumSlotOfRun(run, 1);
      int32_t status = 0;
      // The caller code packs run and point: run 2, point 15 gives 40200015 here and 30200015 on
      // the threaded path.
      EQUILIBRIUMSOLVERS::EQUILIBRIUMCALC(slot, 40000000 + run * 100000 + i, 0, status);
      FromMolar(call.G, i, &EQUILIBRIUMSOLVERS::EQCONCOUT(1, run));
    }
    return;
  }
  const int32_t n = call.n;
#pragma omp parallel for schedule(static)
  for (int32_t i = 1; i <= n; ++i) EquilibriumPointPrivate(call, i, 30000000 + run * 100000 + i, false);
}

void NumericalPath(KineticGroupCall& call, int32_t method) {
  const bool abcd = AbcdRoutinesChosen();
  const bool trace = OdeTraceOn();
  const int32_t nRxns = KINETICS::NRXNS;
  Species c{};
  Species cOut{};
  std::array<double, brunvel::kMaxReactions> xi{};
  for (int32_t i = 1; i <= call.n; ++i) {
    ToMolar(call.G, i, c.data());
    PointIntegration result;
    // This loop goes round at most twice. IntegratePoint reports stiffness only for DOP853, so
    // once the method is SEULEX the result is accepted.
    for (;;) {
      if (trace)
        brunvel::WriteOdeDetail(brunvel::FortranWrite("('KineticGroup: t=',ES15.6,' dt=',ES15.6,' iRadius=',I0,'/',I0)",
                                                      CLAVERIEINFO::CLAVTIME, CLAVERIEINFO::CLAVDT, i, call.n));
      result = IntegratePoint(method, call.dt, c.data(), xi.data(), 0, i, abcd, call.limits);
      if (!result.stiff) break;
      // The switch outlasts this point: method is not reset, so the remaining points of the call
      // go straight to SEULEX.
      method = kMethodSeulex;
    }
    RunStepCountsAdd(call.run, result.accepted, result.rejected);
    if (trace)
      brunvel::WriteOdeDetail(brunvel::FortranWrite(
          "('KineticGroup2: t=',ES15.6,' dt=',ES15.6,' iRadius=',I0,' rxnDegree=',A)", CLAVERIEINFO::CLAVTIME,
          CLAVERIEINFO::CLAVDT, i, brunvel::TraceVector(xi.data(), nRxns, 23, 16)));
    // callCount stays the same throughout the loop, so a call that is due for progress posts a
    // text for each of its points.
    if (call.callCount % kProgressEvery == 0)
      KineticProgressPost(IntegratorProgressText(call.callCount, call.dt, result, false));
    if (result.code != 0) {
      KineticErrorReport(result.code, call.column, [&] { return IntegratorErrorText(result, false); });
      ++call.errors;
    }
    // The extents count from zero at the start of the interval, so they are applied to the
    // starting concentrations. This also happens after an error, with the extents reached so far.
    cOut = c;
    EQUILIBRIUMSOLVERS::SPECIESFROMEXTENTS(xi.data(), cOut.data());
    FromMolar(call.G, i, cOut.data());
  }
  if (trace)
    brunvel::WriteOdeDetail(brunvel::FortranWrite("('KineticGroup complete:  t=',ES15.6,' dt=',ES15.6)",
                                                  CLAVERIEINFO::CLAVTIME, CLAVERIEINFO::CLAVDT) +
                            "\n" + ConcentrationTable(call.G, call.n, false));
}

}  // namespace

void EquilibriumPointPrivate(const KineticGroupCall& call, int32_t i, int32_t from, bool check) {
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  const bool listing = CLAVERIEINFO::DEBUGOUTPUTENABLED(kNewtonStatistics) != 0;
  const bool checking = check && CLAVERIEINFO::DEBUGOUTPUTENABLED(kCheckEquilibria) != 0;
  Species in{};
  Species out{};
  Species factor;
  factor.fill(1.0);
  double massTotal = 0.0;
  // The total must be taken before FromMolar overwrites the row, since the equilibrium check at
  // the end receives the mass the point had on entry.
  for (int32_t j = 1; j <= nSpecies; ++j) massTotal += call.G(i, j);
  ToMolar(call.G, i, in.data());
  out = in;
  EQUILIBRIUMSOLVERS::EQTRACETAG = omp_get_thread_num();
  if (listing) {
    std::string record = ListingHead(i) + " Cm=";
    for (int32_t j = 1; j <= nSpecies; ++j) record += brunvel::TraceReal(call.G(i, j), 24, 16);
    ListingWrite(record);
  }
  // The slot holds pointers to this call's local arrays, so it must not outlive the call. Input
  // and target share one array; out starts as a copy of it.
  EQUILIBRIUMSOLVERS::EquilibriumSlot slot;
  slot.in = in.data();
  slot.out = out.data();
  slot.factor = factor.data();
  slot.target = in.data();
  slot.homogeneous = 1;
  slot.traceTag = EQUILIBRIUMSOLVERS::EQTRACETAG;
  slot.run = call.run;
  int32_t status = 0;
  EQUILIBRIUMSOLVERS::EQUILIBRIUMCALC(slot, from, 0, status);
  if (listing) ListingWrite(ListingHead(i) + " concEq=" + brunvel::TraceVector(out.data(), nSpecies, 24, 16));
  FromMolar(call.G, i, out.data());
  if (checking) EQUILIBRIUMCHECK(UNITTABLE::DEBUGOUTPUTUNIT(kCheckEquilibria), i, out.data(), massTotal);
}

// The plan is a copy of the model's records for all kMaxGroups groups, so later changes to
// KINETICANALYTICMODEL do not reach a plan already taken.
KineticGroupPlan KineticGroupPlanOfModel() {
  KineticGroupPlan plan;
  plan.groups = KINETICS::NRXNGROUPS;
  for (int32_t g = 1; g <= kMaxGroups; ++g) {
    plan.slot[static_cast<size_t>(g - 1)] = KINETICS::GROUPMETHSLOT(g);
    plan.model[static_cast<size_t>(g - 1)] = KINETICS::KINETICANALYTICMODEL(g);
  }
  return plan;
}

int32_t GroupMethod(const KineticMethodPair& methods, const KineticGroupPlan& plan, int32_t g) {
  int32_t slot = plan.slot[static_cast<size_t>(g - 1)];
  // An unset slot follows the model: 0 gives element 1, while a nonzero one such as 12 gives
  // element 2.
  if (slot != 1 && slot != 2) slot = plan.model[static_cast<size_t>(g - 1)] == 0 ? 1 : 2;
  return methods(slot);
}

int32_t GroupMethod(const KineticMethodPair& methods, int32_t g) {
  return GroupMethod(methods, KineticGroupPlanOfModel(), g);
}

void KINETICGROUP(KineticGroupCall& call, int32_t m, int32_t method, int32_t& eqFlag, double& ratio) {
  if (m >= 1 && m <= 14) {
    // In this range parity alone sets the flag, whichever path then runs: model 12 gives 1, model
    // 3 gives 0.
    eqFlag = m % 2 == 0 ? 1 : 0;
    if (HasClosedForm(m))
      CLOSEDFORMSTEP(call, m, ratio);
    else
      NumericalPath(call, method);
    return;
  }
  // Outside 1 to 14 both conditions are needed. Model 0 counts as even, so with Newton-Raphson it
  // is put at equilibrium, while with another method it is integrated and eqFlag stays 0.
  if (m % 2 == 0 && method == kMethodNewtonRaphson) {
    eqFlag = 1;
    EquilibriumPath(call);
    return;
  }
  eqFlag = 0;
  NumericalPath(call, method);
}

}  // namespace KINETICSTEPMODULE
