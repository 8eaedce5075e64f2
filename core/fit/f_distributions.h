// Quantiles of the F distribution and the beta-function routines behind them,
// shared by the F-statistics search (fit thread) and the F calculator
// (interface thread); every routine is a pure function of its arguments.
#pragma once

#include <cstdint>
#include <string>

namespace FDISTRIBUTIONS {

// Where the routines write their one-line error texts. The default writes the
// line to standard output; tests install a collector. Set it at start-up,
// before any thread calls the routines.
using MessageSink = void (*)(const std::string& line);
void FDistributionMessageSinkSet(MessageSink sink);

// F with P(F(m, n) <= F) = p for integer degrees of freedom; 0 for p = 0;
// -1 after an error (p outside [0, 1), m or n below 1); -2n/m when the
// refinement of the beta inverse diverges.
double FINV(const int32_t& m, const int32_t& n, const double& p);

// Paulson's cube-root normal approximation of the F quantile; 0 for conf <= 0.5
// or m, n < 1; +infinity when the target lies beyond what the approximation can
// reach (small denominators at high confidence).
double FINVPAULSON(const int32_t& m, const int32_t& n, const double& conf);

// The two "NonLin" target values for P parameters and N points:
// R1 = 1 + P/(N - P) * Fp(P, N - P), R2 = Fp(N - P, N - P), Fp by FINVPAULSON.
void FTARGETNONLIN(const int32_t& P, const int32_t& N, const double& conf, double& R1, double& R2);

// x with I_x(a, b) = q, by a Taylor series of the inverse about x0 (at most two
// passes); -1 when the series leaves (0, 1).
double BINV(const double& a, const double& b, const double& x0, const double& q);

// The regularised incomplete beta function I_x(p, q), for 0 < x < 1 and
// positive half-integer p, q.
double BETAI(const double& x, const double& p, const double& q);

// The beta density x^(a-1) (1-x)^(b-1) / B(a, b) for half-integer a, b.
double BETADENSITY(const double& x, const double& a, const double& b);

// ln B(a, b) for half-integer a, b (exact recursion up to 60, Stirling's series above).
double LNBETA(const double& a, const double& b);

// Hastings' rational approximation of the normal quantile (|error| < 4.5e-4).
double NORMALQUANTILE(const double& p);

// Cornish-Fisher expansion of the Student t quantile with n degrees of freedom.
double TQUANTILE(const int32_t& n, const double& p);

// Normal approximation of the F quantile (start value of FINV's refinement).
double FQUANTILEAPPROX(const int32_t& m, const int32_t& n, const double& p);

// The normal deviate Paulson's approximation assigns to F with nu1, nu2
// degrees of freedom.
double FPAULSONZ(const double& F, const double& nu1, const double& nu2);

}  // namespace FDISTRIBUTIONS
