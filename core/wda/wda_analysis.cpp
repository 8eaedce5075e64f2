// The analysis of one wavelength at every radial point. At radius r the
// signal c of a scan taken at omega^2 t belongs to s* = ln(r / meniscus) /
// omega^2 t; with f = c / sCorr over the scans,
//   y = s* df/ds*, corrected for radial dilution (plateau),
//   gHat(s*) = y / s*,  g(s*) = gHat exp(2 omega^2 t s*)  (-2 for flotation),
// and y carried over onto the log-uniform s* grid, smoothed there and
// averaged over the radial points.
#include "core/wda/wda_analysis.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "core/data/services/log_services.h"
#include "core/data/text/fortran_format.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/wda/wda_dump_sections.h"
#include "core/wda/wda_table_file.h"

namespace {

using brunvel::FortranWrite;

bool Bit(int32_t bit) { return (WDA_ANALYSIS::wdaDumpFlags >> bit & 1) != 0; }

// Scans of radial point j, limited to what sStar and cAvg hold.
int32_t ScansAt(int32_t j) { return std::min<int32_t>(DCDT::nScans(j), static_cast<int32_t>(DCDT::sStar.extent(1))); }

}  // namespace

namespace brunvel {

void WdaRadialPointsPrepare(const int32_t& nRadialPoints, const WDA_ANALYSIS::RadialPoints& radialPoints) {
  using namespace WDA_ANALYSIS;
  const int32_t m = DCDT::nSGridPoints;
  nSmoothPoints = static_cast<int32_t>(std::lround(smoothPct / 100 * m));
  std::vector<double> lnS, unused(static_cast<size_t>(std::max(m, 0)));
  SpeedGridRange speedRange;
  for (int32_t j = 1; j <= std::min(nRadialPoints, kMaxRadialPoints); ++j) {
    if (radialPoints(j) < 0) continue;
    for (int64_t i = 1; i <= DCDT::sStar.extent(1); ++i) {
      if (DCDT::sStar(i, j) <= 0) DCDT::sStar(i, j) = kNoSStar;
    }
    const int32_t n = ScansAt(j);
    lnS.resize(static_cast<size_t>(n));
    for (int32_t k = 1; k <= n; ++k) lnS[k - 1] = std::log(DCDT::sStar(k, j));
    INTERP4(n, lnS.data(), &DCDT::omSqT(1), lnS.data(), m, &DCDT::sStarLogGrid(1), &DCDT::omSqTGrid(1, j),
            unused.data(), iGrid0(j), iGrid1(j), speedRange);
    for (int32_t s = 1; s <= kMaxSpeeds; ++s) {
      speedGridRange(1, s, j) = speedRange(1, s);
      speedGridRange(2, s, j) = speedRange(2, s);
    }
  }
}

}  // namespace brunvel

