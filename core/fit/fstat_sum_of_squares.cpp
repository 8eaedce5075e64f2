// The sum of squares behind a fit criterion.
#include "core/fit/fstat_sum_of_squares.h"

#include "core/data/records/fit_info.h"

namespace brunvel {

namespace {
constexpr int32_t kVariance = 3;
constexpr int32_t kReducedChiSquare = 4;
}  // namespace

// With criterion 2, N = 10 and 3 fitted parameters the sum is 20 for the variance, 14 for reduced
// chi-square and 40 for the default, where the criterion is a deviation and has to be squared.
double FStatSumOfSquares(double criterion, int32_t N, int32_t fitted) {
  switch (FITINFO::FITTYPE) {
    case kVariance:
      return criterion * N;
    case kReducedChiSquare:
      return criterion * (N - fitted);
    default:
      return criterion * criterion * N;
  }
}

std::string FStatRatioRefusal(int32_t N, int32_t fitted, double bestSumOfSquares) {
  const std::string lead = "F-statistics limits were not computed: ";
  if (N - fitted < 1)
    return lead + "the fit has " + std::to_string(N) + " data points for " + std::to_string(fitted) +
           " fitted parameters, which leaves no degree of freedom to estimate the noise from.";
  // Written as a negation so that a NaN sum is refused too.
  if (!(bestSumOfSquares > 0.0))
    return lead + "the best fit meets every data point (its sum of squares is 0), so there is no noise to "
                  "compare a refit with.";
  return {};
}

}  // namespace brunvel
