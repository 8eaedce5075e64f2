// The earlier velocity step of one ideal species, for comparison only.
#include "bench/earlier_velocity_step.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"

namespace brunvel::bench {

namespace {

// Takes one implicit time step for a single ideal species and leaves the stored concentrations it
// starts from unchanged, so repeated attempts do the same work. EarlierStepAttempt forms the
// correction vectors, then Matrices fills the right-hand side and the three-column band, and
// TridiagonalSolve turns these into the new profile. That order matters, since the solve reads
// what Matrices has just written. Geometry, species constants and concentrations come from shared
// global records; the rest lives in the state passed in.
double CM(int32_t m, int32_t k, int32_t j) { return CLAVERIEINFO::CM(m, k, j); }

// eta and eps of the ordinary branch at every point, and the four vectors.
void CorrectionVectors(int32_t i, int32_t j, LammContext& ctx) {
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t ns = COMMON_SPECIES::NSPECIES;
  thread_local std::vector<double> eta, eps;
  // Two extra entries give indices 0 and n + 1 a value of zero. The storage is kept per thread, so
  // later calls of the same size need no allocation.
  eta.assign(static_cast<size_t>(n) + 2, 0.0);
  eps.assign(static_cast<size_t>(n) + 2, 0.0);
  for (int32_t m = 1; m <= n; ++m) {
    double b = 0.0, c3 = 0.0, kk = 0.0;
    for (int32_t k = 1; k <= ns; ++k) {
      b += COMMON_SPECIES::BM1(k) * CM(m, k, j);
      c3 += COMMON_SPECIES::CM1(k) * CM(m, k, j) * CM(m, k, j);
    }
    const double v = 2.0 * b + 1.5 * c3;
    for (int32_t k = 1; k <= ns; ++k)
      kk += COMMON_SPECIES::KS(k) * CM(m, k, j) + COMMON_SPECIES::KS2(k) * CM(m, k, j) * CM(m, k, j);
    eta[static_cast<size_t>(m)] = (kk - v) / (1.0 + kk);
    eps[static_cast<size_t>(m)] = kk / (1.0 + kk);
  }
  for (int32_t m = 1; m <= n; ++m) {
    const size_t u = static_cast<size_t>(m);
    ctx.Cu(m) = eta[u] * CM(m + 1, i, j);
    ctx.Cv(m) = eta[u] * CM(m, i, j);
    // At m = n this reads eta[n + 1], which is still zero from the assign above, so the last entry
    // comes out as zero before the end values are set.
    ctx.Cw(m) = eta[u + 1] * CM(m, i, j);
    ctx.Ca(m) = eps[u] * CM(m, i, j);
  }
  for (LammCorrection* v : {&ctx.Cu, &ctx.Cv, &ctx.Cw, &ctx.Ca}) {
    (*v)(0) = 0.0;
    (*v)(n + 1) = 0.0;
  }
}

[[gnu::noinline]] double RightHandSide(int32_t j, int32_t i, int32_t k, const LammBand& B) {
  const auto c = [&](int32_t m) { return CLAVERIEINFO::CM(m, k, j); };
  const double z = B(i, 1) * c(i - 1) + B(i, 2) * c(i) + B(i, 3) * c(i + 1);
  // The test is made at each point, after the product. A species that is not ideal yields NaN,
  // which the solve carries into the profile instead of giving a plausible wrong number.
  if (COMMON_SPECIES::SCONCDEPENDENTUSED(k) != 0 || COMMON_SPECIES::DCONCDEPENDENTUSED(k) != 0 ||
      COMMON_SPECIES::DISOFORCED != 0.0)
    return NAN;  // the standard problem's species is ideal
  return z;
}

void Matrices(int32_t j, int32_t k, ClaverieState& st) {
  const int32_t n = CLAVERIEINFO::NRADII;
  thread_local std::vector<double> s, d;
  s.assign(static_cast<size_t>(n) + 2, 0.0);
  d.assign(static_cast<size_t>(n) + 2, 0.0);
  for (int32_t i = 1; i <= n; ++i) {
    s[static_cast<size_t>(i)] = COMMON_SPECIES::SED0(k);
    d[static_cast<size_t>(i)] = COMMON_SPECIES::DIFF0(k, j);
  }
  for (int32_t i = 1; i <= n; ++i) st.Z(i) = RightHandSide(j, i, k, st.BREV);
  const double dt = st.ctx.dt;
  const double omSq = RUNINFO::OMEGASQ(j);
  for (int32_t col = 1; col <= 3; ++col) {
    for (int32_t i = 1; i <= n; ++i) {
      // The column picks the neighbour: for row 5, columns 1, 2 and 3 use points 4, 5 and 6. Row 1
      // reaches point 0 and row n reaches n + 1, where s and d are zero, so those corner entries
      // keep just the BREV term.
      const size_t point = static_cast<size_t>(i - 2 + col);
      st.GREV(i, col) = dt * d[point] * st.A1REV(i, col) + st.BREV(i, col) - dt * omSq * s[point] * st.A2REV(i, col);
    }
  }
}

void TridiagonalSolve(ClaverieState& st, int32_t species) {
  const int32_t n = CLAVERIEINFO::NRADII;
  const LammBand& G = st.GREV;
  LammVector &XT = st.XT, &Y = st.Y, &CP = st.CP;
  const LammVector& Z = st.Z;
  XT(1) = G(1, 3) / G(1, 2);
  Y(1) = Z(1) / G(1, 2);
  for (int32_t i = 2; i <= n - 1; ++i) {
    // The pivot left after eliminating the entry below the diagonal. Rows are not exchanged, so a
    // zero pivot would give infinities or NaN.
    const double d = G(i, 2) - G(i, 1) * XT(i - 1);
    Y(i) = (Z(i) - G(i, 1) * Y(i - 1)) / d;
    XT(i) = G(i, 3) / d;
  }
  CP(n) = (Z(n) - G(n, 1) * Y(n - 1)) / (G(n, 2) - G(n, 1) * XT(n - 1));
  const double* cm = &CLAVERIEINFO::CM(0, species, st.ctx.run);
  bool held = false;
  // Back substitution has to run downwards, because each value needs the one at i + 1; the last
  // point was solved directly above.
  for (int32_t i = n - 1; i >= 1; --i) {
    CP(i) = Y(i) - XT(i) * CP(i + 1);
    if (!held && i >= CLAVERIEINFO::NCONCCHECK0 && i <= n - CLAVERIEINFO::NCONCCHECK1 &&
        std::fabs((cm[i] - CP(i)) / CP(i)) > CLAVERIEINFO::CONCCHANGE && CP(i) > st.cabs)
      held = true;
  }
}

}  // namespace

void EarlierStepAttempt(ClaverieState& st) {
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t run = st.ctx.run;
  double mean = 0.0;
  for (int32_t i = 1; i <= n; ++i) mean += st.XTOT(i, 1);
  // The tolerance for negative values scales with the mean of the first XTOT column: a mean of 0.5
  // gives 5e-5.
  const double threshold = 1e-4 * (mean / n);
  CorrectionVectors(1, run, st.ctx);
  Matrices(run, 1, st);
  TridiagonalSolve(st, 1);
  for (int32_t i = st.i0; i <= n; ++i) {
    if (std::isnan(st.CP(i)) || st.CP(i) < -threshold) break;
  }
  // The + 1 skips entry 0, so point 1 of the profile lands at index 1 of the destination.
  std::copy(&st.CP(1), &st.CP(1) + n, st.cnew(1) + 1);
}

}  // namespace brunvel::bench
