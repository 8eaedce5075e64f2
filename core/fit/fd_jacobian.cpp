// The forward-difference Jacobian of the Levenberg-Marquardt minimiser.
#include "core/fit/fd_jacobian.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <cminpack.h>

#include "core/data/records/fit_progress_counters.h"
#include "core/data/records/fit_status.h"

namespace brunvel {

namespace {

// Puts "Jacobian col j of n" into status line 2 from character 200 on,
// keeping the rest of the line.
void ColumnProgressShow(int32_t j, int32_t n) {
  // Counted from 1, so the copy starts at offset 199 and is cut to what remains of the line behind
  // it.
  constexpr size_t kColumn = 200;
  const std::string progress = "Jacobian col " + std::to_string(j) + " of " + std::to_string(n);
  FixedText<1000> line;
  FITSTATUS::FITSTATUSLINEGET(line, 2);
  std::copy_n(progress.data(), std::min(progress.size(), line.size() - (kColumn - 1)), line.data() + kColumn - 1);
  FITSTATUS::FITSTATUSLINE(2, line.view(), false);
}

}  // namespace

void fdjac2(const ResidualFunction& fcn, int32_t m, int32_t n, std::span<const double> x,
            std::span<const double> fvec, double* fjac, int32_t ldfjac, int32_t& iflag, double epsfcn,
            std::span<double> wa) {
  // A relative step. With epsfcn 0 the machine precision of about 2.2e-16 gives eps near 1.5e-8,
  // so a parameter of 100 moves by about 1.5e-6.
  const double eps = std::sqrt(std::max(epsfcn, dpmpar(1)));
  std::vector<double> xc(x.begin(), x.begin() + n);
  for (int32_t j = 0; j < n; ++j) {
    FITPROGRESS::JACOBIANCOLUMN.store(j + 1, std::memory_order_relaxed);
    ColumnProgressShow(j + 1, n);
    double h = eps * std::fabs(xc[j]);
    // A parameter at 0 would otherwise get a zero step and the quotient below would divide by
    // zero.
    if (h == 0.0) h = eps;
    double* column = fjac + static_cast<ptrdiff_t>(j) * ldfjac;
    xc[j] = x[j] + h;
    // The residuals at the moved point arrive in wa; the returned criterion serves only to
    // recognise a penalty, whose residuals must not enter the column.
    double criterion = fcn(m, n, xc, wa, iflag);
    if (iflag < 0) return;
    double direction = 1.0;
    if (MINIMISERS::IsPenalty(criterion)) {
      xc[j] = x[j] - h;
      criterion = fcn(m, n, xc, wa, iflag);
      if (iflag < 0) return;
      // Swaps the order of the difference: -(f(x - h) - f(x)) / h equals (f(x) - f(x - h)) / h, so
      // one formula serves both sides.
      direction = -1.0;
    }
    if (MINIMISERS::IsPenalty(criterion)) {
      // With neither side usable, the column says that this parameter has no influence on the
      // residuals at this point.
      std::fill(column, column + m, 0.0);
    } else {
      for (int32_t i = 0; i < m; ++i) column[i] = direction * (wa[i] - fvec[i]) / h;
    }
    // Restored from x rather than by subtracting h, which could leave a rounding error in all
    // later columns.
    xc[j] = x[j];
  }
}

}  // namespace brunvel
