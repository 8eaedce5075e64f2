// The SEULEX core integrator: step-number sequence and cost model, first
// order and step size, Jacobian reuse, the extrapolation table row by row
// with acceptance, rejection and order selection from the work per unit
// step W(k) = A(k)/HH(k), and the dense-output coefficients.
//
// Every step, first, last or basic, counts against NMAX, and a step size
// that no longer advances X ends the call, so that a right-hand side giving
// values that are not numbers cannot keep the integration halving its step.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/numerics/arrays.h"
#include "core/data/text/fortran_format.h"
#include "core/ode/ode_messages.h"
#include "core/ode/seulex_run.h"

namespace ODE_INTEGRATORS {
namespace {

using brunvel::ArrayView;

// A real in the layout of the error message: exponent form, 7 decimals,
// 14 characters, exponent letter D.
std::string DoubleField(double value) {
  std::string field = brunvel::FortranWrite("(E14.7)", value);
  const size_t e = field.find('E');
  if (e != std::string::npos) field[e] = 'D';
  return field;
}

void ErrorExit(int32_t location, int32_t data1, int32_t nStep, double x, double h, int32_t& IDID) {
  brunvel::SeulexMessageBuffer() = "SEULEX error at location " + std::to_string(location) +
                                   " data1=" + std::to_string(data1) + " nStep=" + std::to_string(nStep) +
                                   "  x=" + DoubleField(x) + "   h=" + DoubleField(h);
  IDID = -1;
}

// dF/dy by difference quotients, full or band (columns perturbed in groups
// that share no row of the band). These evaluations are not counted.
void DifferenceJacobian(SeulexRun& r, double X, double* y) {
  const int32_t N = r.N;
  ArrayView<double, 1> Y(y, N), YH(r.YH, N), DY(r.DY, N), YHH(r.YHH, N), DEL(r.DEL, N);
  ArrayView<double, 2> FJAC(r.FJAC, r.LDJAC, N);
  if (!r.AUTNMS) r.FCN(N, X, y, r.DY, r.RPAR, r.IPAR);
  auto increment = [&](int32_t j) { return std::sqrt(r.UROUND * std::max(1.0e-5, std::fabs(Y(j)))); };
  if (!r.BANDED) {
    for (int32_t i = 1; i <= N; ++i) {
      const double saved = Y(i);
      const double DELT = increment(i);
      Y(i) = saved + DELT;
      r.FCN(N, X, y, r.YH, r.RPAR, r.IPAR);
      for (int32_t l = r.M1 + 1; l <= N; ++l) FJAC(l - r.M1, i) = (YH(l) - DY(l)) / DELT;
      Y(i) = saved;
    }
    return;
  }
  const int32_t MD = std::min(r.MLJAC + r.MUJAC + 1, N);
  for (int32_t MM = 1; MM <= r.M1 / r.M2 + 1; ++MM) {
    for (int32_t k = 1; k <= MD; ++k) {
      for (int32_t j = k + (MM - 1) * r.M2; j <= MM * r.M2; j += MD) {
        YHH(j) = Y(j);
        DEL(j) = increment(j);
        Y(j) = Y(j) + DEL(j);
      }
      r.FCN(N, X, y, r.YH, r.RPAR, r.IPAR);
      int32_t j1 = k;
      int32_t LBEG = std::max(1, j1 - r.MUJAC) + r.M1;
      for (int32_t j = k + (MM - 1) * r.M2; j <= MM * r.M2; j += MD, j1 += MD) {
        Y(j) = YHH(j);
        const int32_t LEND = std::min(r.M2, j1 + r.MLJAC) + r.M1;
        for (int32_t l = LBEG; l <= LEND; ++l) FJAC(l - r.M1 - j1 + r.MUJAC + 1, j) = (YH(l) - DY(l)) / DEL(j);
        LBEG = LEND + 1;
      }
    }
  }
}

// Coefficients of the interpolation polynomial of an accepted step from the
// Euler increments that SEUL stored (differences of increasing order,
// extrapolated like the solution), into DENS blocks 0..KRIGHT.
void DenseOutput(SeulexRun& r, const double* y, int32_t KC, int32_t KRIGHT) {
  const int32_t NRD = r.NRD, LAMBDA = r.LAMBDA;
  ArrayView<double, 1> DENS(r.DENS, (r.KM + 2) * NRD), FACUL(r.FACUL, r.KM);
  ArrayView<int32_t, 1> NJ(r.NJ, r.KM), ICOMP(r.ICOMP, NRD);
  ArrayView<double, 2> FSAFE(r.FSAFE, r.KM2, NRD);
  for (int32_t i = 1; i <= NRD; ++i) DENS(NRD + i) = y[ICOMP(i) - 1];
  for (int32_t KLR = 1; KLR <= KRIGHT - 1; ++KLR) {
    if (KLR >= 2) {
      for (int32_t KK = KLR; KK <= KC; ++KK) {
        const int32_t LBEG = ((KK + 1) * KK) / 2;
        const int32_t LEND = LBEG - KK + 2;
        for (int32_t L = LBEG; L >= LEND; --L)
          for (int32_t i = 1; i <= NRD; ++i) FSAFE(L, i) -= FSAFE(L - 1, i);
      }
    }
    for (int32_t KK = KLR + LAMBDA; KK <= KC; ++KK) {
      double FACNJ = 1.0;
      for (int32_t p = 0; p < KLR; ++p) FACNJ *= NJ(KK);
      FACNJ /= FACUL(KLR + 1);
      const int32_t P = ((KK + 1) * KK) / 2;
      for (int32_t i = 1; i <= NRD; ++i) DENS((KK - LAMBDA + 1) * NRD + i) = FSAFE(P, i) * FACNJ;
    }
    for (int32_t J = KLR + LAMBDA + 1; J <= KC; ++J) {
      for (int32_t L = J; L >= KLR + LAMBDA + 1; --L) {
        const double FACTOR = static_cast<double>(NJ(J)) / static_cast<double>(NJ(L - 1)) - 1.0;
        for (int32_t i = 1; i <= NRD; ++i) {
          const int32_t rr = (L - LAMBDA + 1) * NRD + i;
          DENS(rr - NRD) = DENS(rr) + (DENS(rr) - DENS(rr - NRD)) / FACTOR;
        }
      }
    }
  }
  for (int32_t i = 1; i <= NRD; ++i)
    for (int32_t J = 1; J <= KRIGHT; ++J) DENS(J * NRD + i) -= DENS((J - 1) * NRD + i);
}

}  // namespace

void SEUCOR(SeulexRun& r, double& X, double* y, const double& XEND, double& H, int32_t& IDID) {
  const int32_t N = r.N, KM = r.KM;
  ArrayView<double, 1> Y(y, N), YH(r.YH, N), SCAL(r.SCAL, N), HH(r.HH, KM), W(r.W, KM), A(r.A, KM), FACUL(r.FACUL, KM);
  ArrayView<int32_t, 1> NJ(r.NJ, KM), ICOMP(r.ICOMP, r.NRD);
  ArrayView<double, 2> T(r.T, KM, N);

  if (r.IOUT == 2) {
    FACUL(1) = 1.0;
    for (int32_t j = 1; j <= KM - 1; ++j) FACUL(j + 1) = j * FACUL(j);
  }
  if (r.IMPLCT) r.MAS(r.NM1, r.FMAS, r.LDMAS, r.RPAR, r.IPAR);
  const int32_t LRDE = (KM + 2) * r.NRD;
  if (r.M1 > 0) r.IJOB += 10;
  for (int32_t j = 1; j <= KM; ++j) {
    switch (r.NSEQU) {
      case 1:
        NJ(j) = j <= 3 ? j : 2 * NJ(j - 2);
        break;
      case 2:
        NJ(j) = j <= 2 ? j + 1 : 2 * NJ(j - 2);
        break;
      case 3:
        NJ(j) = j;
        break;
      default:
        NJ(j) = j + 1;
        break;
    }
  }
  A(1) = r.WKJAC + NJ(1) * r.WKROW + r.WKDEC;
  for (int32_t j = 2; j <= KM; ++j) A(j) = A(j - 1) + (NJ(j) - 1) * r.WKROW + r.WKDEC;
  const double POSNEG = std::copysign(1.0, XEND - X);
  int32_t K = std::max(2, std::min(KM - 2, static_cast<int32_t>(1.5 - 0.6 * std::log10(r.RTOL[0] + r.ATOL[0]))));
  const double HMAXN = std::min(std::fabs(r.HMAX), std::fabs(XEND - X));
  H = POSNEG * std::min(std::max(std::fabs(H), 1.0e-6), HMAXN);
  SeulexStepState s;
  s.THETA = 2.0 * std::fabs(r.THET);
  double XOLD = X;
  int32_t IRTRN = 1;
  auto output = [&](int32_t NR) {
    for (int32_t i = 1; i <= N; ++i) YH(i) = Y(i);
    double xoldCopy = XOLD, xCopy = X;
    int32_t nCopy = N;
    IRTRN = 1;
    r.SOLOUT(NR, xoldCopy, xCopy, r.YH, r.DENS, LRDE, r.ICOMP, r.NRD, nCopy, r.RPAR, r.IPAR, IRTRN);
  };
  if (r.IOUT != 0) {
    output(1);
    if (IRTRN < 0) {
      ErrorExit(1, IRTRN, r.NSTEP, X, H, IDID);
      return;
    }
  }
  s.ERR = 0.0;
  W(1) = 1.0e30;
  auto setScale = [&]() {
    for (int32_t i = 1; i <= N; ++i)
      SCAL(i) = r.ITOL == 0 ? r.ATOL[0] + r.RTOL[0] * std::fabs(Y(i)) : r.ATOL[i - 1] + r.RTOL[i - 1] * std::fabs(Y(i));
  };
  setScale();
  bool LAST = false, CALJAC = false;
  int32_t KC = 0, KOPT = 0;

  enum class Stage { Head, FirstOrLast, Basic, RowK, RowK1, Accept, Reject };
  Stage stage = Stage::Head;
  for (;;) {
    switch (stage) {
      case Stage::Head: {
        if (s.REJECT) s.THETA = 2.0 * std::fabs(r.THET);
        s.ATOV = false;
        if (0.1 * std::fabs(XEND - X) <= std::fabs(X) * r.UROUND) {
          IDID = 1;
          return;
        }
        H = POSNEG * std::min({std::fabs(H), std::fabs(XEND - X), HMAXN});
        if (POSNEG * (X + 1.01 * H - XEND) > 0.0) {
          H = XEND - X;
          LAST = true;
        }
        if (!(0.1 * std::fabs(H) > std::fabs(X) * r.UROUND) || X + H == X) {
          ErrorExit(4, 0, r.NSTEP, X, H, IDID);
          return;
        }
        if (r.AUTNMS) {
          r.FCN(N, X, y, r.DY, r.RPAR, r.IPAR);
          ++r.NFCN;
        }
        if (s.THETA > r.THET && !CALJAC) {
          if (r.IJAC != 0)
            r.JAC(N, X, y, r.FJAC, r.LDJAC, r.RPAR, r.IPAR);
          else
            DifferenceJacobian(r, X, y);
          ++r.NJAC;
          CALJAC = true;
          s.CALHES = 1;
        }
        stage = (r.NSTEP == 0 || LAST) ? Stage::FirstOrLast : Stage::Basic;
        break;
      }
      case Stage::FirstOrLast: {
        ++r.NSTEP;
        s.IPT = 0;
        if (r.NSTEP > 1 && r.NSTEP >= r.NMAX) {
          ErrorExit(2, r.NMAX, r.NSTEP, X, H, IDID);
          return;
        }
        stage = Stage::RowK1;
        for (int32_t J = 1; J <= K; ++J) {
          KC = J;
          SEUL(J, r, X, y, H, HMAXN, s);
          if (s.ATOV) {
            stage = Stage::Head;
            break;
          }
          if (J > 1 && s.ERR <= 1.0) {
            stage = Stage::Accept;
            break;
          }
        }
        break;
      }
      case Stage::Basic: {
        ++r.NSTEP;
        s.IPT = 0;
        if (r.NSTEP >= r.NMAX) {
          ErrorExit(2, r.NMAX, r.NSTEP, X, H, IDID);
          return;
        }
        KC = K - 1;
        bool interrupted = false;
        for (int32_t J = 1; J <= KC; ++J) {
          SEUL(J, r, X, y, H, HMAXN, s);
          if (s.ATOV) {
            interrupted = true;
            break;
          }
        }
        if (interrupted)
          stage = Stage::Head;
        else if (K == 2 || s.REJECT)
          stage = Stage::RowK;
        else if (s.ERR <= 1.0)
          stage = Stage::Accept;
        else if (s.ERR > 4.0 * NJ(K + 1) * NJ(K))
          stage = Stage::Reject;
        else
          stage = Stage::RowK;
        break;
      }
      case Stage::RowK: {
        SEUL(K, r, X, y, H, HMAXN, s);
        if (s.ATOV) {
          stage = Stage::Head;
          break;
        }
        KC = K;
        stage = s.ERR <= 1.0 ? Stage::Accept : Stage::RowK1;
        break;
      }
      case Stage::RowK1: {
        if (s.ERR > 2.0 * NJ(K + 1)) {
          stage = Stage::Reject;
          break;
        }
        KC = K + 1;
        SEUL(KC, r, X, y, H, HMAXN, s);
        if (s.ATOV)
          stage = Stage::Head;
        else
          stage = s.ERR > 1.0 ? Stage::Reject : Stage::Accept;
        break;
      }
      case Stage::Reject: {
        K = std::min({K, KC, KM - 1});
        if (K > 2 && W(K - 1) < r.FAC3 * W(K)) K = K - 1;
        ++r.NREJCT;
        H = POSNEG * HH(K);
        s.REJECT = true;
        LAST = false;
        stage = CALJAC ? Stage::Basic : Stage::Head;
        break;
      }
      case Stage::Accept: {
        XOLD = X;
        X = X + H;
        const int32_t KRIGHT = KC;
        if (r.DENSE)
          for (int32_t i = 1; i <= r.NRD; ++i) r.DENS[i - 1] = Y(ICOMP(i));
        for (int32_t i = 1; i <= N; ++i) Y(i) = T(1, i);
        setScale();
        ++r.NACCPT;
        CALJAC = false;
        if (r.DENSE) DenseOutput(r, y, KC, KRIGHT);
        if (r.IOUT != 0) {
          output(r.NACCPT + 1);
          if (IRTRN < 0) {
            ErrorExit(3, IRTRN, r.NSTEP, X, H, IDID);
            return;
          }
        }
        if (KC == 2) {
          KOPT = std::min(3, KM - 1);
          if (s.REJECT) KOPT = 2;
        } else if (KC <= K) {
          KOPT = KC;
          if (W(KC - 1) < r.FAC3 * W(KC)) KOPT = KC - 1;
          if (W(KC) < r.FAC4 * W(KC - 1)) KOPT = std::min(KC + 1, KM - 1);
        } else {
          KOPT = KC - 1;
          if (KC > 3 && W(KC - 2) < r.FAC3 * W(KC - 1)) KOPT = KC - 2;
          if (W(KC) < r.FAC4 * W(KOPT)) KOPT = std::min(KC, KM - 1);
        }
        if (s.REJECT) {
          K = std::min(KOPT, KC);
          H = POSNEG * std::min(std::fabs(H), std::fabs(HH(K)));
          s.REJECT = false;
        } else {
          if (KOPT <= KC) {
            H = HH(KOPT);
          } else if (KC < K && W(KC) < r.FAC4 * W(KC - 1)) {
            H = HH(KC) * A(KOPT + 1) / A(KC);
          } else {
            H = HH(KC) * A(KOPT) / A(KC);
          }
          K = KOPT;
          H = POSNEG * std::fabs(H);
        }
        stage = Stage::Head;
        break;
      }
    }
  }
}

}  // namespace ODE_INTEGRATORS
