// The WDA driver. s* of scan i at radius r is
//   ln(r / meniscus of the scan's speed) / omega^2 t(i) x sCorr
// (for flotation -ln(r / base) / omega^2 t x sCorr); the grid divides
// ln s* between the smallest and largest positive s* into 1000 steps, and
// g = gHat exp(a omega^2 t s*) with a = 2 (sedimentation) or -2 (flotation).
#include "core/wda/wda_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "core/data/records/common_unclassified.h"
#include "core/data/records/run_info.h"
#include "core/data/services/log_services.h"
#include "core/data/services/progress_services.h"
#include "core/data/text/fortran_format.h"
#include "core/dcdt/dcdt_accessors.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/wda/wda_analysis.h"
#include "core/wda/wda_settings.h"

namespace {

using brunvel::FortranWrite;
using namespace WDA_ANALYSIS;

// Releases SStarGet callers however the driver ends.
struct SStarRelease {
  SStarRelease() { SStarWaitArm(); }
  ~SStarRelease() { SStarWaitRelease(); }
};

void Trace(const std::string& text) { brunvel::CoreTrace("DCDT_WIDEDISTRIBUTION: " + text); }

// True when the arrays the screen filled hold what the counts say.
bool InputsConsistent(int32_t nWL, int32_t nRadial, int32_t m) {
  using namespace DCDT;
  const bool ok =
      nScans.allocated() && nScans.extent(1) >= nRadial && omSqT.allocated() && omSqT.extent(1) >= m &&
      (nWL == 0 || (cAvg.allocated() && cAvg.extent(1) >= m && cAvg.extent(2) >= nRadial && cAvg.extent(3) >= nWL));
  if (!ok) Trace("the scan counts, omega^2 t or cAvg do not cover the radial points and scans; nothing analysed");
  return ok;
}

// g of one wavelength from its gHat: per scan, and on the grid over the filled range.
void GFromGHat(int32_t iWL, int32_t nRadial, double a) {
  using namespace DCDT;
  const int64_t grid = gGrid.extent(1);
  for (int32_t j = 1; j <= nRadial; ++j) {
    const int32_t n = nScans(j);
    const bool valid = radialPoints(j) >= 0;
    for (int32_t i = 1; i <= n; ++i) {
      const double s = sStar(i, j);
      // A skipped radial point has no gHat; its g is 0 (also for flotation,
      // where exp(-2 omega^2 t x (-1)) would overflow).
      g(i, j, iWL) = valid && std::abs(s) > 5e-15 ? gHat(i, j, iWL) * std::exp(a * omSqT(i) * s) : 0;
    }
    const int32_t first = valid ? iGrid0(j) : 1, last = valid ? iGrid1(j) : 0;
    for (int64_t k = 1; k <= grid; ++k) {
      if (k < first || k > last) {
        gGrid(k, j, iWL) = gGridU(k, j, iWL) = sStarGrid_x_gGrid(k, j, iWL) = sStarGrid_x_gGridU(k, j, iWL) = 0;
        continue;
      }
      const double E = std::exp(a * omSqTGrid(k, j) * sStarGrid(k));
      gGrid(k, j, iWL) = E * gHatGrid(k, j, iWL);
      gGridU(k, j, iWL) = E * gHatGridU(k, j, iWL);
      sStarGrid_x_gGrid(k, j, iWL) = sStarGrid(k) * gGrid(k, j, iWL);
      sStarGrid_x_gGridU(k, j, iWL) = sStarGrid(k) * gGridU(k, j, iWL);
    }
  }
}

// The log-uniform grid from ln sMin to ln sMax; false when the s* give no range.
bool GridBuild(double sMin, double sMax, int32_t nRadial) {
  using namespace DCDT;
  if (!(sMax > sMin) || !std::isfinite(sMax)) {
    Trace("fewer than two distinct positive s*; nothing analysed");
    nSGridPoints = 0;
    return false;
  }
  const double L0 = std::log(sMin), L1 = std::log(sMax);
  double d = (L1 - L0) / kGridSteps;
  int32_t n = static_cast<int32_t>(std::ceil((L1 - L0) / d)) + 1;
  if (n > nSGridPoints) {
    // Rounding pushed the count past the capacity: the grid keeps its
    // capacity and still spans the whole range.
    n = nSGridPoints;
    d = (L1 - L0) / (n - 1);
    if (wdaDumpFlags != 0) Trace(FortranWrite("('Coarser:',ES25.16,I12)", d, n));
  }
  for (int32_t k = 1; k <= n; ++k) {
    sStarLogGrid(k) = k == n ? L1 : L0 + (k - 1) * d;
    sStarGrid(k) = std::exp(sStarLogGrid(k));
  }
  nSGridPoints = n;
  return OmSqTGridAllocate(n, nRadial) == 0;
}

// A negative dump request (minus a wavelength in tenths of a nm) becomes the
// index of that wavelength, or 0 (every wavelength) when the run lacks it.
void DumpWavelengthResolve() {
  if (wdaDumpWavelength >= 0) return;
  const int32_t wanted = -wdaDumpWavelength;
  wdaDumpWavelength = 0;
  if (!RUNINFO::WAVELENGTHFLAGS.allocated()) return;
  const int32_t listed = std::min<int32_t>(RUNINFO::NWAVELENGTHFLAGS, RUNINFO::WAVELENGTHFLAGS.extent(1));
  for (int32_t k = 1; k <= listed; ++k) {
    if (RUNINFO::WAVELENGTHFLAGS(k, 1) == wanted) {
      wdaDumpWavelength = k;
      return;
    }
  }
}

}  // namespace

