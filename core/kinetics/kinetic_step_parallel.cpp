// The kinetics step with the radial points of each group shared out among
// threads: integration (SEULEX, or the Bulirsch-Stoer driver for every other
// method) or the equilibrium limit, point by point in static blocks.
#include <omp.h>

#include <algorithm>
#include <array>
#include <string>

#include "core/chemistry/stoichiometry_transforms.h"
#include "core/data/parallel/team_size.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/simulation_clock.h"
#include "core/data/records/species_records.h"
#include "core/data/text/fortran_format.h"
#include "core/kinetics/kinetic_group.h"
#include "core/kinetics/kinetic_point.h"
#include "core/kinetics/kinetic_rates.h"
#include "core/kinetics/kinetic_status.h"
#include "core/kinetics/kinetic_step.h"
#include "core/kinetics/kinetic_traces.h"
#include "core/ode/ode_trace.h"

namespace KINETICSTEPMODULE_PARALLEL {

using namespace KINETICSTEPMODULE;

namespace {

using Species = std::array<double, brunvel::kMaxSpecies>;

// Runs a kinetics step with the radial points of each group divided among OpenMP threads. The
// groups follow one another, and only the points within a group are parallel, so a group starts
// after all points of the previous one are done. A point is either put at equilibrium or converted
// to molar units, integrated and written back in place. Threads write different radial points of
// the shared slab, which therefore needs no lock, while trace records, status texts and error
// counts are guarded.
void TraceWrite(const std::string& record) {
#pragma omp critical(kinetics_trace)
  brunvel::WriteOdeDetail(record);
}

// Handles one point from slab to slab, with its working arrays on the calling thread's stack. The
// call record is shared by the team, so anything written to it besides the point's own
// concentrations needs protection.
void IntegratePointOfBlock(KineticGroupCall& call, int32_t i, int32_t method, bool abcd, bool trace) {
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  const int32_t nRxns = KINETICS::NRXNS;
  const int32_t tag = omp_get_thread_num();
  Species c{};
  std::array<double, brunvel::kMaxReactions> xi{};
  // g/L divided by the molar mass gives mol/L, the unit of the rate equations: 5 g/L at 50000
  // g/mol is 1e-4 mol/L.
  for (int32_t j = 1; j <= nSpecies; ++j) c[static_cast<size_t>(j - 1)] = call.G(i, j) / COMMON_SPECIES::MOLARMASS(j);
  if (trace)
    TraceWrite(brunvel::FortranWrite(
        "('KineticGroup1: thread=',I0,' t=',ES15.6,' dt=',ES15.6,' iRadius=',I0,'/',I0,' concIn=',A)", tag,
        CLAVERIEINFO::CLAVTIME, CLAVERIEINFO::CLAVDT, i, call.n, brunvel::TraceVector(c.data(), nSpecies, 23, 16)));
  // Every method but SEULEX falls to the Bulirsch-Stoer driver, DOP853 included. The stiff flag,
  // which belongs to DOP853, therefore needs no handling here.
  const int32_t integrator = method == kMethodSeulex ? kMethodSeulex : kMethodBulirschStoer;
  const PointIntegration result = IntegratePoint(integrator, call.dt, c.data(), xi.data(), tag, i, abcd, call.limits);
  // Added before the error test, so the steps of a failed point count as well.
  RunStepCountsAdd(call.run, result.accepted, result.rejected);
  if (trace)
    TraceWrite(brunvel::FortranWrite(
        "('KineticGroup2: thread=',I0,' t=',ES15.6,' dt=',ES15.6,' iRadius=',I0,' rxnDegree=',A)", tag,
        CLAVERIEINFO::CLAVTIME, CLAVERIEINFO::CLAVDT, i, brunvel::TraceVector(xi.data(), nRxns, 23, 16)));
  // The count belongs to the whole step, not to the point: in call 10000 every integrated point
  // posts, and the last post remains on the line.
  if (call.callCount % kProgressEvery == 0)
    KineticProgressPost(IntegratorProgressText(call.callCount, call.dt, result, true));
  // A failure does not end the work on the point: the extents reached so far are still converted
  // and stored below.
  if (result.code != 0) {
    KineticErrorReport(result.code, call.column, [&] { return IntegratorErrorText(result, true); });
#pragma omp atomic
    ++call.errors;
  }
  // The copy goes in with the starting concentrations and comes back as the species at the final
  // extents; c keeps the values handed to the integrator.
  Species cOut = c;
  EQUILIBRIUMSOLVERS::SPECIESFROMEXTENTS(xi.data(), cOut.data());
  for (int32_t j = 1; j <= nSpecies; ++j) call.G(i, j) = cOut[static_cast<size_t>(j - 1)] * COMMON_SPECIES::MOLARMASS(j);
  if (trace) {
    std::string cm;
    for (int32_t j = 1; j <= nSpecies; ++j) cm += brunvel::TraceReal(call.G(i, j), 15, 6);
    TraceWrite(brunvel::FortranWrite(
        "('KineticGroup3: thread=',I0,' t=',ES15.6,' dt=',ES15.6,' iRadius=',I0,' rxnDegree=',A,' concOut=',A,"
        "' molarMass=',A,' Cm=',A)",
        tag, CLAVERIEINFO::CLAVTIME, CLAVERIEINFO::CLAVDT, i, brunvel::TraceVector(xi.data(), nRxns, 15, 6),
        brunvel::TraceVector(cOut.data(), nSpecies, 15, 6),
        brunvel::TraceVector(&COMMON_SPECIES::MOLARMASS(1), nSpecies, 15, 6), cm));
  }
}

// The group's points solved in parallel: method 3 (with m even) at
// equilibrium, everything else integrated; no closed forms, no DOP853.
void KINETICGROUP_PARALLEL(KineticGroupCall& call, int32_t m, int32_t method, int32_t& eqFlag, double& ratio) {
  ratio = 0.0;
  // The caller passes a non-zero m only with the analytic method, so m is 0, and thus even,
  // whenever method 3 arrives. An analytic group fails the method test and is integrated instead.
  const bool equilibrium = m % 2 == 0 && method == kMethodNewtonRaphson;
  eqFlag = equilibrium ? 1 : 0;
  const int32_t n = call.n;
  const int32_t run = call.run;
  // Inside a parallel loop (the fit's loop over runs) the points stay on the
  // calling thread even where nesting is allowed, so the teams never
  // multiply; elsewhere the team takes the processors other programs leave.
  const int32_t team = brunvel::TeamSize();
  if (equilibrium) {
#pragma omp parallel num_threads(team)
    {
      // Each thread stores the same team size, so the order of the stores does not matter.
      KINTHREADCOUNT.store(omp_get_num_threads(), std::memory_order_relaxed);
#pragma omp for schedule(static)
      // The tag identifies run and point: run 3, point 250 gives 50300250. Radial indices stay
      // below 100000, so they cannot run into the run's digits.
      for (int32_t i = 1; i <= n; ++i) EquilibriumPointPrivate(call, i, 50000000 + run * 100000 + i, true);
    }
    return;
  }
  // Decided once before the team starts, so all points of the group use the same routines and a
  // trace line about an ignored option is not repeated per point.
  const bool abcd = AbcdRoutinesChosen();
  const bool trace = OdeTraceOn();
#pragma omp parallel num_threads(team)
  {
    KINTHREADCOUNT.store(omp_get_num_threads(), std::memory_order_relaxed);
#pragma omp for schedule(static)
    for (int32_t i = 1; i <= n; ++i) IntegratePointOfBlock(call, i, method, abcd, trace);
  }
  KINTHREADCOUNT.store(omp_get_num_threads(), std::memory_order_relaxed);
  // The parallel region ends with a barrier, so the table shows the group with all its points
  // finished.
  if (trace) {
    EQUILIBRIUMSOLVERS::EQTRACETAG = omp_get_thread_num();
    TraceWrite(brunvel::FortranWrite("('KineticGroup complete: thread=',I0,' t=',ES15.6,' dt=',ES15.6)",
                                     EQUILIBRIUMSOLVERS::EQTRACETAG, CLAVERIEINFO::CLAVTIME, CLAVERIEINFO::CLAVDT) +
               "\n" + ConcentrationTable(call.G, n, true));
  }
}

}  // namespace

void KINETICSTEP_PARALLEL(const int32_t& run, const double& dt, KINETICSTEPMODULE::KineticConcentrations& conc,
                          const KINETICSTEPMODULE::KineticTotals& totals, const int32_t& n,
                          const KINETICSTEPMODULE::KineticMethodPair& methods, const int32_t& caller,
                          int32_t& allAtEquilibrium, double& ratio) {
  // Draws from the same counter as the serial step, so progress texts follow the calls of both
  // together.
  const int64_t callCount = KINSTEPCALLS.fetch_add(1, std::memory_order_relaxed) + 1;
  KineticGroupCall call;
  call.run = run;
  call.dt = dt;
  call.G = KineticSlab{&conc(0, 1), brunvel::kMaxRadialIndex + 1};
  call.CT = {totals(1, 1), totals(1, 2)};
  call.n = n;
  call.column = KineticCallerColumn(caller);
  call.callCount = callCount;
  allAtEquilibrium = 1;
  // The upper limit keeps g within the kMaxGroups groups a plan can hold.
  for (int32_t g = 1; g <= std::min(KINETICS::NRXNGROUPS, kMaxGroups); ++g) {
    const int32_t method = GroupMethod(methods, g);
    const int32_t m = method == kMethodAnalytic ? KINETICS::KINETICANALYTICMODEL(g) : 0;
    int32_t groupFlag = 0;
    KINETICGROUP_PARALLEL(call, m, method, groupFlag, ratio);
    // An integrated group reports 0, so the result is 1 only if every group took the equilibrium
    // branch.
    allAtEquilibrium = allAtEquilibrium == 1 && groupFlag != 0 ? 1 : 0;
  }
}

}  // namespace KINETICSTEPMODULE_PARALLEL
