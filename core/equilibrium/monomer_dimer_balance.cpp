// The monomer-dimer balance works on its own run only: the solve radius and
// the meniscus factors it writes are the run's entries.
#include "core/equilibrium/monomer_dimer_balance.h"

#include <cmath>
#include <vector>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/equilibrium/newton_lu_solve.h"
#include "core/equilibrium/radial_moment.h"

namespace EQUILIBRIUMRUNSIMULATE {

namespace {

constexpr int32_t kTableRows = 10000;

// BMTERM and CMTERM must already be set, as EQRUNSIM_EVALUATIONSETUP does. For one species with
// BMTERM 10, CMTERM 400 and c = 0.01, the result is 0.2 + 0.06 = 0.26.
double NonIdealTerm(int32_t n, const double* c) {
  double s1 = 0.0, s2 = 0.0;
  for (int32_t j = 1; j <= n; ++j) {
    s1 += NEWTONFUNCTION::BMTERM(j) * c[j - 1];
    s2 += NEWTONFUNCTION::CMTERM(j) * c[j - 1] * c[j - 1];
  }
  return 2.0 * s1 + 1.5 * s2;
}

}  // namespace

// No program road calls this; it is kept for tests/core/equilibrium/monomer_dimer_balance_test.cpp.
double MONOMERDIMER_MASSBALANCE(const int32_t& iRun, const int32_t& n, const double* target, const int32_t& ifirst,
                                const int32_t& ilast, double* table, double* integral, double* nonideal) {
  using NEWTONFUNCTION::ZPREFACTOR;
  // The dimer's reference has to be written first, because the meniscus term on the next line sums
  // over it. The routine needs n of at least 2.
  ZPREFACTOR(2, iRun) = KINETICS::KEQ(1) * ZPREFACTOR(1, iRun) * ZPREFACTOR(1, iRun);
  const double meniscus = NonIdealTerm(n, &ZPREFACTOR(1, iRun));
  for (int32_t j = 1; j <= n; ++j) EQUILIBRIUMRUNSIMULATE::GAMMAREF(j, iRun) = USEUPSILON == 0 ? 1.0 : meniscus;

  if (ifirst <= ilast) {
    // Columns are 10000 rows apart whatever the point count: k = 3, j = 2 is at index 10002.
    auto at = [&](int32_t k, int32_t j) -> double& { return table[static_cast<size_t>(j - 1) * kTableRows + (k - 1)]; };
    std::vector<double> start(static_cast<size_t>(n)), x(static_cast<size_t>(n));
    const NewtonResidual residual = [](double* f, const int32_t& m, const double* v) { NEWTONFUNCTION::FUNCZ(f, m, v); };
    const NewtonJacobian jacobian = [](double* J, const int32_t& m, const double* v) {
      NEWTONFUNCTION::JACOBIANZ(J, m, v);
    };
    for (int32_t k = ifirst; k <= ilast; ++k) {
      // The residual and Jacobian receive no radius, so it is set in the run's entry before each
      // solve.
      NEWTONFUNCTION::SOLVERADIUS(iRun) = RADIUSGRID(k, iRun);
      // The caller's table supplies the starting guess, which the solution then replaces, so a
      // repeated call starts from the last result.
      for (int32_t j = 1; j <= n; ++j) start[static_cast<size_t>(j - 1)] = at(k, j);
      NEWTONLU_SOLVE(n, start.data(), residual, jacobian, x.data());
      for (int32_t j = 1; j <= n; ++j) at(k, j) = x[static_cast<size_t>(j - 1)];
      nonideal[k - 1] = NonIdealTerm(n, x.data());
    }
    for (int32_t j = 1; j <= n; ++j)
      integral[j - 1] = RadialAmount(ilast - ifirst + 1, &RADIUSGRID(ifirst, iRun), &at(ifirst, j));
  }
  // Half of the monomer's excess counts as dimer, since two monomers make one: a monomer excess of
  // 4e-7 balances a dimer shortfall of 2e-7.
  return (integral[1] * ZPREFACTOR(2, iRun) - target[1]) + 0.5 * (integral[0] * ZPREFACTOR(1, iRun) - target[0]);
}

// No program road calls this; it is kept for tests/core/equilibrium/monomer_dimer_balance_test.cpp.
double EQQUADRATICROOT(const double& a1, const double& a2, const double& a3, const double& a4, const double& a5) {
  const double D = a3 * a3 - a4 * a4;
  const double A = (a1 / a2) * std::exp(a2 * D) - 1.0;
  const double B = std::exp(a2 * D / 2.0) / a2 - 1.0;
  const double C = a5 * D / 2.0;
  // This is one root of A·y² + B·y − C = 0. With A = 1, B = -3 and C = -2 the square root is 1 and
  // the result is 1; the other root, 2, is not returned. A zero A or a negative radicand is not
  // trapped.
  return -(B + std::sqrt(B * B + 4.0 * A * C)) / (2.0 * A);
}

}  // namespace EQUILIBRIUMRUNSIMULATE
