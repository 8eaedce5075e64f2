// The sum of squares behind a fit criterion.
#include "core/fit/fstat_sum_of_squares.h"

#include "core/data/records/fit_info.h"

namespace brunvel {

namespace {
constexpr int32_t kVariance = 3;
constexpr int32_t kReducedChiSquare = 4;
}  // namespace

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

}  // namespace brunvel