void DCDT_WIDEDISTRIBUTION(const int32_t& nWL, const RadiusOfSpeed& meniscusOfSpeed, const RadiusOfSpeed& baseOfSpeed,
                           const int16_t* scanNumbers) {
  using namespace DCDT;
  const SStarRelease release;
  WDA_ANALYSIS::nWL = nWL;
  brunvel::CorePipeSend(FortranWrite("('dcdt_WideDistribution nWL=',I4)", nWL));
  const int32_t nRadial = std::clamp(nRadialPoints, 0, kMaxRadialPoints);
  int32_t m = 0;
  for (int32_t j = 1; j <= nRadial && nScans.allocated() && j <= nScans.extent(1); ++j) m = std::max(m, nScans(j));
  m = std::min(m, brunvel::kMaxScans);
  if (!InputsConsistent(nWL, nRadial, m)) return;
  const int32_t first = nScans.extent(1) >= 1 ? std::min(nScans(1), brunvel::kMaxScans) : 0;
  for (int32_t i = 1; scanNumbers && i <= first; ++i) scanNumberOfScan(i) = scanNumbers[i - 1];

  const int32_t capacity = kGridCapacity;
  int32_t status = GHatGAllocate(m, nRadial, nWL);
  status = status ? status : SStarGridAllocate(capacity, nRadial, nWL);
  status = status ? status : GGridUAllocate(nRadial, nWL);
  status = status ? status : SStarGridXGGridAllocate(capacity, nRadial, nWL);
  status = status ? status : SStarGridXGGridUAllocate(nRadial, nWL);
  const double a = flotation ? -2 : 2;

  // Speed group of each scan; scans beyond the groups' counts belong to the last group.
  const int32_t speeds = std::clamp(nSpeeds, 1, kMaxSpeeds);
  int32_t i = 1;
  for (int32_t k = 1; k <= speeds; ++k) {
    const int32_t count = nScansAtSpeed.allocated() && k <= nScansAtSpeed.extent(1) ? nScansAtSpeed(k) : 0;
    for (int32_t c = 0; c < count && i <= brunvel::kMaxScans; ++c) speedOfScan(i++) = k;
  }
  if (i <= m) Trace("the speed groups hold fewer scans than the radial points; the rest count as the last group");
  for (; i <= m; ++i) speedOfScan(i) = speeds;

  nScansMax = m;
  status = status ? status : SStarAllocate(nScansMax, nRadial);
  if (status != 0) return;
  sStar.fill(0);
  double sMin = std::numeric_limits<double>::max(), sMax = -sMin;
  for (int32_t j = 1; j <= nRadial; ++j) {
    const double r = radialPoints(j);
    for (int32_t scan = 1; scan <= nScans(j); ++scan) {
      if (r < 0 || omSqT(scan) == 0) {
        sStar(scan, j) = -1;
        continue;
      }
      const int32_t k = speedOfScan(scan);
      const double s = flotation ? -std::log(r / baseOfSpeed(k)) / omSqT(scan) * sCorr
                                 : std::log(r / meniscusOfSpeed(k)) / omSqT(scan) * sCorr;
      sStar(scan, j) = s;
      if (s > 0) {
        sMin = std::min(sMin, s);
        sMax = std::max(sMax, s);
      }
    }
  }
  if (!GridBuild(sMin, sMax, nRadial)) return;

  DumpWavelengthResolve();
  brunvel::WdaRadialPointsPrepare(nRadial, radialPoints);
  SStarWaitRelease();

#pragma omp parallel for schedule(static)
  for (int32_t iWL = 1; iWL <= nWL; ++iWL) {
    // A stop leaves the wavelengths not yet started unanalysed.
    if (COMMON_UNCLASSIFIED::STOPWANTED.load() != 0) continue;
    WDA_ANALYZE(iWL, meniscusOfSpeed, baseOfSpeed, nRadial, radialPoints);
    GFromGHat(iWL, nRadial, a);
    if (const auto& post = brunvel::progressServices().dcdtProgressPost) post(3, 0);
  }
}
