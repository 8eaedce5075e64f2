// Test problems with known solutions, in the callback forms of the
// integrators.
//
// Reversible reaction A <-> B (forward rate kf, backward kr) in degree-of-
// reaction form: xi' = kf (A0 - xi) - kr (B0 + xi), xi(0) = 0, so
// xi(t) = xi_eq (1 - exp(-(kf + kr) t)), xi_eq = (kf A0 - kr B0)/(kf + kr).
// The parameters travel in RPAR = (A0, B0, kf, kr), as the kinetics passes
// its concentrations there. As a pair, A(t) = A0 - xi(t), B(t) = B0 + xi(t).
#pragma once

#include <cmath>
#include <cstdint>

namespace brunvel::testing {

inline double ReversibleExtent(const double* rpar, double t) {
  const double A0 = rpar[0], B0 = rpar[1], kf = rpar[2], kr = rpar[3];
  return (kf * A0 - kr * B0) / (kf + kr) * (1.0 - std::exp(-(kf + kr) * t));
}

inline double ReversibleRate(const double* rpar, double xi) {
  return rpar[2] * (rpar[0] - xi) - rpar[3] * (rpar[1] + xi);
}

// FCN forms (SEULEX, DOP853).
inline void DecayFcn(const int32_t& N, const double&, const double* Y, double* F, double*, int32_t*) {
  for (int32_t i = 0; i < N; ++i) F[i] = -Y[i];
}
inline void ReversibleFcn(const int32_t&, const double&, const double* Y, double* F, double* RPAR, int32_t*) {
  F[0] = ReversibleRate(RPAR, Y[0]);
}
inline void ReversibleJac(const int32_t&, const double&, const double*, double* FJAC, const int32_t&, double* RPAR,
                          int32_t*) {
  FJAC[0] = -(RPAR[2] + RPAR[3]);
}

// DERIVS forms (ODEINT, BSSTEP).
inline void DecayDerivs(const double&, const double* y, double* dydx, double*) { dydx[0] = -y[0]; }
inline void ReversibleDerivs(const double&, const double* y, double* dydx, double* RPAR) {
  dydx[0] = ReversibleRate(RPAR, y[0]);
}
// The same reaction as the pair (A, B): A' = -(kf A - kr B), B' = kf A - kr B.
inline void ReversiblePairDerivs(const double&, const double* y, double* dydx, double* RPAR) {
  const double flow = RPAR[2] * y[0] - RPAR[3] * y[1];
  dydx[0] = -flow;
  dydx[1] = flow;
}

// Robertson's kinetics: y1' = -0.04 y1 + 1e4 y2 y3, y3' = 3e7 y2^2,
// y2' = -y1' - y3' (stiff).
inline void RobertsonFcn(const int32_t&, const double&, const double* y, double* f, double*, int32_t*) {
  f[0] = -0.04 * y[0] + 1.0e4 * y[1] * y[2];
  f[2] = 3.0e7 * y[1] * y[1];
  f[1] = -f[0] - f[2];
}
// A right-hand side that gives no number.
inline void NanFcn(const int32_t&, const double&, const double*, double* f, double*, int32_t*) { f[0] = std::nan(""); }

}  // namespace brunvel::testing
