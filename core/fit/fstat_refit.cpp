// The refit of an F-statistics search with one parameter held.
#include "core/fit/fstat_refit.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_progress_counters.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/text/fortran_format.h"
#include "core/fit/fit_runner.h"
#include "core/fit/fstat_log.h"
#include "core/fit/fstat_sum_of_squares.h"
#include "core/fit/fstatistics_module.h"
#include "core/fit/goodness_of_fit.h"
#include "core/fit/minimiser_setup.h"
#include "core/fit/simplex_fit.h"

namespace brunvel {

namespace M = FSTATISTICSMODULE;

// Refits the model with one parameter held and turns the result into an F ratio against the best
// fit. FSTAT_REFIT loads start values and limits through FSTAT_REFITSTART, runs the minimiser
// chosen by FITMETHOD from the replaceable table of FStatRefitTable, and leaves criterion, end
// point and ratio in FSTATISTICSMODULE for the bracket and the log. It returns nothing: failures
// are reported through STOPWANTED, so a caller must test that before using fLast.
FStatRefitRoutines FStatRefitRoutinesOfCore() {
  FStatRefitRoutines r;
  r.setUp = FIT_SETUP;
  r.levenbergMarquardt = FitMinimisersOfCore().levenbergMarquardt;
  r.simplex = [](int32_t trial, std::span<double> end, double& criterion, int32_t& evaluations, int32_t& iterations,
                 int32_t& status) {
    int32_t bestIteration = 0;
    SIMPLEXFIT(trial, [](int32_t n, std::span<const double> x) { return GOODNESSOFFIT(n, x.data()); },
               COMMON_UNCLASSIFIED::MAXITERATIONS, bestIteration, end, criterion, evaluations, status);
    // The iteration count is not among the simplex's results, so it is read from the shared
    // counter before another run can change it.
    iterations = FITPROGRESS::FitIterationCounter.load();
  };
  r.objective = [](int32_t n, std::span<const double> x) { return GOODNESSOFFIT(n, x.data()); };
  return r;
}

FStatRefitRoutines& FStatRefitTable() {
  // The table is built on first use and returned by reference, so an entry replaced by a caller
  // stays in force for later refits.
  static FStatRefitRoutines table = FStatRefitRoutinesOfCore();
  return table;
}

int32_t FStatSourceIndex(int32_t i) {
  const bool substituted = M::iParamFix >= 1 && M::iParamFix <= COMMON_PARAMETERS::NPARAMS;
  // The held parameter's slot is filled by the last one: with five parameters and the second held,
  // slot 2 gives 5 and slots 1, 3 and 4 give themselves. Holding the last parameter needs no
  // exchange, as its index exceeds NPARAMS.
  return substituted && i == M::iParamFix ? M::nParamsActual : i;
}

void FSTAT_REFITSTART(int32_t n, int32_t nParamsActual, int32_t iParamFix, std::span<const double> source,
                      std::span<double> start, std::span<double> limitLo, std::span<double> limitHi) {
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t s = iParamFix >= 1 && iParamFix <= n && i == iParamFix ? nParamsActual : i;
    // The limits come from record i directly, because the table has already been rearranged, while
    // source is still in original order and needs the index s.
    const PARAMETERDATATYPE& record = COMMON_PARAMETERS::PARAMTABLE(i);
    const size_t k = static_cast<size_t>(i - 1);
    start[k] = source[static_cast<size_t>(s - 1)];
    limitLo[k] = record.PARAMLIMITLO;
    limitHi[k] = record.PARAMLIMITHI;
    // Start and limits must be on the same scale, so all three are converted; a lower limit of 0
    // becomes minus infinity, which leaves that side open.
    if (record.USELOG) {
      start[k] = std::log(start[k]);
      limitLo[k] = std::log(limitLo[k]);
      limitHi[k] = std::log(limitHi[k]);
    }
  }
}

namespace {

void StartLog(int32_t n) {
  // Both flags are tested before the text is built, which spares the formatting when it would not
  // be written.
  if (!FITINFO::FSLOG || M::fStatDetail == 0) return;
  std::string text = "Starting values for evaluation " + std::to_string(COMMON_UNCLASSIFIED::ITERATIONS_SO_FAR + 1) + ":";
  for (int32_t i = 1; i <= n; ++i) {
    if (i > 1 && (i - 1) % 5 == 0) text += "\n";
    text += FortranWrite("(I3)", i) + ": " + FStatSci23(COMMON_PARAMETERS::PARAMS(i, 1));
  }
  FStatLogWrite(text);
}

void RefitFailed(const std::string& text) {
  FITSTATUS::FITFAILURESET(text);
  // The message alone does not end the search; the stop flag is what tells the callers that no
  // ratio was produced.
  COMMON_UNCLASSIFIED::STOPWANTED = 1;
}

}  // namespace

