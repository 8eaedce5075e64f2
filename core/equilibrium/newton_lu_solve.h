// NEWTONLU_SOLVE: Newton's method for a small system with a dense LU solve of
// each step, for callers that have the residuals and their Jacobian.
#pragma once

#include <cstdint>
#include <functional>

namespace EQUILIBRIUMRUNSIMULATE {

// residual(f, n, x): f(1..n) at x; jacobian(J, n, x): J(i, j) = ∂f_i/∂x_j,
// column by column with leading dimension n.
using NewtonResidual = std::function<void(double* f, const int32_t& n, const double* x)>;
using NewtonJacobian = std::function<void(double* J, const int32_t& n, const double* x)>;

// From x0, at most 500 steps x += δ with J·δ = −f, until every |f_i| < 1e-18;
// the last iterate is left in x. A singular Jacobian ends the iteration there.
// n is 1..96.
void NEWTONLU_SOLVE(const int32_t& n, const double* x0, const NewtonResidual& residual, const NewtonJacobian& jacobian,
                    double* x);

}  // namespace EQUILIBRIUMRUNSIMULATE
