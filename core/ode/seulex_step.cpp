// One row of the SEULEX extrapolation table.
//
// Row JJ takes NJ(JJ) linearly implicit Euler substeps of HJ = H/NJ(JJ):
// (M/HJ - J) del_m = f(y_m), y_{m+1} = y_m + del_m, and extrapolates with the
// earlier rows, T(L-1) = T(L) + (T(L) - T(L-1)) / (NJ(JJ)/NJ(L-1) - 1), an
// error expansion in the first power of the substep. The error estimate is
// the rms of (T(1) - T(2))/SCAL; the proposed step size is
// |H| / min(FAC2/FACMIN, max(FACMIN, (ERR/SAFE1)^(1/JJ)/SAFE2)),
// FACMIN = FAC1^(1/JJ), bounded by HMAXN. A rejection halves H.
#include <algorithm>
#include <cmath>

#include "core/data/numerics/arrays.h"
#include "core/linalg/dc_decsol.h"
#include "core/ode/seulex_run.h"

namespace ODE_INTEGRATORS {

using brunvel::ArrayView;

// Computes one row of the table in the working vectors of r, which it shares with its caller. Rows
// must be run in rising JJ, because T keeps one entry per earlier row and the extrapolation
// overwrites these in place. DEL carries the right-hand side into each solve and the increment out
// of it, while YH gathers the increments. A failed decomposition, a growing correction or a bad
// error estimate halves the caller's H, sets REJECT and ATOV and returns at once, leaving HH(JJ)
// and W(JJ) as they were.
void SEUL(int32_t JJ, SeulexRun& r, const double& X, const double* y, double& H, double HMAXN, SeulexStepState& s) {
  const int32_t N = r.N;
  ArrayView<const double, 1> Y(y, N);
  ArrayView<double, 1> DY(r.DY, N), YH(r.YHH, N), DYH(r.DYH, N), DEL(r.DEL, N), WH(r.WH, N), SCAL(r.SCAL, N);
  ArrayView<double, 1> HH(r.HH, r.KM), W(r.W, r.KM), A(r.A, r.KM);
  ArrayView<int32_t, 1> NJ(r.NJ, r.KM), ICOMP(r.ICOMP, r.NRD);
  ArrayView<double, 2> T(r.T, r.KM, N), FSAFE(r.FSAFE, r.KM2, r.NRD);
  ArrayView<const double, 2> FMAS(r.FMAS, r.LDMAS, r.NM1);
  auto reject = [&]() {
    s.REJECT = true;
    s.ATOV = true;
    H = H * 0.5;
  };
  const double HJ = H / static_cast<double>(NJ(JJ));
  const double HJI = 1.0 / HJ;
  auto solve = [&](double* v) {
    DC_DECSOL::SLVSEU(N, r.FJAC, r.LDJAC, r.MLJAC, r.MUJAC, r.FMAS, r.LDMAS, r.MLMAS, r.MUMAS, r.M1, r.M2, r.NM1, HJI,
                      r.E, r.LDE, r.IP, r.IPHES, v, r.IJOB);
  };
  int32_t IER = 0;
  DC_DECSOL::DECOMR(N, r.FJAC, r.LDJAC, r.FMAS, r.LDMAS, r.MLMAS, r.MUMAS, r.M1, r.M2, r.NM1, HJI, r.E, r.LDE, r.IP,
                    IER, r.IJOB, s.CALHES, r.IPHES);
  if (IER != 0) {
    reject();
    return;
  }
  ++r.NDEC;
  // An autonomous problem takes DY as the caller left it; otherwise f is evaluated at the
  // substep's end and overwrites DY.
  if (!r.AUTNMS) {
    r.FCN(N, X + HJ, y, r.DY, r.RPAR, r.IPAR);
    ++r.NFCN;
  }
  for (int32_t i = 1; i <= N; ++i) {
    YH(i) = Y(i);
    DEL(i) = DY(i);
  }
  solve(r.DEL);
  ++r.NSOL;
  const int32_t m = NJ(JJ);
  auto storeIncrement = [&]() {
    ++s.IPT;
    for (int32_t k = 1; k <= r.NRD; ++k) FSAFE(s.IPT, k) = DEL(ICOMP(k));
  };
  // Each row keeps its last JJ increments: with JJ = 3 and m = 4 those of MM = 1 to 3, with JJ = m
  // = 2 this first one and MM = 1.
  if (r.DENSE && m == JJ) storeIncrement();
  auto scaledNorm = [&]() {
    double sum = 0.0;
    for (int32_t i = 1; i <= N; ++i) sum += (DEL(i) / SCAL(i)) * (DEL(i) / SCAL(i));
    return std::sqrt(sum);
  };
  for (int32_t MM = 1; MM <= m - 1; ++MM) {
    for (int32_t i = 1; i <= N; ++i) YH(i) += DEL(i);
    const double x = r.AUTNMS ? X + HJ * MM : X + HJ * (MM + 1);
    r.FCN(N, x, r.YHH, r.DYH, r.RPAR, r.IPAR);
    ++r.NFCN;
    // The first two rows test stability by solving again for the first substep's residual f -
    // M*DEL/HJ and comparing the sizes of the two corrections.
    if (MM == 1 && JJ <= 2) {
      const double DEL1 = scaledNorm();
      if (r.IMPLCT) {
        // WH holds a copy because the product overwrites DEL while later rows of the sum still
        // need the old values.
        for (int32_t i = 1; i <= r.NM1; ++i) WH(i) = DEL(r.M1 + i);
        const bool fullMass = r.MLMAS == r.NM1;
        for (int32_t i = 1; i <= r.NM1; ++i) {
          double sum = 0.0;
          const int32_t first = fullMass ? 1 : std::max(1, i - r.MLMAS);
          const int32_t last = fullMass ? r.NM1 : std::min(r.NM1, i + r.MUMAS);
          for (int32_t j = first; j <= last; ++j)
            sum += (fullMass ? FMAS(i, j) : FMAS(i - j + DC_DECSOL::MBDIAG, j)) * WH(j);
          DEL(r.M1 + i) = sum;
        }
      }
      if (r.AUTNMS) {
        for (int32_t i = 1; i <= N; ++i) DEL(i) = DYH(i) - DEL(i) * HJI;
      } else {
        // DYH was evaluated one substep later, at X + 2*HJ, so the residual needs its own
        // evaluation at X + HJ.
        r.FCN(N, X + HJ, r.YHH, r.WH, r.RPAR, r.IPAR);
        ++r.NFCN;
        for (int32_t i = 1; i <= N; ++i) DEL(i) = WH(i) - DEL(i) * HJI;
      }
      solve(r.DEL);
      ++r.NSOL;
      const double DEL2 = scaledNorm();
      // The floor of 1 keeps a tiny DEL1 from inflating the ratio: 0.5 after 0.1 gives 0.5, not 5.
      s.THETA = DEL2 / std::max(1.0, DEL1);
      if (s.THETA > 1.0) {
        reject();
        return;
      }
    }
    solve(r.DYH);
    ++r.NSOL;
    // This also replaces the residual correction that the stability test left in DEL.
    for (int32_t i = 1; i <= N; ++i) DEL(i) = DYH(i);
    if (r.DENSE && MM >= m - JJ) storeIncrement();
  }
  for (int32_t i = 1; i <= N; ++i) T(JJ, i) = YH(i) + DEL(i);
  if (JJ == 1) return;

  // With NJ = 1 and 2, FAC is 1 and T(1) becomes 2*T(2) - T(1). Equal neighbouring counts would
  // divide by zero.
  for (int32_t L = JJ; L >= 2; --L) {
    s.FAC = static_cast<double>(NJ(JJ)) / static_cast<double>(NJ(L - 1)) - 1.0;
    for (int32_t i = 1; i <= N; ++i) T(L - 1, i) = T(L, i) + (T(L, i) - T(L - 1, i)) / s.FAC;
  }
  double S = 0.0;
  for (int32_t i = 1; i <= N; ++i) {
    double q = std::fabs(T(1, i) - T(2, i)) / SCAL(i);
    // One capped quotient alone brings S to 1e30 and so rejects the step.
    if (!(q < 1.0e15)) q = 1.0e15;  // also a quotient that is not a number
    S += q * q;
  }
  if (S >= 1.0e30) {
    s.ERR = S;
    reject();
    return;
  }
  s.ERR = std::sqrt(S / static_cast<double>(N));
  if (JJ > 2 && s.ERR >= s.ERROLD) {
    reject();
    return;
  }
  // Row 2 sets the first limit: ERR = 0.5 lets row 3 reach just under 2, ERR = 0.1 just under 1.
  s.ERROLD = std::max(4.0 * s.ERR, 1.0);
  const double EXPO = 1.0 / JJ;
  const double FACMIN = std::pow(r.FAC1, EXPO);
  s.FAC = std::min(r.FAC2 / FACMIN, std::max(FACMIN, std::pow(s.ERR / r.SAFE1, EXPO) / r.SAFE2));
  s.FAC = 1.0 / s.FAC;
  HH(JJ) = std::min(std::fabs(H) * s.FAC, HMAXN);
  W(JJ) = A(JJ) / HH(JJ);
}

}  // namespace ODE_INTEGRATORS
