// Standard test problems of MINPACK (More, Garbow and Hillstrom 1981) as
// residual functions, with their published starting points and minima, and
// the state a minimiser test starts from.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/alloc_status_check.h"
#include "core/fit/minimiser_records.h"
#include "core/fit/minimiser_start.h"

namespace brunvel::testing {

// A problem in a form that any of the minimisers can run. The residual function fills f, which
// must hold m values, for an x as long as start. Check that minimiser is not empty before
// comparing against it.
struct LeastSquaresProblem {
  std::string name;
  int32_t m;
  std::vector<double> start;
  std::function<void(std::span<const double> x, std::span<double> f)> residuals;
  double minimumSumOfSquares;  // published
  std::vector<double> minimiser;  // published, empty when not pinned
};

inline double SumOfSquares(std::span<const double> f) {
  double s = 0.0;
  for (double v : f) s += v * v;
  return s;
}

// At the start the residuals are -4.4 and 2.2, a sum of squares of 24.2.
inline LeastSquaresProblem Rosenbrock() {
  return {"Rosenbrock", 2, {-1.2, 1.0},
          [](std::span<const double> x, std::span<double> f) {
            f[0] = 10.0 * (x[1] - x[0] * x[0]);
            f[1] = 1.0 - x[0];
          },
          0.0, {1.0, 1.0}};
}

// The last two residuals are squares, so their derivatives vanish at the minimum and the Jacobian
// is singular there. Convergence is slow, and x is pinned less tightly than the sum of squares.
inline LeastSquaresProblem PowellSingular() {
  return {"PowellSingular", 4, {3.0, -1.0, 0.0, 1.0},
          [](std::span<const double> x, std::span<double> f) {
            f[0] = x[0] + 10.0 * x[1];
            f[1] = std::sqrt(5.0) * (x[2] - x[3]);
            f[2] = (x[1] - 2.0 * x[2]) * (x[1] - 2.0 * x[2]);
            f[3] = std::sqrt(10.0) * (x[0] - x[3]) * (x[0] - x[3]);
          },
          0.0, {0.0, 0.0, 0.0, 0.0}};
}

// The expected values are those of the local minimum. The residuals are both zero at (5, 4), so a
// minimiser that ends there has found the other minimum and not failed.
inline LeastSquaresProblem FreudensteinRoth() {
  return {"FreudensteinRoth", 2, {0.5, -2.0},
          [](std::span<const double> x, std::span<double> f) {
            f[0] = -13.0 + x[0] + ((5.0 - x[1]) * x[1] - 2.0) * x[1];
            f[1] = -29.0 + x[0] + ((x[1] + 1.0) * x[1] - 14.0) * x[1];
          },
          48.9842536792400, {11.4127789869, -0.896805253772}};
}

inline LeastSquaresProblem Meyer() {
  // Static, so the lambda can use the table without capturing it and after this function has
  // returned.
  static const double y[16] = {34780, 28610, 23650, 19630, 16370, 13720, 11540, 9744,
                               8261,  7030,  6005,  5147,  4427,  3820,  3307,  2872};
  return {"Meyer", 16, {0.02, 4000.0, 250.0},
          [](std::span<const double> x, std::span<double> f) {
            // The abscissa runs from 50 to 125 in steps of 5 as i goes from 0 to 15.
            for (int i = 0; i < 16; ++i) f[i] = x[0] * std::exp(x[1] / (45.0 + 5.0 * (i + 1) + x[2])) - y[i];
          },
          87.9458551718, {}};
}

// A clean core state for a minimisation of n parameters and m residuals.
inline void MinimiserStateReset(int32_t n, int32_t m) {
  FITINFO::SIMULATION = 0;
  FITINFO::LMLOG = 0;
  FITINFO::SXLOG = 0;
  FITINFO::GNLOG = 0;
  FITINFO::KINETICCALCULATOR = 0;
  FITINFO::GRAND_TOTAL_COUNT = 0;
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  // Cleared before the allocations below, so a failure left by an earlier test is not taken for
  // one of theirs.
  ALLOCFAILURE_CLEAR();
  COMMON_PARAMETERS::NPARAMS = n;
  PARAMETERS_ALLOCATE(n);
  // Must come before LMFIT_SETUP, which sizes the residual arrays from it.
  MINIMISERS::NRESIDUALS = m;
  std::vector<double> zero(static_cast<size_t>(n), 0.0);
  LMFIT_SETUP(1, n, zero);
}

}  // namespace brunvel::testing
