// Fit arrays and point ranges of one run.
#include "core/fit/run_fit_arrays.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "core/data/numerics/grid_interpolation.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/services/cell_data_fetch.h"
#include "core/data/text/fortran_format.h"
#include "core/fit/fit_log_lines.h"

namespace FITDATA {
namespace {

using brunvel::ArrayView;
using brunvel::FortranWrite;

// Of two equal neighbours only the later one counts.
bool SkippedNeighbour(std::span<const double> r, size_t i) { return i + 1 < r.size() && r[i] == r[i + 1]; }

// Logs the positions the search found, not the 2 and 1 stored for an empty range. Radii are
// printed with 17 significant digits, enough to tell any two different doubles apart, so true
// duplicates can be recognised.
void BadRangeLog(int32_t run, int32_t curve, double lo, double hi, const PointRange& range,
                 std::span<const double> r) {
  std::string text = FortranWrite(
      "('* BAD set of radii: iRun = ',I0,2X,'iScan = ',I0,2X,'Rmcutoff = ',ES23.16,2X,'Rcutoff = ',ES23.16,2X,"
      "'nStart(iScan, iRun) = ',I0,2X,'nCutoff(iScan, iRun) = ',I0)",
      run, curve, lo, hi, range.foundStart, range.foundCutoff);
  for (size_t i = 0; i < r.size(); ++i) text += '\n' + FortranWrite("(I5,2X,ES23.16)", static_cast<int32_t>(i + 1), r[i]);
  GeneralLogLines(text);
}

std::span<const double> RadiiOf(int32_t curve, int32_t run) {
  // A negative count gives an empty span, and a count above the column length is cut, so the span
  // never leaves this curve's column of RADII.
  const int64_t n = std::clamp<int64_t>(RUNINFO::NPOINTSEXP(curve, run), 0, SCANDATA::RADII.extent(1));
  return {&SCANDATA::RADII(1, curve, run), static_cast<size_t>(n)};
}

// The scans of the run as read, one listing per scan and wavelength.
void ReadScansList(const RunDataListing& listing, int32_t run) {
  // Leaving here avoids formatting a title for each scan and wavelength when the listing is off.
  if (!listing.enabled) return;
  for (int32_t s = 1; s <= RUNINFO::NSCANS(run); ++s) {
    for (int32_t w = 1; w <= RUNINFO::NWL(run); ++w) {
      RunDataListingWrite(
          listing,
          FortranWrite("('Scan data for fit ',I0,' run ',I0,' scan ',I0,' wavelength ',I0)", listing.fit, run, s, w),
          RUNINFO::NPOINTSEXP(s, run), [&](int32_t j, double& r, double& y, double& wt) {
            r = CELLDATA::R_XL(j, s);
            y = CELLDATA::Y_XL(j, w, s);
            wt = CELLDATA::W_XL(j, w, s);
          });
    }
  }
}

}  // namespace

// Two passes over the radii find the start and the cutoff. For radii 5.9, 6.0, 6.0, 6.1 and the
// range 5.95 to 6.2, point 2 is skipped as a duplicate, so the start is 3; nothing lies beyond
// 6.2, so the cutoff is 4. With an upper limit of 6.05 the cutoff is also 3, and the range counts
// as empty.
PointRange PointRangeFind(std::span<const double> r, double lo, double hi) {
  const int32_t n = static_cast<int32_t>(r.size());
  PointRange range;
  range.foundStart = n;
  for (size_t i = 0; i < r.size(); ++i) {
    if (SkippedNeighbour(r, i)) continue;
    if (r[i] > lo) {
      range.foundStart = static_cast<int32_t>(i + 1);
      break;
    }
  }
  // Staying at 0 records that the very first radius was already beyond hi, which makes the range
  // empty below.
  int32_t lastPassed = 0;
  bool stopped = false;
  for (size_t i = 0; i < r.size() && !stopped; ++i) {
    if (SkippedNeighbour(r, i)) continue;
    if (r[i] > hi) {
      stopped = true;
    } else {
      lastPassed = static_cast<int32_t>(i + 1);
    }
  }
  range.foundCutoff = stopped ? lastPassed : n;
  range.empty = range.foundStart >= range.foundCutoff;
  // Start 2 and cutoff 1 make a loop from nStart to nCutoff run zero times, so users of the range
  // need no separate test for emptiness.
  range.nStart = range.empty ? 2 : range.foundStart;
  range.nCutoff = range.empty ? 1 : range.foundCutoff;
  return range;
}

// Reads the radii from SCANDATA::RADII, so that column and its point count must be filled first.
// The curve is a scan in equilibrium runs and a scan pair in velocity runs.
void RunPointRangeSet(int32_t run, int32_t curve, double lo, double hi) {
  const std::span<const double> r = RadiiOf(curve, run);
  const PointRange range = PointRangeFind(r, lo, hi);
  RUNINFO::NSTART(curve, run) = range.nStart;
  RUNINFO::NCUTOFF(curve, run) = range.nCutoff;
  if (range.empty) BadRangeLog(run, curve, lo, hi, range, r);
}

void EquilibriumRunArraysBuild(int32_t run, double lo, double hi, const RunDataListing& listing) {
  ReadScansList(listing, run);
  const int32_t scans = RUNINFO::NSCANS(run);
  const int32_t wavelengths = RUNINFO::NWL(run);
  for (int32_t s = 1; s <= scans; ++s) {
    const int32_t n = RUNINFO::NPOINTSEXP(s, run);
    // A scan without points has nothing to copy, but it still gets its empty range in the loop
    // below.
    if (n < 1) continue;
    for (int32_t w = 1; w <= wavelengths; ++w) {
      for (int32_t j = 1; j <= n; ++j) {
        SCANDATA::SCANSEQ(j, w, s, run) = CELLDATA::Y_XL(j, w, s);
        SCANDATA::WT(j, w, s, run) = CELLDATA::W_XL(j, w, s);
      }
    }
    for (int32_t j = 1; j <= n; ++j) SCANDATA::RADII(j, s, run) = CELLDATA::R_XL(j, s);
  }
  // This has to follow the copying above, because the range search works on the stored radii and
  // not on the read buffer.
  for (int32_t s = 1; s <= scans; ++s) RunPointRangeSet(run, s, lo, hi);
  for (int32_t s = 1; s <= std::min(scans, brunvel::kMaxScanSequences); ++s) {
    // Starting from the infinities lets any fitted value replace them; with an empty range the
    // inner loop does not run and they remain as the result.
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    for (int32_t w = 1; w <= wavelengths; ++w) {
      for (int32_t j = RUNINFO::NSTART(s, run); j <= RUNINFO::NCUTOFF(s, run); ++j) {
        const float value = static_cast<float>(SCANDATA::SCANSEQ(j, w, s, run));
        low = std::min(low, value);
        high = std::max(high, value);
      }
    }
    SCANDATA::SCANSEQMIN(s, run) = low;
    SCANDATA::SCANSEQMAX(s, run) = high;
  }
}

void VelocityRunArraysBuild(int32_t run, double lo, double hi, brunvel::AllocatableArray<float, 3>& signal,
                            brunvel::AllocatableArray<float, 3>& weight, const RunDataListing& listing) {
  ReadScansList(listing, run);
  // Scan p is paired with scan p + pairs: 40 scans give 20 pairs, and scan 1 goes with scan 21.
  // The cap also moves the partner, because the second half starts right after the last pair
  // number.
  const int32_t pairs = std::min(RUNINFO::NSCANS(run) / 2, brunvel::kMaxScanPairs);
  const int32_t wavelengths = RUNINFO::NWL(run);
  const int64_t rows = signal.extent(1);
  // First half: the signals and weights as read, the pairs' radii and ranges.
  for (int32_t p = 1; p <= pairs; ++p) {
    const int32_t n = RUNINFO::NPOINTSEXP(p, run);
    for (int32_t w = 1; w <= wavelengths; ++w) {
      for (int32_t j = 1; j <= n; ++j) {
        signal(j, p, w) = CELLDATA::Y_XL(j, w, p);
        weight(j, p, w) = CELLDATA::W_XL(j, w, p);
      }
    }
    for (int32_t j = 1; j <= n; ++j) SCANDATA::RADII(j, p, run) = CELLDATA::R_XL(j, p);
    RunPointRangeSet(run, p, lo, hi);
  }
  // Second half: each later scan onto its partner's radii.
  for (int32_t k = pairs + 1; k <= 2 * pairs; ++k) {
    // n is the later scan's own point count and m its partner's. The interpolated columns have m
    // points, and m governs their use from here on.
    const int32_t n = RUNINFO::NPOINTSEXP(k, run);
    const int32_t m = RUNINFO::NPOINTSEXP(k - pairs, run);
    // Without partner radii there is no grid to interpolate onto.
    if (m < 1) continue;
    for (int32_t w = 1; w <= wavelengths; ++w) {
      INTERPPAIR_R4(n, &CELLDATA::R_XL(1, k), &CELLDATA::Y_XL(1, w, k), &CELLDATA::W_XL(1, w, k), m,
                    &SCANDATA::RADII(1, k - pairs, run), &signal(1, k, w), &weight(1, k, w), 0.0f);
      RunDataListingWrite(
          listing,
          FortranWrite("('Interpolated 2nd half data for fit ',I0,' run ',I0,' scan ',I0)", listing.fit, run, k), m,
          [&](int32_t j, double& r, double& y, double& wt) {
            r = SCANDATA::RADII(j, k - pairs, run);
            y = signal(j, k, w);
            wt = weight(j, k, w);
          });
    }
  }
  // One noise value per wavelength replaces the points' weights.
  if (RUNINFO::cellWeight(run).type == 4) {
    for (int32_t w = 1; w <= wavelengths; ++w) {
      const double sigma = SCANDATA::WLSTDDEV(w, run);
      // The weight is the inverse variance: a deviation of 0.01 gives 10000. A deviation that is
      // not positive gives weight 0 instead of a division by zero.
      const float value = sigma > 0.0 ? static_cast<float>(1.0 / (sigma * sigma)) : 0.0f;
      for (int32_t s = 1; s <= 2 * pairs; ++s) {
        // Second-half scans now lie on their partner's radii, so the partner's point count
        // applies. This step must come after the interpolation, which writes the same weights, and
        // before the differences, which combine them.
        const int32_t n = RUNINFO::NPOINTSEXP(s <= pairs ? s : s - pairs, run);
        for (int32_t j = 1; j <= n; ++j) weight(j, s, w) = value;
      }
    }
  }
  // Differences of every pair, wavelength by wavelength; the extremes of all
  // wavelengths together.
  std::vector<double> difference(static_cast<size_t>(rows * pairs));
  // These work arrays hold one wavelength at a time and are overwritten by the next, so their
  // contents are copied out within the loop.
  std::vector<float> pairWeight(difference.size());
  std::vector<float> low(static_cast<size_t>(pairs)), high(low.size());
  std::vector<int32_t> lowAt(low.size()), highAt(low.size());
  for (int32_t p = 1; p <= pairs; ++p) {
    // The start values lie far outside ordinary signals, so the first wavelength's extremes
    // replace them. A point number of 0 means that no extreme was taken.
    SCANDATA::DCDTMIN(p, run) = 1e30f;
    SCANDATA::DCDTMAX(p, run) = -1e30f;
    SCANDATA::DCDTMINAT(p, run) = 0;
    SCANDATA::DCDTMAXAT(p, run) = 0;
  }
  const ArrayView<const double, 2> radii(&SCANDATA::RADII(1, 1, run), SCANDATA::RADII.extent(1),
                                         SCANDATA::RADII.extent(2));
  const std::span<const int32_t> points(&RUNINFO::NPOINTSEXP(1, run), static_cast<size_t>(pairs));
  // Without pairs the work arrays are empty and there is nothing to subtract, so the whole step is
  // skipped.
  for (int32_t w = 1; w <= wavelengths && pairs > 0; ++w) {
    const ArrayView<const float, 2> y(&signal(1, 1, w), rows, signal.extent(2));
    const ArrayView<const float, 2> wt(&weight(1, 1, w), rows, weight.extent(2));
    const ArrayView<double, 2> diff(difference.data(), rows, pairs);
    const ArrayView<float, 2> pairw(pairWeight.data(), rows, pairs);
    CELLDATA::SCANPAIR_DIFFERENCES(2 * pairs, points, radii, y, wt, lo, hi, diff, pairw, low, lowAt, high, highAt);
    for (int32_t p = 1; p <= pairs; ++p) {
      for (int32_t j = 1; j <= points[static_cast<size_t>(p - 1)]; ++j) {
        // The difference arrays are indexed by point and pair, the stored ones by point,
        // wavelength, pair and run.
        SCANDATA::OBS(j, w, p, run) = diff(j, p);
        SCANDATA::WT(j, w, p, run) = pairw(j, p);
      }
      RunDataListingWrite(listing,
                          FortranWrite("('Difference of scan pairs for fit ',I0,' run ',I0,' scan ',I0,' - scan ',I0)",
                                       listing.fit, run, p, p + pairs),
                          points[static_cast<size_t>(p - 1)], [&](int32_t j, double& r, double& y, double& wt) {
                            r = SCANDATA::RADII(j, p, run);
                            y = SCANDATA::OBS(j, w, p, run);
                            wt = SCANDATA::WT(j, w, p, run);
                          });
      const size_t i = static_cast<size_t>(p - 1);
      // The strict comparison keeps the earlier wavelength's point when two wavelengths share the
      // same extreme; the maximum below works alike.
      if (low[i] < SCANDATA::DCDTMIN(p, run)) {
        SCANDATA::DCDTMIN(p, run) = low[i];
        SCANDATA::DCDTMINAT(p, run) = lowAt[i];
      }
      if (high[i] > SCANDATA::DCDTMAX(p, run)) {
        SCANDATA::DCDTMAX(p, run) = high[i];
        SCANDATA::DCDTMAXAT(p, run) = highAt[i];
      }
    }
  }
}

void SimulatedRunRangesSet(int32_t run) {
  for (int32_t s = 1; s <= RUNINFO::NSCANS(run); ++s) {
    RUNINFO::NSTART(s, run) = 1;
    // Simulated scans share the run's one calculated point count, so no radius search is needed.
    RUNINFO::NCUTOFF(s, run) = RUNINFO::NPOINTSCALC(run);
  }
}

// Prints the ranges as stored, so it belongs after they are set; an empty range shows as 2 and 1.
void RunRangesLog(int32_t run) {
  std::string text = FortranWrite("(' nScans(',I0,') = ',I5)", run, RUNINFO::NSCANS(run));
  text += '\n' + FortranWrite("(' Scan   nStart  nCutoff for run ',I0)", run);
  for (int32_t s = 1; s <= RUNINFO::NSCANS(run); ++s)
    text += '\n' + FortranWrite("(I5,I8,I6)", s, RUNINFO::NSTART(s, run), RUNINFO::NCUTOFF(s, run));
  GeneralLogLines(text);
}

}  // namespace FITDATA
