// The fit set-up: residual count, Levenberg-Marquardt work space or start simplex.
#include "core/fit/minimiser_setup.h"

#include <span>
#include <string>
#include <vector>

#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/fit/minimiser_records.h"
#include "core/fit/minimiser_start.h"

namespace {

// Prepares the minimiser for one fit: it counts the residuals from the run ranges, refuses a fit
// that cannot go ahead, then either builds the start simplex or reserves the Levenberg-Marquardt
// work arrays. A refusal records its text through FITFAILURESET and returns 1.
constexpr int32_t kChiSquared = 4;

void Refuse(const std::string& text) { FITSTATUS::FITFAILURESET(text); }

}  // namespace

int32_t ResidualCountOfRuns() {
  int64_t count = 0;
  const int32_t runs = RUNINFO::NRUNS.load();
  for (int32_t r = 1; r <= runs; ++r) {
    const int32_t scans = FITINFO::EQUILIBRIUMFIT ? RUNINFO::NSCANS(r) : RUNINFO::NSCANS(r) / 2;
    int64_t points = 0;
    // Both ends of the range belong to the fit, hence the added 1: points 10 to 109 count as 100.
    for (int32_t k = 1; k <= scans; ++k) points += RUNINFO::NCUTOFF(k, r) - RUNINFO::NSTART(k, r) + 1;
    count += RUNINFO::NWL(r) * points;
  }
  return static_cast<int32_t>(count);
}

int32_t FIT_SETUP(int32_t fit, int32_t method) {
  const int32_t n = COMMON_PARAMETERS::NPARAMS;
  const bool simulation = FITINFO::SIMULATION;
  const int32_t residuals = ResidualCountOfRuns();
  // Equality is refused too, since n residuals for n parameters leave no degrees of freedom.
  if (!simulation && FITINFO::FITTYPE == kChiSquared && residuals <= n) {
    Refuse("Too few points (" + std::to_string(residuals) + ") for a Chi2 fit of " + std::to_string(n) +
           " parameters");
    return 1;
  }
  if (method != 2 || simulation) {
    brunvel::SIMPLEXSTART();
    return 0;
  }
  // Must be stored before LMFIT_SETUP, which takes the row count of both work arrays from it.
  MINIMISERS::NRESIDUALS = residuals;
  std::vector<double> start(static_cast<size_t>(std::max(n, 0)));
  for (int32_t i = 1; i <= n; ++i) start[static_cast<size_t>(i - 1)] = COMMON_PARAMETERS::PARAMS(i, 1);
  if (!brunvel::LMFIT_SETUP(fit, n, start)) {
    Refuse("Too many points (" + std::to_string(MINIMISERS::NRESIDUALS) + ") to use Levenberg-Marquardt fitting");
    return 1;
  }
  return 0;
}
