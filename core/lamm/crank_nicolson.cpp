// Crank-Nicolson steps and solution of the Lamm equation.
#include "core/lamm/crank_nicolson.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/log_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/linalg/lapack.h"

namespace CLAVSIM_LAMMSOLNS {

namespace {

using brunvel::FortranWrite;

// One step A·cNew = B·c on n ≥ 2 points x[0..n−1] with spacing dr, both
// sides divided by dt: with w = s·ω²,
//   lo(r) = D/(4·dr·r) − D/(2·dr²) − w·r/(4·dr)   (A, point below)
//   up(r) = −D/(2·dr²) − D/(4·dr·r) + w·r/(4·dr)  (A, point above)
//   A diagonal 1/dt + D/dr² + w, B diagonal 1/dt − w − D/dr², B's
//   off-diagonals the negatives of A's.
// The end rows take lo and up at x[0] and x[n−1] and the ghost factors at rm
// and rb. A singular system, or a diffusion coefficient that is not positive
// (the ghost factors divide by D), leaves cNew untouched and returns the status.
int32_t SolveStep(int32_t n, const double* c, const double* x, double dt, double dr, double s, double D, double omSq,
                  double rm, double rb, double* cNew) {
  if (n < 2) {  // a single point has no neighbour to exchange with
    std::copy(c, c + std::max(n, 0), cNew);
    return 0;
  }
  if (!(D > 0.0) || !std::isfinite(D)) {
    brunvel::CoreTrace(FortranWrite("('Crank-Nicolson step refused: D = ',ES14.7,' is not positive')", D));
    return kCrankNicolsonNoDiffusion;
  }
  const double sw = s * omSq;
  const auto lo = [&](double r) { return D / (4.0 * dr * r) - D / (2.0 * dr * dr) - sw * r / (4.0 * dr); };
  const auto up = [&](double r) { return -D / (2.0 * dr * dr) - D / (4.0 * dr * r) + sw * r / (4.0 * dr); };
  const double dA = D / (dr * dr) + sw + 1.0 / dt;
  const double dB = 1.0 / dt - sw - D / (dr * dr);
  const double pm = 2.0 * dr * sw * rm / D;
  const double pb = 2.0 * dr * sw * rb / D;

  const size_t last = static_cast<size_t>(n) - 1;
  std::vector<double> dl(last), d(last + 1), du(last), bd(last + 1), b(last + 1);
  for (size_t i = 1; i < last; ++i) {
    dl[i - 1] = lo(x[i]);
    d[i] = dA;
    du[i] = up(x[i]);
    bd[i] = dB;
  }
  const double lo0 = lo(x[0]);
  d[0] = dA - lo0 * pm;
  du[0] = up(x[0]) + lo0;
  bd[0] = dB + lo0 * pm;
  const double upN = up(x[last]);
  d[last] = dA + upN * pb;
  dl[last - 1] = lo(x[last]) + upN;
  bd[last] = dB - upN * pb;

  b[0] = bd[0] * c[0] - du[0] * c[1];
  for (size_t i = 1; i < last; ++i) b[i] = bd[i] * c[i] - dl[i - 1] * c[i - 1] - du[i] * c[i + 1];
  b[last] = bd[last] * c[last] - dl[last - 1] * c[last - 1];

  const int32_t nrhs = 1;
  int32_t info = 0;
  dgtsv_(&n, &nrhs, dl.data(), d.data(), du.data(), b.data(), &n, &info);
  if (info != 0) {
    brunvel::CoreTrace(FortranWrite("('Crank-Nicolson step: tridiagonal solve failed, INFO = ',I0)", info));
    return kCrankNicolsonSingular;
  }
  std::copy(b.begin(), b.end(), cNew);
  return 0;
}

}  // namespace

void CLAVSIM_CNSTEP(const int32_t& n, const double* c, const double& /*t*/, const double& dt, const double* r,
                    const double& dr, const double& s, const double& D, const double& omSq, const double& rm,
                    const double& rb, double* cNew, int32_t& status, const brunvel::LammContext* ctx) {
  status = SolveStep(n, c, r, dt, dr, s, D, omSq, rm, rb, cNew);
  if (ctx != nullptr && ctx->totalMass) {
    // The listing reads rows 1..N of zero-padded copies.
    std::vector<double> padded(static_cast<size_t>(n) + 2, 0.0);
    std::copy(c, c + n, padded.begin() + 1);
    ctx->totalMass(n, 1, padded.data(), r);
    std::copy(cNew, cNew + n, padded.begin() + 1);
    ctx->totalMass(n, 1, padded.data(), r);
  }
}

void CLAVSIM_FESTEP(const int32_t& run, const int32_t& n, const double* c, const double& t, const double& dt,
                    const double& dr, const double& s, const double& D, const double& omSq, const double& rm,
                    const double& rb, double* cNew, int32_t& status, const brunvel::LammContext& ctx) {
  const double* r = &(*ctx.r)(1, 1, run);
  // The step knows one spacing only; a grid of several density regions would
  // be treated wrongly, so it is refused.
  for (int32_t i = 1; i < n; ++i) {
    if (std::fabs(r[i] - r[i - 1] - dr) > 1e-6 * dr) {
      status = kCrankNicolsonGridNotUniform;
      brunvel::CoreTrace(FortranWrite("('Crank-Nicolson step refused: the grid of run ',I0,' is not uniform')", run));
      return;
    }
  }
  CLAVSIM_CNSTEP(n, c, t, dt, r, dr, s, D, omSq, rm, rb, cNew, status, &ctx);
}

void CLAVSIM_CNUNIFORMSTEP(const int32_t& n, const double* c, const double& /*t*/, const double& dt, const double& h,
                           const double& s, const double& D, const double& omSq, const double& rm, const double& rb,
                           double* cNew, int32_t& status) {
  std::vector<double> x(static_cast<size_t>(n) + 1);
  for (int32_t i = 0; i < n; ++i) x[static_cast<size_t>(i)] = i * h + rm;
  x[static_cast<size_t>(n)] = rb;
  status = SolveStep(n + 1, c, x.data(), dt, h, s, D, omSq, rm, rb, cNew);
}

// No program road calls this; it is kept for tests/core/lamm/crank_nicolson_test.cpp.
void CLAVSIM_CNSTEPTEST(const brunvel::LammContext* ctx) {
  const double t = 0.0, dt = 0.01, s = 1.0, D = 1.0, omSq = 1.0, rm = 1.0, rb = 2.0;
  std::vector<double> x(brunvel::kLammPoints), c(brunvel::kLammPoints), cNew(brunvel::kLammPoints);
  for (int32_t m = 10; m + 1 <= brunvel::kLammPoints; m *= 10) {
    const int32_t n = m + 1;
    const double dr = (rb - rm) / m;
    std::fill(c.begin(), c.end(), 10.0);
    for (int32_t i = 0; i < n; ++i) {
      x[static_cast<size_t>(i)] = rm + i * dr;
      c[static_cast<size_t>(i)] = std::exp(1.5 * x[static_cast<size_t>(i)]);
    }
    int32_t status = 0;
    CLAVSIM_CNSTEP(n, c.data(), t, dt, x.data(), dr, s, D, omSq, rm, rb, cNew.data(), status, ctx);
  }
}

namespace {

// The comparison block of one substep (debug output 15).
void ListSubstep(int32_t n, int32_t species, const std::vector<double>& cOld, const double* cp,
                 const std::vector<double>& cNew, const brunvel::LammContext& ctx) {
  std::string block = FortranWrite("('t=',ES23.16,3X,'dt=',ES23.16,'  CN_dt=',ES11.3)", ctx.t, ctx.dt, 0.1) + "\n";
  block += FortranWrite("(A9,A24,A24,A1,A24,A1,5X,A12,A12)", "r", "cOld", "Cp", "-", "cNew", "-", "d=cNew-Cp", "d/Cp");
  std::vector<int32_t> rows;
  for (int32_t i = 1; i <= std::min(n, 20); ++i) rows.push_back(i);
  if (n > 20) {
    for (int32_t i = std::max(1, n - 19); i <= n; ++i) rows.push_back(i);
  }
  for (const int32_t i : rows) {
    const size_t u = static_cast<size_t>(i) - 1;
    const double dif = cNew[u] - cp[u];
    const char* cpFalls = i > 1 && cp[u] < cp[u - 1] ? "*" : " ";
    const char* newFalls = i > 1 && cNew[u] < cNew[u - 1] ? "*" : " ";
    block += "\n" + FortranWrite("(I5,F9.6,2ES24.16,A1,ES24.16,A1,2ES12.2)", i, ctx.radius(i, species), cOld[u],
                                 cp[u], cpFalls, cNew[u], newFalls, dif, dif / cp[u]);
  }
  UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(15), block);
}

}  // namespace

