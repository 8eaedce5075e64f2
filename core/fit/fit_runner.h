// One fit of the fit loop once its data are read and its minimiser set up:
// the run from the start parameters, then refits from randomly perturbed
// starts, keeping the best run and stopping when refits no longer improve
// the criterion enough.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

// The outcome of the runs of a fit. The start of the next run is
// MINIMISERS::STARTPOINT; the iteration counter of the running minimiser is
// FITPROGRESS::FitIterationCounter.
namespace FITRUNNER {
// BESTCRITERION before any run has been kept.
inline constexpr double kNoBestCriterion = 1e40;

// The runs of the fit in progress.
struct FitRunnerRecords {
  brunvel::FixedArray<double, brunvel::Dim1(brunvel::kMaxFitParameters)> RUNENDPARAMS;  // end of the last run
  brunvel::FixedArray<double, brunvel::Dim1(brunvel::kMaxFitParameters)> BESTPARAMS;    // end of the best run
  double RUNCRITERION = 0.0;                // criterion at the end of the last run
  double BESTCRITERION = kNoBestCriterion;  // of the best run; kept from fit to fit within a driver call
  double CRITERIONRELCHANGE = 0.0;          // relative improvement of the last run over the best before it
  int32_t BESTPERTURBATION = 0;             // pass index of the best run (0: the run from the start parameters)
  int32_t BESTEVALUATION = 0;               // GRAND_TOTAL_COUNT at the best run's minimum
  int32_t RUNITERATIONS = 0;                // iterations of the last run
  // The last run, and the best run kept, ended at the minimiser's limit
  // (simplex iterations, Levenberg-Marquardt function evaluations) rather than
  // by convergence.
  bool RUNATLIMIT = false;
  bool BESTATLIMIT = false;
};
inline FitRunnerRecords theFitRunnerRecords;
inline const bool theFitRunnerRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theFitRunnerRecords); });
inline auto& RUNENDPARAMS = theFitRunnerRecords.RUNENDPARAMS;
inline auto& BESTPARAMS = theFitRunnerRecords.BESTPARAMS;
inline auto& RUNCRITERION = theFitRunnerRecords.RUNCRITERION;
inline auto& BESTCRITERION = theFitRunnerRecords.BESTCRITERION;
inline auto& CRITERIONRELCHANGE = theFitRunnerRecords.CRITERIONRELCHANGE;
inline auto& BESTPERTURBATION = theFitRunnerRecords.BESTPERTURBATION;
inline auto& BESTEVALUATION = theFitRunnerRecords.BESTEVALUATION;
inline auto& RUNITERATIONS = theFitRunnerRecords.RUNITERATIONS;
inline auto& RUNATLIMIT = theFitRunnerRecords.RUNATLIMIT;
inline auto& BESTATLIMIT = theFitRunnerRecords.BESTATLIMIT;

}  // namespace FITRUNNER

namespace brunvel {

// The minimisers a fit runs, replaceable so that the runner can be driven
// with scripted ones.
struct FitMinimisers {
  // Levenberg-Marquardt from MINIMISERS::STARTPOINT (NPARAMS values), leaving
  // its end point there and setting MINIMISERS::LMINFO; criterion, the
  // best-evaluation number and the iterations of the run come back.
  std::function<void(double& criterion, int32_t& bestEvaluation, int32_t& iterations)> levenbergMarquardt;
  // The simplex from the vertices in PARAMS; its best point goes to end.
  std::function<void(int32_t fit, std::span<double> end, double& criterion, int32_t& bestEvaluation,
                     int32_t& iterations)>
      simplex;
  // The fit set-up for a method (FIT_SETUP).
  std::function<int32_t(int32_t fit, int32_t method)> setUp;
};

// LMFIT with FITFCN, SIMPLEXFIT with GOODNESSOFFIT (both writing minimum
// files through MINFILEWRITE), and FIT_SETUP.
FitMinimisers FitMinimisersOfCore();

// Runs fit number fit. iterations (running total) grows by each run's
// iterations; perturbations receives the refits allowed (0 for a simulation,
// or for a later fit without perturbAll; perturbMax otherwise). Result: 0
// done or stopped; 1 Levenberg-Marquardt allocation failure; 2 simplex
// allocation failure, or no work copy of the parameter records; 3 the set-up
// of the swapped minimiser (developer option 21) refused. Messages go to the
// fit screen.
int32_t FITTERRUN(int32_t fit, int32_t& iterations, int32_t& perturbations,
                  const FitMinimisers& minimisers = FitMinimisersOfCore());

}  // namespace brunvel
