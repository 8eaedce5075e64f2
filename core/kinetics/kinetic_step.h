// The single entry of the reacting chemistry: every reaction group of the
// active model advanced over one time interval at the radial points of one
// run, serially or with the points shared out among threads.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"

namespace KINETICSTEPMODULE {

// A run's concentrations in g/L: radial index 0..10001 by species (the
// layout of one run's slab of CM).
using KineticConcentrations =
    brunvel::FixedArray<double, brunvel::Dim{0, brunvel::kMaxRadialIndex}, brunvel::Dim1(brunvel::kMaxSpecies)>;
// Totals per radial point for the self-association closed forms (g/L), one
// column per self-association.
using KineticTotals = brunvel::FixedArray<double, brunvel::Dim1(brunvel::kMaxRadialIndex), brunvel::Dim1(2)>;
// A method pair (INITIALEQUILKINMETH, RUNEQUILKINMETH or EQUILIBFITEQUILKINMETH).
using KineticMethodPair = brunvel::FixedArray<int32_t, brunvel::Dim1(2)>;

// Reaction groups a model may have.
inline constexpr int32_t kMaxGroups = 5;

// The reaction groups a step advances: how many, and for each the slot of
// the method pair (1 or 2) and the analytic model (0 none). A caller that
// advances a scheme of its own (the self-association equilibrium) passes its
// plan to the step, so that the model's plan stays as the model set-up left
// it for every other run and thread.
struct KineticGroupPlan {
  int32_t groups = 0;
  std::array<int32_t, kMaxGroups> slot{};
  std::array<int32_t, kMaxGroups> model{};
};
// The model's plan: NRXNGROUPS, GROUPMETHSLOT and KINETICANALYTICMODEL.
KineticGroupPlan KineticGroupPlanOfModel();

// Advances every group over dt at points 1..n of conc (updated in place).
// caller is the caller code (100s reaction calculator and CONCT, 200s the
// run simulation, 300 and 500 the coefficient routines, 400s the
// equilibrium calculation); allAtEquilibrium is 1 when every group ended at
// equilibrium; ratio is set by closed-form model 12 only. promote, when
// given and non-zero, turns a group's kinetic closed form into the
// equilibrium form of the same scheme. The self-association closed forms
// read their totals from row 1 of totals, column s for self-association s.
void KINETICSTEP(const int32_t& run, const double& dt, KineticConcentrations& conc, const KineticTotals& totals,
                 const int32_t& n, const KineticMethodPair& methods, const int32_t& caller, int32_t& allAtEquilibrium,
                 double& ratio, const int32_t* promote = nullptr);

// A run's concentrations in caller storage (g/L): point i (from 0) of
// species j (from 1) at base[i + (j − 1)·stride]. KineticConcentrations is
// the slab with stride 10002; a caller that holds one point may use stride 2.
struct KineticSlab {
  double* base = nullptr;
  int64_t stride = 0;
  double& operator()(int32_t i, int32_t j) const { return base[i + (j - 1) * stride]; }
};

// The Bulirsch-Stoer driver's smallest step (s) and step limit, in place of
// MINKINTSTEP and MAXKINTSTEPS, for a caller that repeats a rejected step.
struct KineticIntegratorLimits {
  double minStep = 0.0;
  int64_t maxSteps = 0;
};

// KINETICSTEP's calls since the program started, also those of the parallel
// step; progress texts are posted in every call whose count is a multiple of
// kProgressEvery. Not reset at a job's start: it counts over the whole session.
inline std::atomic<int64_t> KINSTEPCALLS{0};
inline constexpr int64_t kProgressEvery = 10000;

// The step over a caller's slab. The totals of the self-association closed
// forms are given directly: totals[s − 1] for self-association s (the other
// form reads row 1 of KineticTotals). errors receives the number of errors
// this call counted in KINETICS::KINTERRORCOUNT; limits, when given, replace
// the Bulirsch-Stoer driver's smallest step and step limit; plan, when given,
// replaces the model's reaction groups.
void KINETICSTEP(const int32_t& run, const double& dt, const KineticSlab& conc, const std::array<double, 2>& totals,
                 const int32_t& n, const KineticMethodPair& methods, const int32_t& caller, int32_t& allAtEquilibrium,
                 double& ratio, int32_t& errors, const int32_t* promote = nullptr,
                 const KineticIntegratorLimits* limits = nullptr, const KineticGroupPlan* plan = nullptr);

// Writes one record to unit when the molar concentrations c (NSPECIES values)
// miss the reference mass total (g/L) by more than a relative 1e-4 or a
// reaction quotient misses its KEQ by more than a relative 1e-5: the label
// (I6), the relative mass change and the quotients of reactions 1..NRXNS.
void EQUILIBRIUMCHECK(const int32_t& unit, const int32_t& label, const double* c, const double& reference);

}  // namespace KINETICSTEPMODULE

namespace KINETICSTEPMODULE_PARALLEL {

// KINETICSTEP with the radial points of each group shared out among threads
// (no closed forms, no promote flag); returns through the same outputs.
void KINETICSTEP_PARALLEL(const int32_t& run, const double& dt, KINETICSTEPMODULE::KineticConcentrations& conc,
                          const KINETICSTEPMODULE::KineticTotals& totals, const int32_t& n,
                          const KINETICSTEPMODULE::KineticMethodPair& methods, const int32_t& caller,
                          int32_t& allAtEquilibrium, double& ratio);

// Threads that worked in this module's latest parallel region. Not reset at a
// job's start: the main window's thread display polls it.
inline std::atomic<int32_t> KINTHREADCOUNT{0};

}  // namespace KINETICSTEPMODULE_PARALLEL