namespace WDA_ANALYSIS {

void WDA_ANALYZE(const int32_t& iWL, const RadiusOfSpeed& meniscusOfSpeed, const RadiusOfSpeed& baseOfSpeed,
                 const int32_t& nRadialPoints, const RadialPoints& radialPoints) {
  using namespace DCDT;
  const int32_t nRadial = std::min(nRadialPoints, kMaxRadialPoints);
  nGridPoints = std::min(nSGridPoints, kMaxGridPoints);

  if (nGridPoints < 1 || !sStarLogGrid.allocated() || !sStar.allocated()) return;

  const int32_t speeds = std::clamp(nSpeeds, 1, kMaxSpeeds);
  auto scansOfSpeed = [](int32_t k) {
    return nScansAtSpeed.allocated() && k <= nScansAtSpeed.extent(1) ? nScansAtSpeed(k) : 0;
  };
  FixedArray<int32_t, Dim1(kMaxSpeeds)> scanStartOfSpeed;
  scanStartOfSpeed(1) = 1;
  for (int32_t k = 2; k <= speeds; ++k) scanStartOfSpeed(k) = scanStartOfSpeed(k - 1) + scansOfSpeed(k - 1);

  const int thread = omp_get_thread_num();
  if (iWL == 1) brunvel::CorePipeSend("$N!.100");
  brunvel::CorePipeSend(std::string(iWL == 1 || iWL == WDA_ANALYSIS::nWL ? "." : "!") +
                        "WDA_Analyze thr=" + std::to_string(thread) + FortranWrite("(' w=',I4)", iWL));

  const bool dumping = wdaDumpFlags != 0 && (wdaDumpWavelength == 0 || wdaDumpWavelength == iWL);
  brunvel::WdaTableFile table;
  if (dumping) {
    TABLEFILEOPEN(table, iWL, meniscusOfSpeed, baseOfSpeed, nRadialPoints, radialPoints);
    if (Bit(0)) DUMPINPUTDATA(table, iWL, meniscusOfSpeed, baseOfSpeed, nRadialPoints, radialPoints);
  }

  if (WorkArrayAllocate(f, nScansMax, nRadial) != 0) return;
  for (int32_t j = 1; j <= nRadial; ++j) {
    const int32_t n = std::min(nScans(j), nScansMax);
    for (int32_t k = 1; k <= n; ++k) f(k, j) = radialPoints(j) < 0 ? 0 : cAvg(k, j, iWL) / sCorr;
  }

  // The per-radius data of the point being analysed, for the sections.
  brunvel::WdaRadialPointData point;
  auto gated = [&](int32_t bit) { return dumping && Bit(bit) && brunvel::WdaDumpRadiusGate(point.j, point.r); };
  if (dumping && Bit(1)) {
    for (int32_t j = 1; j <= nRadial; ++j) {
      point.j = j;
      point.r = radialPoints(j);
      point.n = ScansAt(j);
      if (gated(1)) DUMPCAVGDATA(table, point);
    }
  }

  sLogGrid0 = sStarLogGrid(1);
  sLogGridInc = nGridPoints >= 2 ? sStarLogGrid(2) - sStarLogGrid(1) : 0;
  sLogGrid1 = sStarLogGrid(nGridPoints);
  if (dumping) DUMPSSTARGRID(table, nScansMax, nRadialPoints);
  if (dumping && Bit(2)) DUMPSSTARLOGGRID(table);

  nPointsAvg.assign(static_cast<size_t>(nGridPoints) + 1, 0);
  for (int32_t i = 1; i <= nGridPoints; ++i) sStarGrid_x_gHatGridAvg(i, iWL) = 0;

  // Work vectors stay with the thread, sized for the largest scan count.
  thread_local std::vector<double> dcds, y, lnS, omSqTScratch;
  dcds.resize(static_cast<size_t>(nScansMax));
  y.resize(static_cast<size_t>(nScansMax));
  lnS.resize(static_cast<size_t>(nScansMax));
  omSqTScratch.resize(static_cast<size_t>(nGridPoints));
  const int64_t gridExtent = sStarGrid_x_gHatGrid.extent(1);
  int32_t first = 0, last = -1;
  SpeedGridRange speedRange;

  for (int32_t j = 1; j <= nRadial; ++j) {
    // A stop leaves the radial points not yet started unanalysed: one
    // wavelength of a large run may take many seconds.
    if (COMMON_UNCLASSIFIED::STOPWANTED.load() != 0) break;
    const double r = radialPoints(j);
    if (r < 0) continue;
    const int32_t n = ScansAt(j);
    const double* s = &sStar(1, j);
    point = {j, r, n, s, dcds.data(), y.data(), iGrid0(j), iGrid1(j)};

    DERIVATIVE2(n, s, &f(1, j), dcds.data());
    if (speedChangeSplit) {
      // One-sided differences within each speed next to a speed change; a
      // difference that would need a scan outside the run keeps its value.
      for (int32_t k = 1; k <= speeds - 1; ++k) {
        const int32_t L = scanStartOfSpeed(k + 1);
        if (scansOfSpeed(k) >= 1 && L - 2 >= 1 && L - 1 <= n) {
          dcds[L - 2] = (f(L - 1, j) - f(L - 2, j)) / (s[L - 2] - s[L - 3]);
        }
        if (scansOfSpeed(k + 1) >= 1 && L + 1 <= n) dcds[L - 1] = (f(L + 1, j) - f(L, j)) / (s[L] - s[L - 1]);
      }
    }
    if (gated(3)) DUMPAFTERDERIV2(table, point);

    for (int32_t k = 0; k < n; ++k) y[k] = s[k] * dcds[k];
    if (nPlateauIterations >= 1) {
      WIDE_PLATEAU(n, nPlateauIterations, s, meniscusOfSpeed, baseOfSpeed, r, &speedOfScan(1), y.data());
    }
    const double a = flotation ? -2 : 2;
    for (int32_t k = 1; k <= n; ++k) {
      const double yk = y[k - 1], sk = s[k - 1];
      gHat(k, j, iWL) = yk / sk;
      sStar_x_gHat(k, j, iWL) = yk;
      sStar_x_g(k, j, iWL) = yk * std::exp(a * omSqT(k) * sk);
    }
    if (gated(4)) DUMPAFTERPLATEAU(table, point);

    double* const column = &sStarGrid_x_gHatGrid(1, j, iWL);
    std::fill(column, column + gridExtent, 0.0);
    for (int32_t k = 0; k < n; ++k) lnS[k] = std::log(s[k]);
    // omSqTGrid, iGrid0, iGrid1 and speedGridRange were stored before the
    // wavelengths started; this interpolation only fills the column.
    INTERP4(n, lnS.data(), &omSqT(1), y.data(), nGridPoints, &sStarLogGrid(1), omSqTScratch.data(), column, first, last,
            speedRange);
    brunvel::CoreTrace(
        FortranWrite("('WDA_Analyze thr=',I2,' iWLF=',I4,' jRadius=',I4,' iGrid0=',I4)", thread, iWL, j, first));
    if (gated(5)) DUMPAFTERINTERP(table, iWL, point);

    for (int32_t i = first; i <= last; ++i) {
      gHatGridU(i, j, iWL) = column[i - 1] / sStarGrid(i);
      sStarGrid_x_gHatGridU(i, j, iWL) = column[i - 1];
    }
    if (first <= last) SMOOTH3(column + (first - 1), last - first + 1, nPasses, nSmoothPoints);
    for (int64_t i = 1; i <= gridExtent; ++i) {
      gHatGrid(i, j, iWL) = i >= first && i <= last ? column[i - 1] / sStarGrid(i) : 0;
    }
    if (gated(6)) DUMPAFTERSMOOTH(table, iWL, point);

    for (int32_t i = first; i <= last; ++i) {
      sStarGrid_x_gHatGridAvg(i, iWL) += column[i - 1];
      ++nPointsAvg[i];
    }
  }
  WorkArrayFree(f);

  for (int32_t i = 1; i <= nGridPoints; ++i) {
    if (nPointsAvg[i] >= 1) sStarGrid_x_gHatGridAvg(i, iWL) /= nPointsAvg[i];
  }
  if (dumping && Bit(7)) DUMPAVG(table, iWL, first, last);
  if (dumping) table.Close();
  if (iWL == WDA_ANALYSIS::nWL) brunvel::CorePipeSend("$N");
}

}  // namespace WDA_ANALYSIS
