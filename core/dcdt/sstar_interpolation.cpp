// s* of a radial point r of a pair with harmonic-mean time tSed:
//   s* = ln(r / b) / (omega^2 tSed) * sStarFactor,
// b the meniscus (the cell base for flotation, where s* is negative). The
// pair's value is minus its time derivative, (c(earlier) - c(later)) / dt.
#include "core/dcdt/sstar_interpolation.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/data/numerics/grid_interpolation.h"
#include "core/data/numerics/integrals.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/text/fortran_format.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/dcdt_listing.h"
#include "core/dcdt/dcdt_results.h"
#include "core/dcdt/listing_ranges.h"

using namespace DCDT;

// Gives 1 when the viscosity ratio is 1 and vbar and density equal the reference values. vbar *
// density must differ from 1, where the divisor vanishes.
double SStarCorrectionFactor(double viscosityRatio, double vbar, double density) {
  return viscosityRatio * (1.0 - brunvel::kReferencePartialSpecificVolume * brunvel::kWaterDensity) /
         (1.0 - vbar * density);
}

namespace {

// Averages the reciprocals because s* goes with 1 / t: 1000 s and 3000 s give 1500 s, not 2000 s.
// Both times must be non-zero.
double HarmonicMean(double a, double b) { return 2.0 / (1.0 / a + 1.0 / b); }

// The pairing holds when there is a pair, a time for every scan it uses and a speed.
int32_t PairingStatus() {
  // The last pair's later scan is iPairSecond + nScanPairs - 1 = 2 nScanPairs, so five pairs need
  // ten times; an odd scan left over is not paired.
  if (nScanPairs < 1 || iPairSecond != nScanPairs + 1 || !scanTimeDcdt.allocated() ||
      scanTimeDcdt.size() < 2 * nScanPairs)
    return brunvel::kSStarNoPair;
  // Written as a negation so that a NaN speed is refused as well as zero.
  if (!(omegaSqDcdt > 0)) return brunvel::kSStarNoSpeed;
  return 0;
}

}  // namespace

// Writes records that every wavelength reads, so it has to finish before parallel interpolation
// starts.
int32_t DcdtSStarGridSet(const int32_t& flotation, const double& meniscus, const double& base, const double& deltaSStar,
                         const double& sStarFactor) {
  if (const int32_t status = PairingStatus(); status != 0) return status;
  const int32_t n = nDcdtSGridPoints;
  if (n < 2) return brunvel::kSStarBadGrid;
  if (!sStarDcdtGrid.allocated() || sStarDcdtGrid.size() != n) return brunvel::kSStarNoArrays;

  const double b = flotation != 0 ? base : meniscus;
  // The 0.1 cm margin carries the grid past the far end of the cell. With meniscus 5.9 and base
  // 7.2, q is 7.3 / 5.9, ln q about 0.213; for flotation it is 5.8 / 7.2, ln q about -0.216.
  const double q = flotation != 0 ? (meniscus - 0.1) / base : (base + 0.1) / meniscus;
  // With scan times ascending, the first pair has the smallest mean time and so the widest s*
  // range; the later pairs then fit inside its grid.
  const double t0 = HarmonicMean(scanTimeDcdt(iPairSecond), scanTimeDcdt(iPairSecond - nScanPairs));
  double end = std::log(q) * sStarFactor / (omegaSqDcdt * t0);
  // A given step replaces the computed end: 101 points at 1e-13 s end at 1e-11 s, or at -1e-11 s
  // for flotation.
  if (deltaSStar > 0) end = (flotation != 0 ? -1 : 1) * (n - 1) * deltaSStar;
  // Zero is the upper end for flotation and the lower end otherwise, so the grid ascends in both
  // cases.
  const double ends[2] = {flotation != 0 ? end : 0.0, flotation != 0 ? 0.0 : end};
  const int32_t knots[2] = {1, n};
  const int32_t segments = 1;
  DIVIDED_DIFFERENCES(segments, knots, ends, brunvel::ArrayView<double, 1>(sStarDcdtGrid.data(), n), &sStarGridStep);

  if (const int32_t status = SStarGridMatch(n); status != 0) return status;
  for (int32_t i = 1; i <= n; ++i) sStarGrid(i) = sStarDcdtGrid(i);

  // The middle pair: its later scan is (iPairSecond + selected scans) / 2.
  const int32_t later = (iPairSecond + 2 * nScanPairs) / 2;
  // With five pairs, later is (6 + 10) / 2 = 8, matched with scan 3; with four pairs it is 6,
  // matched with scan 2, the lower of the two middle pairs.
  const double tSed = HarmonicMean(scanTimeDcdt(later), scanTimeDcdt(later - nScanPairs));
  refRadiusMid = b;
  sStarScaleMid = sStarFactor / (omegaSqDcdt * tSed);
  return 0;
}