// No program road calls this; it is kept for tests/core/lamm/crank_nicolson_test.cpp.
int32_t CLAVSIM_CRANKNICOLSONSOLN(const int32_t& iRun, const int32_t& iSpecies, const double& dr,
                                  const double& omSq, double* Cp, const brunvel::LammContext& ctx) {
  const int32_t n = std::max(CLAVERIEINFO::NRADII, 0);
  std::vector<double> cOld(static_cast<size_t>(n)), cNew(static_cast<size_t>(n));
  for (int32_t i = 1; i <= n; ++i) cOld[static_cast<size_t>(i) - 1] = CLAVERIEINFO::CM(i, iSpecies, iRun);
  const double span = ctx.dt;
  if (!(span > 0.0) || n < 2) {
    std::copy(cOld.begin(), cOld.end(), Cp);
    return 0;
  }
  const double D = COMMON_SPECIES::DIFF0(iSpecies, iRun);
  const double s = COMMON_SPECIES::SED0(iSpecies);
  const double x1 = ctx.radius(1, iSpecies);
  const double xn = ctx.radius(n, iSpecies);
  // Equal substeps of at most 0.1 covering the whole step.
  const int64_t count = std::max<int64_t>(1, static_cast<int64_t>(std::ceil(span / 0.1)));
  const double h = span / static_cast<double>(count);
  const bool listing = CLAVERIEINFO::DEBUGOUTPUTENABLED(15) != 0;
  for (int64_t step = 0; step < count; ++step) {
    int32_t status = 0;
    CLAVSIM_CNUNIFORMSTEP(n - 1, cOld.data(), ctx.t, h, dr, s, D, omSq, x1, xn, cNew.data(), status);
    if (status != 0) return status;
    if (listing) ListSubstep(n, iSpecies, cOld, Cp, cNew, ctx);
    cOld.swap(cNew);
  }
  std::copy(cOld.begin(), cOld.end(), Cp);
  return 0;
}

std::string CrankNicolsonFailureText(int32_t status, int32_t run, int32_t species) {
  const std::string head = "The Crank-Nicolson step (developer option 11) ";
  const std::string where = " of species " + std::to_string(species) + " in run " + std::to_string(run);
  switch (status) {
    case kCrankNicolsonGridNotUniform:
      return head + "needs a grid of one spacing, and the grid of run " + std::to_string(run) +
             " has several.\n\nTurn developer option 11 off, or simulate with one grid density.";
    case kCrankNicolsonNoDiffusion:
      return head + "needs a positive diffusion coefficient, and the coefficient" + where +
             " is not.\n\nGive the species a diffusion coefficient, or turn developer option 11 off.";
    default:
      return head + "could not solve its equations for the profile" + where + ".";
  }
}

}  // namespace CLAVSIM_LAMMSOLNS