void FSTAT_REFIT(int32_t trial) {
  const int32_t n = COMMON_PARAMETERS::NPARAMS;
  // The ratio divides by the refit's degrees of freedom and the best fit's
  // reduced chi-square: with either missing no refit can give an F.
  if (const std::string refusal = FStatRatioRefusal(M::nDataPoints, n, M::bestFitChi2); !refusal.empty()) {
    RefitFailed(refusal);
    return;
  }
  const auto count = static_cast<size_t>(std::max(n, 0));
  // source covers all nParamsActual parameters, held one included, since the last may have to fill
  // the held slot; the other vectors cover only the n that are fitted.
  std::vector<double> source(static_cast<size_t>(M::nParamsActual)), start(count), lo(count), hi(count);
  for (int32_t s = 1; s <= M::nParamsActual; ++s) source[static_cast<size_t>(s - 1)] = M::paramBestValSave(s);
  FSTAT_REFITSTART(n, M::nParamsActual, M::iParamFix, source, start, lo, hi);
  for (int32_t i = 1; i <= n; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    // Every refit starts from the best fit's values, not from the previous refit's end, so the
    // result does not build on earlier points of the search.
    COMMON_PARAMETERS::PARAMS(i, 1) = start[k];
    COMMON_PARAMETERS::PARAMLIMITS(i, 1) = lo[k];
    COMMON_PARAMETERS::PARAMLIMITS(i, 2) = hi[k];
  }
  StartLog(n);
  FITSTATUS::FITSTATUSRUNLINE(-1, " ", true);

  const FStatRefitRoutines& routines = FStatRefitTable();
  if (routines.setUp(trial, FITINFO::FITMETHOD) != 0) {
    COMMON_UNCLASSIFIED::STOPWANTED = 1;
    return;
  }
  // These references let the minimiser write straight into the slots of the held parameter; each
  // refit overwrites the one before it.
  double& criterion = M::refitCriterion(M::iParamFix);
  int32_t& evaluations = M::refitInfo(M::iParamFix);
  // With the only parameter held there is nothing to minimise, so one evaluation gives the
  // criterion. The minimiser's info and iteration count are left unchanged.
  if (n == 0) {
    criterion = routines.objective(0, {});
  } else if (FITINFO::FITMETHOD == 2) {
    routines.levenbergMarquardt(criterion, evaluations, M::refitIterations);
    M::minimizerInfo = MINIMISERS::LMINFO;
    // Values below -1 are allocation failures, and -7 is reported as code 7. Widening before the
    // negation avoids overflow for the smallest 32-bit value.
    if (M::minimizerInfo < -1) {
      RefitFailed("Memory allocation failure during Levenberg-Marquardt fitting for F-statistic. Code " +
                  std::to_string(-static_cast<int64_t>(M::minimizerInfo)));
      return;
    }
    // Levenberg-Marquardt leaves its end point in STARTPOINT, so it is copied before another run
    // starts from there.
    for (int32_t i = 1; i <= n; ++i) M::refitParams(i) = MINIMISERS::STARTPOINT(i);
  } else {
    std::vector<double> end(count);
    int32_t status = 0;
    routines.simplex(trial, end, criterion, evaluations, M::refitIterations, status);
    for (int32_t i = 1; i <= n; ++i) M::refitParams(i) = end[static_cast<size_t>(i - 1)];
    if (ALLOCFAILURE_ANY() != 0) {
      RefitFailed("Memory allocation failure during F-statistics simplex fitting. Code " + AllocFailureListText());
      return;
    }
    M::minimizerInfo = status;
  }

  // A minimiser stopped by the user leaves no fit to compare with the best one.
  if (COMMON_UNCLASSIFIED::STOPWANTED.load() != 0) return;
  const int32_t freedom = M::nDataPoints - n;
  // The criterion is first turned back into a sum of squares, so fits of every FITTYPE are
  // compared alike. With 20 points, 3 fitted parameters and a sum of 34, the reduced value is 34 /
  // 17 = 2; against a best fit of 1.6 the ratio is 1.25.
  M::refitChi2 = FStatSumOfSquares(criterion, M::nDataPoints, n) / static_cast<double>(freedom);
  M::fLast = M::refitChi2 / M::bestFitChi2;
  // A ratio below fBestFit only raises a warning; fLast is kept and no stop is requested.
  if (M::fLast < M::fBestFit) FITSTATUS::FITSTATUSSET("5Warning: Original fit may not have been best");
}

}  // namespace brunvel
