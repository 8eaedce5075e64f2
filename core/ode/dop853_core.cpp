// The DOP853 core: Dormand-Prince 8(5,3) steps with the combined error
// estimate err = |h| e5 / sqrt(N (e5 + 0.01 e3)), e5 and e3 the sums of
// squares of the scaled order-5 and order-3 error vectors; step-size control
// h_new = h / clamp(err^(1/8 - 0.2 beta) / errold^beta / SAFE, 1/FAC2,
// 1/FAC1); a stiffness test |h| |k13 - k12| / |y_new - y12| > 6.1 on 15
// accepted steps; and the coefficients of the order-7 dense output.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/data/text/fortran_format.h"
#include "core/ode/dop853.h"
#include "core/ode/dop853_coefficients.h"
#include "core/ode/dop853_run.h"
#include "core/ode/ode_messages.h"

namespace ODE_INTEGRATORS {
namespace {

using namespace dop853;
using Terms = std::initializer_list<std::pair<double, const double*>>;

// Y1 = Y + H * sum(coefficient * stage).
void StageArgument(int32_t N, double* Y1, const double* Y, double H, Terms terms) {
  for (int32_t i = 0; i < N; ++i) {
    double sum = 0.0;
    for (const auto& [coefficient, stage] : terms) sum += coefficient * stage[i];
    // Y is only read, so a rejected step can start again from the same values with a smaller H.
    Y1[i] = Y[i] + H * sum;
  }
}

// Unlike StageArgument, this works on one component and leaves out H; it serves the solution
// increment, the order-5 error and the first part of the dense output.
double WeightedSum(int32_t i, Terms terms) {
  double sum = 0.0;
  for (const auto& [coefficient, stage] : terms) sum += coefficient * stage[i];
  return sum;
}

void ExitLine(const Dop853Run& r, double X) {
  if (r.IPRINT > 0) brunvel::WriteStreamLine(r.IPRINT, brunvel::FortranWrite("(A,E18.4)", " EXIT OF DOP853 AT x=", X));
}

}  // namespace

Condo8& CONDO8() {
  // One record per thread keeps parallel integrations apart, but a second integration started on
  // the same thread, for instance from within FCN, would overwrite it.
  thread_local Condo8 record;
  return record;
}

// Sizes the first step with one explicit Euler trial: a rough H from the sizes of Y and F0, one
// FCN call at X + H, then a refined H from the change of slope. F0 must already hold the
// derivatives at X; F1 and Y1 are scratch and are overwritten.
double HINIT(const int32_t& N, brunvel::FcnRoutine FCN, const double& X, const double* Y, const double&,
             const double& POSNEG, const double* F0, double* F1, double* Y1, const int32_t& IORD, const double& HMAX,
             const double* ATOL, const double* RTOL, const int32_t& ITOL, double* RPAR, int32_t* IPAR) {
  auto scale = [&](int32_t i) {
    // With ITOL 0 only the first elements of ATOL and RTOL are read; otherwise both need N
    // entries.
    return ITOL == 0 ? ATOL[0] + RTOL[0] * std::fabs(Y[i]) : ATOL[i] + RTOL[i] * std::fabs(Y[i]);
  };
  double DNF = 0.0, DNY = 0.0;
  for (int32_t i = 0; i < N; ++i) {
    const double SK = scale(i);
    DNF += (F0[i] / SK) * (F0[i] / SK);
    DNY += (Y[i] / SK) * (Y[i] / SK);
  }
  // Chooses H so that the Euler increment is about 1% of the scaled solution: DNY = 4 and DNF = 1
  // give 2 * 0.01 = 0.02. When either norm is nearly zero the ratio says nothing, and 1.0e-6 is
  // used.
  double H = (DNF <= 1.0e-10 || DNY <= 1.0e-10) ? 1.0e-6 : std::sqrt(DNY / DNF) * 0.01;
  H = std::min(H, HMAX);
  H = std::copysign(H, POSNEG);
  for (int32_t i = 0; i < N; ++i) Y1[i] = Y[i] + H * F0[i];
  FCN(N, X + H, Y1, F1, RPAR, IPAR);
  double DER2 = 0.0;
  for (int32_t i = 0; i < N; ++i) {
    const double q = (F1[i] - F0[i]) / scale(i);
    DER2 += q * q;
  }
  // The change of slope over H estimates the second derivative. H is signed, so DER2 is negative
  // when integrating backwards, and fabs is taken below.
  DER2 = std::sqrt(DER2) / H;
  const double DER12 = std::max(std::fabs(DER2), std::sqrt(DNF));
  // Solves H1^IORD * DER12 = 0.01; for order 8 and DER12 = 1 this gives about 0.56. A vanishing
  // derivative would make the quotient blow up, hence the separate branch.
  const double H1 = DER12 <= 1.0e-15 ? std::max(1.0e-6, std::fabs(H) * 1.0e-3) : std::pow(0.01 / DER12, 1.0 / IORD);
  H = std::min({100.0 * std::fabs(H), H1, HMAX});
  return std::copysign(H, POSNEG);
}

void DP86CO(Dop853Run& r, double& X, double* Y, const double& XEND, double& H, int32_t& IDID) {
  const int32_t N = r.N, NRD = r.NRD;
  double *K1 = r.K[1], *K2 = r.K[2], *K3 = r.K[3], *K4 = r.K[4], *K5 = r.K[5], *K6 = r.K[6], *K7 = r.K[7], *K8 = r.K[8],
         *K9 = r.K[9], *K10 = r.K[10], *Y1 = r.Y1, *CONT = r.CONT;
  Condo8& record = CONDO8();
  double FACOLD = 1.0e-4;
  const double EXPO1 = 1.0 / 8.0 - r.BETA * 0.2;
  // FAC divides H further down, so the bounds are reciprocals: FAC1 limits how far a step may
  // shrink and FAC2 how far it may grow.
  const double FACC1 = 1.0 / r.FAC1;
  const double FACC2 = 1.0 / r.FAC2;
  const double POSNEG = XEND - X < 0.0 ? -1.0 : 1.0;
  const double ATOLI = r.ATOL[0], RTOLI = r.RTOL[0];
  bool LAST = false, REJECT = false;
  double HLAMB = 0.0;
  int32_t IASTI = 0, NONSTI = 0, IRTRN = 0;
  auto fcn = [&](double x, const double* y, double* f) { r.FCN(N, x, y, f, r.RPAR, r.IPAR); };

  // K1 must hold the derivatives at X, Y whenever a step begins; HINIT needs it too, as F0. K2 and
  // K3 are still free here and serve as its scratch vectors.
  fcn(X, Y, K1);
  r.HMAX = std::fabs(r.HMAX);
  if (H == 0.0) H = HINIT(N, r.FCN, X, Y, XEND, POSNEG, K1, K2, K3, 8, r.HMAX, r.ATOL, r.RTOL, r.ITOL, r.RPAR, r.IPAR);
  r.NFCN += 2;
  record.XOLD = X;
  auto output = [&]() {
    // SOLOUT gets copies of XOLD and X, so it cannot move the integration point. The number passed
    // is 1 for the initial point and 2 after the first accepted step.
    double xold = record.XOLD, x = X;
    r.SOLOUT(r.NACCPT + 1, xold, x, Y, N, CONT, r.ICOMP, NRD, r.RPAR, r.IPAR, IRTRN);
  };
  if (r.iOut >= 1) {
    // IRTRN is preset to 1 so that a SOLOUT that leaves it untouched lets the integration go on.
    IRTRN = 1;
    record.HOUT = 1.0;
    output();
    if (IRTRN < 0) {
      ExitLine(r, X);
      IDID = 2;
      return;
    }
  }

  for (;;) {
    // NSTEP counts attempted steps, so rejected ones use up the allowance as well.
    if (r.NSTEP > r.nMax) {
      ExitLine(r, X);
      if (r.IPRINT > 0)
        brunvel::WriteStreamLine(r.IPRINT,
                                 " More than nMax =" + brunvel::FortranWrite("*", r.nMax) + " steps are needed");
      IDID = -2;
      return;
    }
    // A step that is too small, or not a finite number, cannot advance X.
    if (!(0.1 * std::fabs(H) > std::fabs(X) * r.uRound) || !std::isfinite(H)) {
      ExitLine(r, X);
      if (r.IPRINT > 0) brunvel::WriteStreamLine(r.IPRINT, " Step size too small, h=" + brunvel::FortranWrite("*", H));
      IDID = -3;
      return;
    }
    // A step that would end within 1% of its length of XEND, or beyond it, is fitted to end there.
    // With H = 1 and 1.005 left, one step of 1.005 replaces a step of 1 and a sliver of 0.005.
    if ((X + 1.01 * H - XEND) * POSNEG > 0.0) {
      H = XEND - X;
      LAST = true;
    }
    ++r.NSTEP;
    // K1 is normally carried over from the last accepted step. A return value of 2 or more from
    // SOLOUT asks for it anew, as is needed when SOLOUT has changed Y.
    if (IRTRN >= 2) fcn(X, Y, K1);

    StageArgument(N, Y1, Y, H, {{a21, K1}});
    fcn(X + c2 * H, Y1, K2);
    StageArgument(N, Y1, Y, H, {{a31, K1}, {a32, K2}});
    fcn(X + c3 * H, Y1, K3);
    StageArgument(N, Y1, Y, H, {{a41, K1}, {a43, K3}});
    fcn(X + c4 * H, Y1, K4);
    StageArgument(N, Y1, Y, H, {{a51, K1}, {a53, K3}, {a54, K4}});
    fcn(X + c5 * H, Y1, K5);
    StageArgument(N, Y1, Y, H, {{a61, K1}, {a64, K4}, {a65, K5}});
    fcn(X + c6 * H, Y1, K6);
    StageArgument(N, Y1, Y, H, {{a71, K1}, {a74, K4}, {a75, K5}, {a76, K6}});
    fcn(X + c7 * H, Y1, K7);
    StageArgument(N, Y1, Y, H, {{a81, K1}, {a84, K4}, {a85, K5}, {a86, K6}, {a87, K7}});
    fcn(X + c8 * H, Y1, K8);
    StageArgument(N, Y1, Y, H, {{a91, K1}, {a94, K4}, {a95, K5}, {a96, K6}, {a97, K7}, {a98, K8}});
    fcn(X + c9 * H, Y1, K9);
    StageArgument(N, Y1, Y, H, {{a101, K1}, {a104, K4}, {a105, K5}, {a106, K6}, {a107, K7}, {a108, K8}, {a109, K9}});
    fcn(X + c10 * H, Y1, K10);
    StageArgument(N, Y1, Y, H,
                  {{a111, K1}, {a114, K4}, {a115, K5}, {a116, K6}, {a117, K7}, {a118, K8}, {a119, K9}, {a1110, K10}});
    // Stages 11 and 12 are stored in K2 and K3, whose first contents no later formula uses. From
    // here on K2 and K3 mean those stages.
    fcn(X + c11 * H, Y1, K2);
    const double XPH = X + H;
    StageArgument(N, Y1, Y, H,
                  {{a121, K1},
                   {a124, K4},
                   {a125, K5},
                   {a126, K6},
                   {a127, K7},
                   {a128, K8},
                   {a129, K9},
                   {a1210, K10},
                   {a1211, K2}});
    fcn(XPH, Y1, K3);
    r.NFCN += 11;
    for (int32_t i = 0; i < N; ++i) {
      // K4 is reused for the weighted slope and K5 for the new solution. Y and K1 stay intact
      // until the step is accepted.
      K4[i] = WeightedSum(i, {{b1, K1}, {b6, K6}, {b7, K7}, {b8, K8}, {b9, K9}, {b10, K10}, {b11, K2}, {b12, K3}});
      K5[i] = Y[i] + H * K4[i];
    }

    double ERR = 0.0, ERR2 = 0.0;
    for (int32_t i = 0; i < N; ++i) {
      const double SK = r.ITOL == 0 ? ATOLI + RTOLI * std::max(std::fabs(Y[i]), std::fabs(K5[i]))
                                    : r.ATOL[i] + r.RTOL[i] * std::max(std::fabs(Y[i]), std::fabs(K5[i]));
      // The order-3 error is the weighted slope less a formula on stages 1, 9 and 12, so K4 must
      // still hold that slope.
      double ERRI = K4[i] - bhh1 * K1[i] - bhh2 * K9[i] - bhh3 * K3[i];
      ERR2 += (ERRI / SK) * (ERRI / SK);
      ERRI =
          WeightedSum(i, {{er1, K1}, {er6, K6}, {er7, K7}, {er8, K8}, {er9, K9}, {er10, K10}, {er11, K2}, {er12, K3}});
      ERR += (ERRI / SK) * (ERRI / SK);
    }
    double DENO = ERR + 0.01 * ERR2;
    // Both sums are zero when the error vanishes; 1 then avoids 0/0 and ERR becomes 0.
    if (DENO <= 0.0) DENO = 1.0;
    ERR = std::fabs(H) * ERR * std::sqrt(1.0 / (N * DENO));
    // This must come before the acceptance test: ERR > 1.0 is false for a NaN, so the step would
    // be accepted.
    if (!std::isfinite(ERR)) {
      ExitLine(r, X);
      if (r.IPRINT > 0) brunvel::WriteStreamLine(r.IPRINT, " Step size too small, h=" + brunvel::FortranWrite("*", H));
      IDID = -3;
      return;
    }
    const double FAC11 = std::pow(ERR, EXPO1);
    double FAC = FAC11 / std::pow(FACOLD, r.BETA);
    // With BETA = 0, SAFE = 0.9 and ERR = 1/256, FAC11 is 0.5 and FAC about 0.56, so the next step
    // is 1.8 times as long if the bounds allow it.
    FAC = std::max(FACC2, std::min(FACC1, FAC / r.SAFE));
    double HNEW = H / FAC;

    if (ERR > 1.0) {
      // A retry ignores the error history in FACOLD. The shortened step no longer reaches XEND, so
      // LAST is withdrawn.
      HNEW = H / std::min(FACC1, FAC11 / r.SAFE);
      REJECT = true;
      if (r.NACCPT >= 1) ++r.NREJCT;
      LAST = false;
      H = HNEW;
      continue;
    }

    // The floor keeps the next division by FACOLD^BETA finite after a step with zero error.
    FACOLD = std::max(ERR, 1.0e-4);
    ++r.NACCPT;
    // The slope at the new point replaces the weighted slope in K4; it feeds the stiffness test
    // and the dense output and becomes K1 of the next step.
    fcn(XPH, K5, K4);
    ++r.NFCN;
    if (r.NACCPT % r.NSTIFF == 0 || IASTI > 0) {
      double STNUM = 0.0, STDEN = 0.0;
      for (int32_t i = 0; i < N; ++i) {
        // K3 and K4 are slopes at the same XPH for the two arguments Y1 and K5, so their quotient
        // estimates the dominant eigenvalue. The test has to run before the dense output
        // overwrites Y1 and K3.
        STNUM += (K4[i] - K3[i]) * (K4[i] - K3[i]);
        STDEN += (K5[i] - Y1[i]) * (K5[i] - Y1[i]);
      }
      if (STDEN > 0.0) HLAMB = std::fabs(H) * std::sqrt(STNUM / STDEN);
      if (HLAMB > 6.1) {
        NONSTI = 0;
        ++IASTI;
        if (IASTI == 15) {
          if (r.IPRINT > 0) {
            brunvel::WriteStreamLine(r.IPRINT,
                                     " THE PROBLEM SEEMS TO BECOME STIFF AT x = " + brunvel::FortranWrite("*", X));
          } else {
            // This return comes before X and Y are advanced, so they still describe the start of
            // the step.
            IDID = -4;
            return;
          }
        }
      } else {
        ++NONSTI;
        // Six tests in a row below the limit clear the count of stiff ones; fewer leave it
        // standing.
        if (NONSTI == 6) IASTI = 0;
      }
    }

    if (r.iOut >= 2) {
      for (int32_t j = 0; j < NRD; ++j) {
        const int32_t i = r.ICOMP[j] - 1;
        // CONT holds eight blocks of NRD values, one per component listed in ICOMP, which counts
        // from 1. The first four blocks come from the values and slopes at both ends; a
        // straight-line solution makes the third and fourth zero.
        CONT[j] = Y[i];
        const double YDIFF = K5[i] - Y[i];
        CONT[j + NRD] = YDIFF;
        const double BSPL = H * K1[i] - YDIFF;
        CONT[j + 2 * NRD] = BSPL;
        CONT[j + 3 * NRD] = YDIFF - H * K4[i] - BSPL;
        // These partial sums must be formed now, because the three extra stages below overwrite
        // K10, K2 and K3.
        CONT[j + 4 * NRD] = WeightedSum(
            i, {{d41, K1}, {d46, K6}, {d47, K7}, {d48, K8}, {d49, K9}, {d410, K10}, {d411, K2}, {d412, K3}});
        CONT[j + 5 * NRD] = WeightedSum(
            i, {{d51, K1}, {d56, K6}, {d57, K7}, {d58, K8}, {d59, K9}, {d510, K10}, {d511, K2}, {d512, K3}});
        CONT[j + 6 * NRD] = WeightedSum(
            i, {{d61, K1}, {d66, K6}, {d67, K7}, {d68, K8}, {d69, K9}, {d610, K10}, {d611, K2}, {d612, K3}});
        CONT[j + 7 * NRD] = WeightedSum(
            i, {{d71, K1}, {d76, K6}, {d77, K7}, {d78, K8}, {d79, K9}, {d710, K10}, {d711, K2}, {d712, K3}});
      }
      StageArgument(
          N, Y1, Y, H,
          {{a141, K1}, {a147, K7}, {a148, K8}, {a149, K9}, {a1410, K10}, {a1411, K2}, {a1412, K3}, {a1413, K4}});
      fcn(X + c14 * H, Y1, K10);
      StageArgument(
          N, Y1, Y, H,
          {{a151, K1}, {a156, K6}, {a157, K7}, {a158, K8}, {a1511, K2}, {a1512, K3}, {a1513, K4}, {a1514, K10}});
      fcn(X + c15 * H, Y1, K2);
      StageArgument(
          N, Y1, Y, H,
          {{a161, K1}, {a166, K6}, {a167, K7}, {a168, K8}, {a169, K9}, {a1613, K4}, {a1614, K10}, {a1615, K2}});
      fcn(X + c16 * H, Y1, K3);
      r.NFCN += 3;
      for (int32_t j = 0; j < NRD; ++j) {
        const int32_t i = r.ICOMP[j] - 1;
        // Adds the slope at the new point and the extra stages, then applies H once to the whole
        // sum.
        CONT[j + 4 * NRD] = H * (CONT[j + 4 * NRD] + d413 * K4[i] + d414 * K10[i] + d415 * K2[i] + d416 * K3[i]);
        CONT[j + 5 * NRD] = H * (CONT[j + 5 * NRD] + d513 * K4[i] + d514 * K10[i] + d515 * K2[i] + d516 * K3[i]);
        CONT[j + 6 * NRD] = H * (CONT[j + 6 * NRD] + d613 * K4[i] + d614 * K10[i] + d615 * K2[i] + d616 * K3[i]);
        CONT[j + 7 * NRD] = H * (CONT[j + 7 * NRD] + d713 * K4[i] + d714 * K10[i] + d715 * K2[i] + d716 * K3[i]);
      }
      record.HOUT = H;
    }

    // Reusing the end slope as K1 saves one evaluation per step.
    std::copy(K4, K4 + N, K1);
    std::copy(K5, K5 + N, Y);
    // XOLD must be taken before X moves and before output is called, since the dense output is
    // relative to the start of the step.
    record.XOLD = X;
    X = XPH;
    if (r.iOut >= 1) {
      output();
      if (IRTRN < 0) {
        ExitLine(r, X);
        IDID = 2;
        return;
      }
    }
    if (LAST) {
      // Hands back the predicted size for a continuation rather than the last step, which may have
      // been cut to meet XEND.
      H = HNEW;
      IDID = 1;
      return;
    }
    if (std::fabs(HNEW) > r.HMAX) HNEW = POSNEG * r.HMAX;
    // Right after a rejection the step may not grow: with H = 0.5 and HNEW = 0.8 it stays at 0.5.
    if (REJECT) HNEW = POSNEG * std::min(std::fabs(HNEW), std::fabs(H));
    REJECT = false;
    H = HNEW;
  }
}

}  // namespace ODE_INTEGRATORS
