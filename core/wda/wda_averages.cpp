// Means over chosen radial points with standard deviations of the mean from
// one-pass sums, sem = sqrt((sum x^2 - (sum x)^2 / c) / (c (c - 1))), and
// Simpson integrals over the grid points of an s* range.
#include "core/wda/wda_averages.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "core/data/numerics/integrals.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/wda/wda_settings.h"

using WDA_ANALYSIS::kMaxGridPoints;

namespace {

constexpr int kCurves = 4;

// The four curves of a pass in output order: gHat, g, s* gHat, s* g.
std::array<brunvel::AllocatableArray<double, 3>*, kCurves> Curves(bool unsmoothed) {
  if (unsmoothed) return {&DCDT::gHatGridU, &DCDT::gGridU, &DCDT::sStarGrid_x_gHatGridU, &DCDT::sStarGrid_x_gGridU};
  return {&DCDT::gHatGrid, &DCDT::gGrid, &DCDT::sStarGrid_x_gHatGrid, &DCDT::sStarGrid_x_gGrid};
}

// True when every curve holds wavelength iWL and radial point j.
bool Holds(const std::array<brunvel::AllocatableArray<double, 3>*, kCurves>& curves, int32_t iWL, int32_t j) {
  return std::all_of(curves.begin(), curves.end(), [&](const auto* a) {
    return a->allocated() && iWL >= 1 && iWL <= a->extent(3) && j <= a->extent(2);
  });
}

}  // namespace

void WDA_AVERAGEOVERRADII_PASS(const int32_t& iWL, const bool& unsmoothed, int32_t* count, double* meanGHat,
                               double* meanG, double* meanSxGHat, double* meanSxG, double* semGHat, double* semG,
                               double* semSxGHat, double* semSxG, int32_t& first, int32_t& last) {
  using WDA_ANALYSIS::iGrid0;
  using WDA_ANALYSIS::iGrid1;
  using WDA_ANALYSIS::wdaRadiusSelected;
  // The sums (per curve, grid points 1..2000) stay with the thread on the
  // heap: neither the caller's stack nor every thread's static storage carries them.
  thread_local std::vector<std::vector<double>> sum, sumSq;
  sum.resize(kCurves);
  sumSq.resize(kCurves);
  for (int c = 0; c < kCurves; ++c) {
    sum[c].assign(kMaxGridPoints + 1, 0.0);
    sumSq[c].assign(kMaxGridPoints + 1, 0.0);
  }
  std::fill(count, count + kMaxGridPoints, 0);
  bool anyChosen = false;
  for (int32_t j = 1; j <= WDA_ANALYSIS::kMaxRadialPoints; ++j) anyChosen = anyChosen || wdaRadiusSelected(j) != 0;
  if (!anyChosen) {
    first = last = 1;
    return;
  }
  const int32_t nRadial = std::min(DCDT::nRadialPoints, WDA_ANALYSIS::kMaxRadialPoints);
  first = INT_MAX;
  last = INT_MIN;
  for (int32_t j = 1; j <= nRadial; ++j) {
    if (wdaRadiusSelected(j) == 0) continue;
    first = std::min(first, iGrid0(j));
    last = std::max(last, iGrid1(j));
  }

  const auto curves = Curves(unsmoothed);
  double* const mean[kCurves] = {meanGHat, meanG, meanSxGHat, meanSxG};
  double* const sem[kCurves] = {semGHat, semG, semSxGHat, semSxG};
  for (int32_t j = 1; j <= nRadial; ++j) {
    if (wdaRadiusSelected(j) == 0 || !Holds(curves, iWL, j)) continue;
    // Only grid points that both the arrays and the results hold are read.
    const int32_t lo = std::max(iGrid0(j), 1);
    const int32_t hi = std::min({iGrid1(j), kMaxGridPoints, static_cast<int32_t>(curves[0]->extent(1))});
    for (int32_t i = lo; i <= hi; ++i) {
      ++count[i - 1];
      for (int c = 0; c < kCurves; ++c) {
        const double v = (*curves[c])(i, j, iWL);
        sum[c][i] += v;
        sumSq[c][i] += v * v;
      }
    }
  }
  for (int32_t i = std::max(first, 1); i <= std::min(last, kMaxGridPoints); ++i) {
    const int32_t n = count[i - 1];
    for (int c = 0; c < kCurves; ++c) {
      if (n >= 1) mean[c][i - 1] = sum[c][i] / n;
      if (n > 1) {
        const double variance = (sumSq[c][i] - sum[c][i] * sum[c][i] / n) / static_cast<double>(n * (n - 1));
        sem[c][i - 1] = std::sqrt(std::max(variance, 0.0));
      } else {
        sem[c][i - 1] = -1;
      }
    }
  }
}

void WDA_AVERAGEOVERRADII(const int32_t& iWL, int32_t* count, double* meanGHat, double* meanG, double* meanSxGHat,
                          double* meanSxG, double* semGHat, double* semG, double* semSxGHat, double* semSxG,
                          int32_t& first, int32_t& last) {
  WDA_AVERAGEOVERRADII_PASS(iWL, false, count, meanGHat, meanG, meanSxGHat, meanSxG, semGHat, semG, semSxGHat, semSxG,
                            first, last);
  if (!WDA_ANALYSIS::wdaSemUnsmoothed) return;
  // The means, first and last of the unsmoothed pass are dropped.
  thread_local std::vector<std::vector<double>> scratch(kCurves, std::vector<double>(kMaxGridPoints));
  int32_t scratchFirst = 0, scratchLast = 0;
  WDA_AVERAGEOVERRADII_PASS(iWL, true, count, scratch[0].data(), scratch[1].data(), scratch[2].data(),
                            scratch[3].data(), semGHat, semG, semSxGHat, semSxG, scratchFirst, scratchLast);
}

void WDA_GRIDINDEX(const double& sLo, const double& sHi, const double* grid, const double* curveP, const double* curveQ,
                   const int32_t& iHi, const int32_t& iLo, double* result) {
  result[0] = result[1] = 0;
  if (sLo == sHi) return;
  int32_t j = iLo, i = iHi;
  if (iHi >= iLo) {
    while (j <= iHi && !(grid[j - 1] >= sLo)) ++j;
    while (i >= iLo && !(grid[i - 1] <= sHi)) --i;
  }
  const int32_t n = i - j + 1;
  if (n < 1) return;
  INTEGRATE_SIMPSON(n, grid + (j - 1), curveQ + (j - 1), result[0]);
  INTEGRATE_SIMPSON(n, grid + (j - 1), curveP + (j - 1), result[1]);
}