// Works pair by pair: forms the time derivative on the radial grid, turns each radius into s* with
// that pair's own time, then interpolates onto the shared s* grid. The work buffers are local and
// only plane iWavelengthF of dcdt is written, so parallel calls do not collide.
int32_t DCDT_SSTARINTERPOLATE(const int32_t& iWavelengthF, const int32_t& nRGridPoints, const double* rGrid,
                              const int32_t& flotation, const double& meniscus, const double& base,
                              const double& deltaSStar, const double& sStarFactor) {
  if (const int32_t status = PairingStatus(); status != 0) return status;
  const int32_t n = nDcdtSGridPoints;
  if (n < 2 || nRGridPoints < 1) return brunvel::kSStarBadGrid;
  // dcdt may not have more wavelength planes than scans, so the later check of the wavelength
  // against dcdt covers both arrays.
  if (!scans.allocated() || !dcdt.allocated() || scans.extent(1) < nRGridPoints || scans.extent(2) < 2 * nScanPairs ||
      dcdt.extent(1) != n || dcdt.extent(2) < nScanPairs || dcdt.extent(3) > scans.extent(3) ||
      !sStarDcdtGrid.allocated() || sStarDcdtGrid.size() != n)
    return brunvel::kSStarNoArrays;

  // The grid is rebuilt first because each recursive call reads it. The first failure ends the
  // loop, leaving the wavelengths before it recomputed.
  if (iWavelengthF == -1) {
    if (const int32_t status = DcdtSStarGridSet(flotation, meniscus, base, deltaSStar, sStarFactor); status != 0)
      return status;
    for (int32_t w = 1; w <= dcdt.extent(3); ++w)
      if (const int32_t status =
              DCDT_SSTARINTERPOLATE(w, nRGridPoints, rGrid, flotation, meniscus, base, deltaSStar, sStarFactor);
          status != 0)
        return status;
    return 0;
  }
  if (iWavelengthF < 1 || iWavelengthF > dcdt.extent(3)) return brunvel::kSStarNoArrays;

  const int32_t w = iWavelengthF;
  const double b = flotation != 0 ? base : meniscus;
  std::vector<double> sStar(static_cast<size_t>(nRGridPoints)), y(sStar.size());
  std::vector<double> onGrid(static_cast<size_t>(n)), unused(onGrid.size());
  // Each pair's listing goes out as one block, so parallel wavelengths never mix within it.
  const bool listRadial = (dumpDcdtData & 3) != 0, listGrid = (dumpDcdtData & 4) != 0;
  // For 100 points this lists 1 to 4, 51 to 53 and 96 to 100.
  const brunvel::ListRanges radialListed = brunvel::ListRanges::Of(5, 3, 5, nRGridPoints);
  const brunvel::ListRanges gridListed = brunvel::ListRanges::Of(5, 3, 5, n);
  for (int32_t k = 1; k <= nScanPairs; ++k) {
    // With five pairs, k = 1 takes scans 6 and 1, and k = 5 takes scans 10 and 5.
    const int32_t later = iPairSecond + k - 1, earlier = later - nScanPairs;
    const double tSed = HarmonicMean(scanTimeDcdt(later), scanTimeDcdt(earlier));
    // Divides the signal difference below, so the two scans of a pair must have different times.
    const double dtSed = scanTimeDcdt(later) - scanTimeDcdt(earlier);
    const double scale = sStarFactor / (omegaSqDcdt * tSed);
    std::string listing;
    if (listRadial)
      listing += "dc/dt calculation   iScanToFit = " + std::to_string(later) +
                 "start = " + std::to_string(iPairSecond) + " nScans = " + std::to_string(nScans(1)) +
                 " skip = " + std::to_string(nScanPairs) + " tSed = " + brunvel::ListedNumber(tSed, 13) +
                 " dtSed = " + brunvel::ListedNumber(dtSed, 13) + "\n" + brunvel::ListedHeading("iRad", 5) +
                 brunvel::ListedHeading("s*") + brunvel::ListedHeading("dc") + brunvel::ListedHeading("y(iRadius)") +
                 "\n";
    for (int32_t p = 1; p <= nRGridPoints; ++p) {
      // Earlier minus later makes a falling signal positive: 0.50 then 0.42 over 600 s gives about
      // 1.33e-4 per second.
      const float dc = scans(p, earlier, w) - scans(p, later, w);
      y[static_cast<size_t>(p - 1)] = dc / dtSed;
      // Zero at the reference radius b; radii inside b give a negative logarithm, as in flotation,
      // where b is the base.
      sStar[static_cast<size_t>(p - 1)] = std::log(rGrid[p - 1] / b) * scale;
      if (listRadial && !radialListed.Skipped(p))
        listing += brunvel::FortranWrite("(I5)", p) + brunvel::ListedNumber(sStar[static_cast<size_t>(p - 1)]) +
                   brunvel::ListedNumber(dc) + brunvel::ListedNumber(y[static_cast<size_t>(p - 1)]) + "\n";
    }
    const double fill = 0;
    // The interpolation also takes a weight column; y fills that place, and the weights it returns
    // go to unused, which is not read.
    INTERPPAIR_R8(nRGridPoints, sStar.data(), y.data(), y.data(), n, &sStarDcdtGrid(1), onGrid.data(), unused.data(),
                  fill);
    if (listGrid) {
      listing += "Interpolated dc/dt   iWavelengthF = " + std::to_string(w) + " nSGridPoints = " + std::to_string(n) +
                 " iScan-start+1 = " + std::to_string(k) + "\n" + brunvel::ListedHeading("iGrid", 5) +
                 brunvel::ListedHeading("s* grid") + brunvel::ListedHeading("yInterp") + "\n";
      for (int32_t i = 1; i <= n; ++i)
        if (!gridListed.Skipped(i))
          listing += brunvel::FortranWrite("(I5)", i) + brunvel::ListedNumber(sStarDcdtGrid(i)) +
                     brunvel::ListedNumber(onGrid[static_cast<size_t>(i - 1)]) + "\n";
    }
    if (!listing.empty()) brunvel::DcdtListingWrite(listing);
    for (int32_t i = 1; i <= n; ++i) dcdt(i, k, w) = onGrid[static_cast<size_t>(i - 1)];
  }
  return 0;
}
