// The finite-element matrices of a run's radial grid, written in closed form
// element by element, and the gradient-spaced grid of one species.
#include "core/claverie/radial_grid_matrices.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"

namespace CLAVERIEGRIDMODULE {

namespace {

using brunvel::LammBand;

// hR(p) of the region grid: region j holds the elements right of points
// KCHG(j − 1) .. KCHG(j) − 1.
void RegionLengths(int32_t n, int32_t nSpacings, const double* dr, int32_t run, double* h) {
  int32_t j = 1;
  const int32_t last = std::clamp(nSpacings, 1, brunvel::kGridRegions);
  for (int32_t p = 1; p <= n - 1; ++p) {
    if (j < last && p >= CLAVERIEINFO::KCHG(j, run)) ++j;
    h[p] = dr[j - 1];
  }
}

// Rows 1..n of the three matrices on radii r(1..n) with element lengths
// h(1..n−1); hLeft1 is the left length of point 1 (only in the replaced
// diagonal of row 1).
void MatricesFill(int32_t n, const double* r, const double* h, double hLeft1, LammBand& A1, LammBand& A2, LammBand& B) {
  for (int32_t p = 1; p <= n - 1; ++p) {
    const double rp = r[p];
    const double hL = p == 1 ? hLeft1 : h[p - 1];
    const double hR = h[p];
    B(p, 2) = (hL + hR) * (rp / 3.0 + (hR - hL) / 12.0);
    B(p, 3) = B(p + 1, 1) = hR * (rp + hR / 2.0) / 6.0;
    A1(p, 2) = (rp + hR / 2.0) / hR + (rp - hL / 2.0) / hL;
    A1(p, 3) = A1(p + 1, 1) = -(rp + hR / 2.0) / hR;
    A2(p, 2) = ((hL * hL - hR * hR) / 4.0 - rp * (hL + hR)) / 3.0;
    A2(p, 3) = -(rp * rp / 2.0 + 2.0 * rp * hR / 3.0 + hR * hR / 4.0);
    A2(p + 1, 1) = rp * rp / 2.0 + rp * hR / 3.0 + hR * hR / 12.0;
  }
  const double h1 = h[1], hN = h[n - 1], r1 = r[1], rN = r[n];
  B(1, 1) = 0.0;
  B(1, 2) = h1 * (r1 + h1 / 4.0) / 3.0;
  A1(1, 1) = 0.0;
  A1(1, 2) = (r1 + h1 / 2.0) / h1;
  A2(1, 1) = 0.0;
  A2(1, 2) = -(r1 * r1 / 2.0 + r1 * h1 / 3.0 + h1 * h1 / 12.0);
  B(n, 3) = 0.0;
  B(n, 2) = hN * (rN - hN / 4.0) / 3.0;
  A1(n, 3) = 0.0;
  A1(n, 2) = (rN - hN / 2.0) / hN;
  A2(n, 3) = 0.0;
  A2(n, 2) = rN * rN / 2.0 - rN * hN / 3.0 + hN * hN / 12.0;
}

}  // namespace

// Element p (right of point p) gets the length u/g(p), g(p) the gradient
// measured between points p − 1 and p, so that steep parts get short
// elements; flat elements get the uniform length L/(n − 1), and elements whose
// u/g would fall below hMin = L/100000 get hMin. u is chosen so that the
// lengths add up to L: u = (L − nFlat·hUni − nMin·hMin) / Σ 1/g over the other
// elements, where the elements held at hMin are found by lowering a cap on the
// largest gradient until u/gMax reaches hMin. The loop ends when no gradient
// below the cap remains and after at most n rounds.
bool GradientSpacedLengths(int32_t n, const double* r, const double* c, double L, double* h) {
  if (n <= 2) return false;
  constexpr double kFlat = 1e-10;
  thread_local std::vector<double> g;
  g.assign(static_cast<size_t>(n) + 1, 0.0);
  g[1] = 1e30;
  for (int32_t p = 2; p <= n - 1; ++p) g[static_cast<size_t>(p)] = std::fabs((c[p] - c[p - 1]) / (r[p] - r[p - 1]));

  int32_t nFlat = 0;
  double S = 0.0;
  for (int32_t p = 2; p <= n - 1; ++p) {
    const double gp = g[static_cast<size_t>(p)];
    if (gp > kFlat) {
      S += 1.0 / gp;
    } else {
      ++nFlat;
    }
  }
  if (!(S > 0.0)) return false;

  const double hMin = L / 100000.0;
  const double hUni = L / (n - 1);
  int32_t nMin = 1;
  double cap = 1e100;
  double u = 0.0;
  for (int32_t round = 0; round < n; ++round) {
    u = (L - nFlat * hUni - nMin * hMin) / S;
    double gMax = -std::numeric_limits<double>::max();
    bool any = false;
    for (int32_t p = 2; p <= n - 1; ++p) {
      const double gp = g[static_cast<size_t>(p)];
      if (gp < cap && gp > kFlat && gp > gMax) {
        gMax = gp;
        any = true;
      }
    }
    if (!any || u / gMax >= hMin) break;
    int32_t count = 0;
    for (int32_t p = 2; p <= n - 1; ++p) count += g[static_cast<size_t>(p)] == gMax ? 1 : 0;
    nMin += count;
    S -= count / gMax;
    cap = gMax;
  }
  for (int32_t p = 1; p <= n - 1; ++p) {
    const double gp = g[static_cast<size_t>(p)];
    if (p == 1 || gp >= cap) {
      h[p] = hMin;
    } else if (gp > kFlat) {
      h[p] = std::max(u / gp, hMin);
    } else {
      h[p] = hUni;
    }
  }
  return true;
}

void CLAVERIEGRID(const int32_t& nSpacings, const double* dr, const int32_t& k, const int32_t& run, const double* conc,
                  brunvel::LammBand& A1, brunvel::LammBand& A2, brunvel::LammBand& B) {
  const int32_t n = CLAVERIEINFO::NRADII;
  if (n < 2) return;
  auto& R = OBJECTIVE::SIMRADIUS;
  thread_local std::vector<double> radii, lengths;
  radii.assign(static_cast<size_t>(n) + 1, 0.0);
  lengths.assign(static_cast<size_t>(n) + 1, 0.0);
  for (int32_t i = 1; i <= n; ++i) radii[static_cast<size_t>(i)] = R(i, k, run);

  bool moved = false;
  if (CLAVERIEINFO::VARIABLEGRID != 0) {
    const double L = RUNINFO::RB(run) - RUNINFO::RM(run);
    moved = GradientSpacedLengths(n, radii.data(), conc, L, lengths.data());
    if (moved) {
      const double last = radii[static_cast<size_t>(n)];
      radii[1] = RUNINFO::RM(run);
      for (int32_t p = 1; p <= n - 1; ++p) {
        radii[static_cast<size_t>(p) + 1] = radii[static_cast<size_t>(p)] + lengths[static_cast<size_t>(p)];
      }
      radii[static_cast<size_t>(n)] = last;
      for (int32_t i = 1; i <= n; ++i) R(i, k, run) = radii[static_cast<size_t>(i)];
    }
  }
  if (!moved) RegionLengths(n, nSpacings, dr, run, lengths.data());
  MatricesFill(n, radii.data(), lengths.data(), dr[0], A1, A2, B);
}

}  // namespace CLAVERIEGRIDMODULE
