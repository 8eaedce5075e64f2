// NEWTONLU_SOLVE on the chemistry's dense LU. A zero pivot would turn the
// step into infinities, so the iteration stops at the point it has reached.
#include "core/equilibrium/newton_lu_solve.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/chemistry/dense_lu.h"
#include "core/data/values/core_capacities.h"

namespace EQUILIBRIUMRUNSIMULATE {

namespace {

constexpr int32_t kMaxIterations = 500;
constexpr double kResidualLimit = 1e-18;
constexpr int32_t kMaxOrder = brunvel::kMaxSpecies;

}  // namespace

void NEWTONLU_SOLVE(const int32_t& n, const double* x0, const NewtonResidual& residual, const NewtonJacobian& jacobian,
                    double* x) {
  std::copy(x0, x0 + n, x);
  std::array<double, kMaxOrder> f{};
  std::array<double, kMaxOrder * kMaxOrder> J{};
  std::array<int32_t, kMaxOrder> pivots{};
  for (int32_t iteration = 1; iteration <= kMaxIterations; ++iteration) {
    residual(f.data(), n, x);
    if (std::all_of(f.begin(), f.begin() + n, [](double v) { return std::fabs(v) < kResidualLimit; })) return;
    jacobian(J.data(), n, x);
    double determinant = 0.0;
    EQUILIBRIUMSOLVERS::LUDECOMPOSE(n, J.data(), pivots.data(), determinant);
    if (determinant == 0.0) return;
    for (int32_t i = 0; i < n; ++i) f[static_cast<size_t>(i)] = -f[static_cast<size_t>(i)];
    EQUILIBRIUMSOLVERS::LUBACKSUBST(n, J.data(), pivots.data(), f.data());
    for (int32_t i = 0; i < n; ++i) x[i] += f[static_cast<size_t>(i)];
  }
}

}  // namespace EQUILIBRIUMRUNSIMULATE
