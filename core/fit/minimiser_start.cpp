// The starting state of a minimisation.
#include "core/fit/minimiser_start.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/data/numerics/normal_deviates.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/alloc_status_check.h"
#include "core/fit/minimiser_records.h"

namespace brunvel {

namespace {

// Builds the points from which a minimisation sets out. LMFIT_SETUP saves the start vector and
// sizes the work arrays from NRESIDUALS, which must already be set; SIMPLEXSTART spreads the start
// point over the columns of PARAMS; RESTARTPOINT_PERTURB moves a point by random relative amounts.
double Random() { return static_cast<double>(UniformRandom()); }

void StepPerCoordinate(int32_t n) {
  using namespace COMMON_PARAMETERS;
  for (int32_t i = 1; i <= n; ++i) {
    // Column n + 1 still holds the untouched start value, so vertex i differs from it in
    // coordinate i alone.
    const double s = PARAMS(i, n + 1);
    PARAMS(i, i) = PARAMPERTURBTYPE(i) == 2 ? s * 1.1 : s + 0.1;
  }
}

void GradedScaling(int32_t n) {
  using namespace COMMON_PARAMETERS;
  for (int32_t j = 0; j < n; ++j) {
    const double g = j % 2 == 0 ? -1.0 : 1.0;
    // The change grows with column and row and alternates in sign: j = 2, i = 3 gives the factor 1
    // - 0.12 = 0.88. The floor of -1 stops a factor from going below 0 and flipping a parameter's
    // sign.
    for (int32_t i = 1; i <= n; ++i) PARAMS(i, j + 1) = PARAMS(i, n + 1) * (1.0 + std::max(-1.0, g * 0.02 * j * i));
  }
}

void CyclicPowers(int32_t n) {
  using namespace COMMON_PARAMETERS;
  const double b = static_cast<double>(1.01f);
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t c = 2; c <= n + 1; ++c) {
      // The exponents run through a cycle centred near 0, shifted by one from row to row: for n =
      // 3, row 1 gets 2, -1 and 0 in columns 2 to 4.
      const int32_t k = (i + c) % (n + 1) + 1 - (n + 1) / 2;
      const double power = k >= 0 ? std::pow(b, k) : std::pow(1.0 / b, -k);
      PARAMS(i, c) = PARAMS(i, 1) * static_cast<double>(static_cast<float>(power));
    }
  }
  // Brings the start point to column n + 1, where the other methods leave it.
  for (int32_t i = 1; i <= n; ++i) std::swap(PARAMS(i, 1), PARAMS(i, n + 1));
}

}  // namespace

bool LMFIT_SETUP(int32_t fitNumber, int32_t n, std::span<const double> x0) {
  using namespace MINIMISERS;
  REPLICATEINDEX = fitNumber;
  const int32_t count = std::clamp<int32_t>(n, 0, std::min<int32_t>(kMaxFitParameters, static_cast<int32_t>(x0.size())));
  std::copy_n(x0.begin(), count, STARTPOINT.data());
  const int64_t rows = std::max(NRESIDUALS, 0);
  // Old arrays are released first because the row count may differ from the previous fit's.
  if (LMJACOBIAN.allocated()) ALLOCSTATUS_CHECK(LMJACOBIAN.deallocate(), 1152);
  const int32_t jacobian = LMJACOBIAN.allocate(rows, std::max(n, 0));
  ALLOCSTATUS_CHECK(jacobian, 14);
  if (LMRESIDUALS.allocated()) ALLOCSTATUS_CHECK(LMRESIDUALS.deallocate(), 1153);
  const int32_t residuals = LMRESIDUALS.allocate(rows);
  ALLOCSTATUS_CHECK(residuals, 15);
  return jacobian == 0 && residuals == 0;
}

void SIMPLEXSTART() {
  using namespace COMMON_PARAMETERS;
  const int32_t n = NPARAMS;
  if (n <= 0 || !PARAMS.allocated() || PARAMS.extent(1) < n || PARAMS.extent(2) < n + 1) return;
  for (int32_t c = 2; c <= n + 1; ++c)
    for (int32_t i = 1; i <= n; ++i) PARAMS(i, c) = PARAMS(i, 1);
  switch (SIMPLEXINITMETHOD) {
    case 1: StepPerCoordinate(n); break;
    case 2: GradedScaling(n); break;
    case 3: CyclicPowers(n); break;
    default: break;
  }
  for (int32_t i = 1; i <= n; ++i) {
    // A row of equal values leaves the simplex flat in that parameter, and its moves could never
    // change it. This happens, for example, when a start value of 0 is only multiplied.
    bool allSame = true;
    for (int32_t c = 2; c <= n + 1 && allSame; ++c) allSame = PARAMS(i, c) == PARAMS(i, 1);
    if (allSame) PARAMS(i, 1) += 0.1 * Random();
  }
}

void RESTARTPOINT_PERTURB(int32_t copyOnly, std::span<const double> x, std::span<double> y) {
  const size_t n = std::min(x.size(), y.size());
  std::copy_n(x.begin(), n, y.begin());
  if (copyOnly != 0) return;
  const double fmin = MINIMISERS::PERTURBFRACTMIN;
  const double fmax = MINIMISERS::PERTURBFRACTMAX;
  std::vector<double> r(n);
  for (double& value : r) value = Random();
  for (size_t i = 0; i < n; ++i) {
    // With the fractions 0.2 and 0.9, r = 0.75 gives u = 0.35 and the factor 1.55, while r = 0.25
    // gives 0.45. A coordinate of 0 stays 0.
    const double u = 2.0 * (fmax - fmin) * (r[i] - 0.5);
    y[i] = x[i] * (1.0 + u + (u >= 0.0 ? 1.0 : -1.0) * std::fabs(fmin));
  }
}

}  // namespace brunvel
