// Weight averages from trapezoidal moments. With e = k - 1 (k = 0..4):
//   Mk = sum_{j=lo}^{hi-1} (s_j^e y_j + s_{j+1}^e y_{j+1}) (s_{j+1} - s_j) / 2
//   Vk = sum_{j=lo}^{hi} w_j^2 sigma_j^2, w_j the trapezoid weight of point j
//        times s_j^e (half the spacing at the ends, half the span inside),
//   S(k+1)/k = M(k+1) / Mk, error = |S| sqrt(V(k+1)/M(k+1)^2 + Vk/Mk^2)
// (a magnitude, so flotation ranges with negative s* get positive errors).
// A ratio whose denominator is zero or not finite (a range over which the
// distribution is zero, or one that takes in s* = 0, where s^-1 has no
// value) is NO_VALUE with its error: the range holds no distribution for it.
#include "core/dcdt/weight_averages.h"

#include <array>
#include <cmath>

#include "core/data/values/core_capacities.h"
#include "core/dcdt/dcdt_arrays.h"

namespace {

constexpr DCDT::WeightAverageRecord kNoValues{NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE,
                                              NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE};

double IntegerPower(double s, int e) { return e == -1 ? 1.0 / s : e == 0 ? 1.0 : std::pow(s, e); }

}  // namespace

void WTAVG_MOMENTS(const double* y, const double* sigma, const double* s, const int32_t& lo, const int32_t& hi,
                   DCDT::WeightAverageRecord& result) {
  if (hi - lo < 1) {
    result = kNoValues;
    return;
  }
  const double* Y = y - 1;
  const double* SD = sigma - 1;
  const double* S = s - 1;
  std::array<double, 5> m{}, v{};
  for (int k = 0; k <= 4; ++k) {
    const int e = k - 1;
    double sum = 0;
    for (int32_t j = lo; j < hi; ++j)
      sum += 0.5 * (IntegerPower(S[j], e) * Y[j] + IntegerPower(S[j + 1], e) * Y[j + 1]) * (S[j + 1] - S[j]);
    double variance = 0;
    for (int32_t j = lo; j <= hi; ++j) {
      const double span = j == lo ? S[lo + 1] - S[lo] : j == hi ? S[hi] - S[hi - 1] : S[j + 1] - S[j - 1];
      const double w = 0.5 * span * IntegerPower(S[j], e);
      variance += w * w * SD[j] * SD[j];
    }
    m[static_cast<size_t>(k)] = sum;
    v[static_cast<size_t>(k)] = variance;
  }
  std::array<double, 4> ratio{}, error{};
  for (size_t k = 0; k < 4; ++k) {
    ratio[k] = error[k] = NO_VALUE;
    if (m[k] == 0 || !std::isfinite(m[k]) || !std::isfinite(m[k + 1])) continue;
    ratio[k] = m[k + 1] / m[k];
    const double e = std::fabs(ratio[k]) * std::sqrt(v[k + 1] / (m[k + 1] * m[k + 1]) + v[k] / (m[k] * m[k]));
    if (std::isfinite(e)) error[k] = e;
  }
  result = {ratio[0], ratio[1], ratio[2],
            ratio[3], error[0], error[1],
            error[2], error[3], std::isfinite(m[1]) ? m[1] : NO_VALUE};
}

void DCDT_WEIGHTAVERAGES(const int32_t& mode, const int32_t& wavelength, const int32_t& first, const int32_t& count,
                         DCDT::WeightAverageRecord& result1, DCDT::WeightAverageRecord& result2) {
  using namespace DCDT;
  result1 = result2 = kNoValues;
  const int32_t lo = first + 1, hi = first + count;
  if (first < 0 || count < 2) return;
  if (mode == 0) {
    if (!sStarDcdtGrid.allocated() || !gHat.allocated() || !stdDevMeanGs.allocated() || hi > sStarDcdtGrid.size() ||
        hi > gHat.extent(1) || wavelength < 1 || wavelength > gHat.extent(3) || hi > stdDevMeanGs.extent(1) ||
        wavelength > stdDevMeanGs.extent(2))
      return;
    WTAVG_MOMENTS(&gHat(1, 1, wavelength), &stdDevMeanGHats(1, wavelength), sStarDcdtGrid.data(), lo, hi, result1);
    WTAVG_MOMENTS(&g(1, 1, wavelength), &stdDevMeanGs(1, wavelength), sStarDcdtGrid.data(), lo, hi, result2);
  } else {
    if (!sStarGrid.allocated() || hi > sStarGrid.size() || hi > kWtAvgBufferPoints) return;
    WTAVG_MOMENTS(wtAvgGHat.data(), wtAvgSdGHat.data(), sStarGrid.data(), lo, hi, result1);
    WTAVG_MOMENTS(wtAvgG.data(), wtAvgSdG.data(), sStarGrid.data(), lo, hi, result2);
  }
}
