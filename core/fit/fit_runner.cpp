// The fit runner: the run from the start parameters, perturbation refits,
// keeping the best run, and the minimiser swap of developer option 21.
#include "core/fit/fit_runner.h"

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "core/data/numerics/normal_deviates.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_progress_counters.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/unit_table.h"
#include "core/fit/fit_fcn.h"
#include "core/fit/goodness_of_fit.h"
#include "core/fit/lm_fit.h"
#include "core/fit/minimiser_records.h"
#include "core/fit/minimiser_setup.h"
#include "core/fit/minimiser_start.h"
#include "core/fit/report/minimum_file_write.h"
#include "core/fit/simplex_fit.h"

namespace brunvel {

namespace {

using namespace FITRUNNER;

constexpr int32_t kSeedOption = 28;
constexpr int32_t kSwapMethodOption = 21;
constexpr int32_t kWorkCopyCode = 120;
constexpr int32_t kWorkCopyReleaseCode = 1120;
constexpr int32_t kLmEvaluationLimit = 5;      // LMINFO: the evaluation limit was reached
constexpr int32_t kSimplexIterationLimit = 2;  // the simplex's status at its iteration limit
// The fit screen's alert code of the limit's text: no further information to show.
constexpr char kLimitEndedCode[] = "0";

int32_t NParams() { return COMMON_PARAMETERS::NPARAMS; }

// The view spans the fitted parameters, not the whole array, and is empty for a negative count. It
// shares the array's storage, so what a minimiser writes through it lands in the record itself.
std::span<double> Vector(FixedArray<double, Dim1(kMaxFitParameters)>& v) {
  return {v.data(), static_cast<size_t>(std::max(NParams(), 0))};
}

// The nearest integer, halves away from zero.
int64_t Nearest(double value) { return static_cast<int64_t>(std::lround(value)); }

// A fixed seed is moved on by the fit number: one seed for every fit would
// give every Monte Carlo replicate the same noise and every bootstrap subset
// the same points (a series without spread). Fit 1 takes the seed itself.
void Seed(int32_t fit) {
  if (FITINFO::DEVELOPEROPTIONS(kSeedOption) != 0) {
    // Each half keeps its low 32 bits: halves of 1 and 2 join to the seed 4294967298, and a half
    // of -1 becomes 4294967295.
    const auto high = static_cast<uint32_t>(Nearest(FITINFO::DEVELOPERPARAMS(2)));
    const auto low = static_cast<uint32_t>(Nearest(FITINFO::DEVELOPERPARAMS(3)));
    // The product wraps modulo 2^64. Fit 2 adds the constant once and fit 3 twice, and a fit
    // number below 1 counts as 1.
    const uint64_t step = static_cast<uint64_t>(std::max(fit, 1) - 1) * 0x9E3779B97F4A7C15ULL;
    SeedUniformRandom(((static_cast<uint64_t>(high) << 32) | low) + step);
  } else {
    SeedUniformRandom(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  }
}

// "label i" and the vector in groups of five values to the general log.
void LogVector(const std::string& label, std::span<const double> v) {
  if (!FITINFO::GNLOG) return;
  std::string text = label;
  for (size_t k = 0; k < v.size(); ++k) {
    // A break comes before values 1, 6, 11 and so on: seven values give the label, a line of five
    // and a line of two.
    if (k % 5 == 0) text += '\n';
    text += FortranWrite("(ES16.8)", v[k]);
  }
  UNITTABLE::GeneralLogWrite(text);
}

}  // namespace

// The callables capture nothing: they read tolerances, limits and the start point from the shared
// records when called, so settings changed between runs take effect.
FitMinimisers FitMinimisersOfCore() {
  FitMinimisers m;
  m.levenbergMarquardt = [](double& criterion, int32_t& bestEvaluation, int32_t& iterations) {
    const int32_t n = NParams();
    std::vector<double> diag(static_cast<size_t>(n), 1.0), qtf(static_cast<size_t>(n));
    std::vector<int32_t> ipvt(static_cast<size_t>(n));
    // The start point is handed over as a view of STARTPOINT, and FITTERRUN takes the run's end
    // parameters from there afterwards.
    LMFIT(FITFCN, MINIMISERS::NRESIDUALS, n, {MINIMISERS::STARTPOINT.data(), static_cast<size_t>(n)},
          FITINFO::LMFTOL, FITINFO::LMXTOL, FITINFO::LMGTOL, COMMON_UNCLASSIFIED::MAXITERATIONS,
          FITINFO::LMEPSFCN, diag, FITINFO::LMMODE, FITINFO::LMFACTOR, FITINFO::LMNPRINT, criterion, bestEvaluation,
          ipvt, qtf, MINFILEWRITE);
    iterations = FITPROGRESS::FitIterationCounter.load();
  };
  m.simplex = [](int32_t fit, std::span<double> end, double& criterion, int32_t& bestEvaluation,
                 int32_t& iterations) {
    int32_t bestIteration = 0, termination = 0;
    SIMPLEXFIT(fit, [](int32_t n, std::span<const double> x) { return GOODNESSOFFIT(n, x.data()); },
               COMMON_UNCLASSIFIED::MAXITERATIONS, bestIteration, end, criterion, bestEvaluation, termination,
               MINFILEWRITE);
    iterations = FITPROGRESS::FitIterationCounter.load();
    // The termination status is local to this call, so the limit is recorded here; for
    // Levenberg-Marquardt FITTERRUN derives it from LMINFO.
    FITRUNNER::RUNATLIMIT = termination == kSimplexIterationLimit;
  };
  m.setUp = FIT_SETUP;
  return m;
}

// Returns 0 when the passes ended normally or a stop was wanted, 1 when Levenberg-Marquardt ran
// out of memory, 2 when the work copy or the simplex did, and 3 when setting up the swapped method
// failed. The run's iterations are added to the caller's count, which is not cleared here.
int32_t FITTERRUN(int32_t fit, int32_t& iterations, int32_t& perturbations, const FitMinimisers& minimisers) {
  Seed(fit);
  FITINFO::NPERTURBMIN = DATAXFERCONTROL::XF_PERTURBMIN;
  FITINFO::NPERTURBMAX = DATAXFERCONTROL::XF_PERTURBMAX;
  FITINFO::FNFRACTCHGPERTURB = DATAXFERCONTROL::XF_PERTURBFRACTCHG;
  const bool simulation = FITINFO::SIMULATION != 0;
  // With NPERTURBMAX 3, fit 1 makes up to four passes, 0 to 3; a later fit makes only pass 0
  // unless XF_PERTURBALL is set.
  const int32_t last = simulation || (fit > 1 && DATAXFERCONTROL::XF_PERTURBALL == 0) ? 0 : FITINFO::NPERTURBMAX;
  perturbations = last;
  // The swap option puts pass -1, with the chosen method, ahead of pass 0, which then uses the
  // other one.
  const int32_t first = FITINFO::DEVELOPEROPTIONS(kSwapMethodOption) != 0 ? -1 : 0;
  const int32_t n = NParams();

  // Holds the parameter table as the best run left it, so that a worse refit can be undone.
  AllocatableArray<PARAMETERDATATYPE, 1> work;
  const int32_t allocation = work.allocate(std::max(n, 1));
  ALLOCSTATUS_CHECK(allocation, kWorkCopyCode);
  if (allocation != 0) {
    FITSTATUS::FITFAILURESET("Memory allocation failure during Simplex fitting. Code(s) " + AllocFailureIndexedText());
    return 2;
  }
  // Cleared before the passes because the check after each simplex run would take an older failure
  // for its own.
  ALLOCFAILURE_CLEAR();

  int32_t result = 0;
  int32_t method = FITINFO::FITMETHOD;
  for (int32_t i = first; i <= last; ++i) {
    if (COMMON_UNCLASSIFIED::STOPWANTED != 0) break;
    if (i > 0) {
      LogVector("Before perturb " + std::to_string(i), Vector(RUNENDPARAMS));
      // The perturbation starts from the end of the latest run, even when that run was not the
      // best.
      RESTARTPOINT_PERTURB(0, Vector(RUNENDPARAMS), {MINIMISERS::STARTPOINT.data(), static_cast<size_t>(n)});
      LogVector("After  perturb " + std::to_string(i), {MINIMISERS::STARTPOINT.data(), static_cast<size_t>(n)});
    }
    if (i == 0 && first == -1) {
      method = method == 1 ? 2 : 1;
      if (minimisers.setUp(fit, method) != 0) {
        result = 3;
        break;
      }
    }
    // A local copy, so a refit that is not kept leaves the best run's evaluation number alone.
    int32_t bestEvaluation = BESTEVALUATION;
    MINFILES::MINIMUMCOUNT = 0;
    RUNATLIMIT = false;
    // A simulation takes the simplex branch whatever the method.
    if (method == 2 && !simulation) {
      minimisers.levenbergMarquardt(RUNCRITERION, bestEvaluation, RUNITERATIONS);
      MinimumFilesFinish();
      RUNATLIMIT = MINIMISERS::LMINFO == kLmEvaluationLimit;
      // An LMINFO of -1 is not treated as an allocation failure; lower values carry the code
      // negated, so -5 is shown as 5.
      if (MINIMISERS::LMINFO < -1) {
        FITSTATUS::FITFAILURESET("Memory allocation failure during Levenberg-Marquardt fitting. Code " +
                                 std::to_string(-static_cast<int64_t>(MINIMISERS::LMINFO)));
        result = 1;
        break;
      }
      for (int32_t k = 1; k <= n; ++k) RUNENDPARAMS(k) = MINIMISERS::STARTPOINT(k);
    } else {
      if (i > 0) {
        // The simplex refit starts from column 1 of PARAMS, so the perturbed point must be there
        // before SIMPLEXSTART runs.
        for (int32_t k = 1; k <= n; ++k) COMMON_PARAMETERS::PARAMS(k, 1) = MINIMISERS::STARTPOINT(k);
        SIMPLEXSTART();
      }
      minimisers.simplex(fit, Vector(RUNENDPARAMS), RUNCRITERION, bestEvaluation, RUNITERATIONS);
      MinimumFilesFinish();
      if (ALLOCFAILURE_ANY() != 0) {
        FITSTATUS::FITFAILURESET("Memory allocation failure during Simplex fitting. Code(s) " +
                                 AllocFailureIndexedText());
        result = 2;
        break;
      }
    }
    // A best criterion of 0 cannot be improved on: no relative change.
    CRITERIONRELCHANGE = BESTCRITERION == 0.0 ? 0.0 : (BESTCRITERION - RUNCRITERION) / BESTCRITERION;
    iterations += RUNITERATIONS;
    // Passes -1 and 0 are kept whatever their criterion, so the swapped method's result replaces
    // the first even if worse. A refit must be strictly better, and one whose criterion is not a
    // number is never kept.
    if (i <= 0 || RUNCRITERION < BESTCRITERION) {
      for (int32_t k = 1; k <= n; ++k) BESTPARAMS(k) = RUNENDPARAMS(k);
      BESTPERTURBATION = i;
      BESTCRITERION = RUNCRITERION;
      BESTEVALUATION = bestEvaluation;
      // A simulation evaluates once and minimises nothing: no limit can end it.
      BESTATLIMIT = RUNATLIMIT && !simulation;
      PARAMETERS_COPY(COMMON_PARAMETERS::PARAMTABLE, 1, n, work, 1, n);
    } else {
      // Puts the table back in step with BESTPARAMS after a refit that was not kept.
      PARAMETERS_COPY(work, 1, n, COMMON_PARAMETERS::PARAMTABLE, 1, n);
    }
    if (COMMON_UNCLASSIFIED::STOPWANTED != 0) break;
    // The change was taken against the best before this pass: from 200 to 190 it is 0.05, to 210
    // it is -0.05. With a threshold of 0.01 the first goes on and the second ends the refits, but
    // not before pass NPERTURBMIN.
    if (CRITERIONRELCHANGE < FITINFO::FNFRACTCHGPERTURB && i >= FITINFO::NPERTURBMIN) break;
  }
  ALLOCSTATUS_CHECK(work.deallocate(), kWorkCopyReleaseCode);
  // The fit screen says it plainly when the kept run did not converge.
  if (result == 0 && BESTATLIMIT && COMMON_UNCLASSIFIED::STOPWANTED == 0) {
    FITSTATUS::FITSTATUSSET(std::string(kLimitEndedCode) + "The fit ended at its limit of " +
                            std::to_string(COMMON_UNCLASSIFIED::MAXITERATIONS) +
                            (method == 2 ? " function evaluations" : " iterations") + ", not by convergence");
  }
  return result;
}

}  // namespace brunvel
