// The observed data of one run in the form the objective scores: equilibrium
// scans copied unchanged, velocity scans paired (second half interpolated onto
// the first half's radii, earlier minus later scan, combined weights), and the
// first and last fitted point of every scan or pair.
#pragma once

#include <cstdint>
#include <span>

#include "core/data/numerics/arrays.h"
#include "core/fit/run_data_listing.h"

namespace FITDATA {

// First and last point of radii r(1..n) inside the range (lo, hi]: of two
// equal neighbouring radii only the later counts; nStart is the first point
// beyond lo (n when none), nCutoff the last point passed before the first
// beyond hi (n when none is). A range without at least two points (nStart >=
// nCutoff, also when already the first radius lies beyond hi) becomes the
// empty range nStart = 2, nCutoff = 1; `empty` then says so and `found*` keep
// what was found.
struct PointRange {
  int32_t nStart = 0;
  int32_t nCutoff = 0;
  bool empty = false;
  int32_t foundStart = 0;
  int32_t foundCutoff = 0;
};
PointRange PointRangeFind(std::span<const double> r, double lo, double hi);

// PointRangeFind on RADII(1..NPOINTSEXP(curve, run), curve, run) into
// NSTART/NCUTOFF(curve, run); an empty range writes the BAD lines to the
// general log.
void RunPointRangeSet(int32_t run, int32_t curve, double lo, double hi);

// Equilibrium run read from its file: SCANSEQ, WT and RADII from the read
// buffers, the point ranges, and SCANSEQMIN/SCANSEQMAX of the first 50 scans
// over all wavelengths (+inf / -inf for an empty range). The listing gets
// the scans as read.
void EquilibriumRunArraysBuild(int32_t run, double lo, double hi, const RunDataListing& listing);

// Velocity run read from its file (NSCANS already even): the pairs' radii and
// ranges, the interpolated second half, type-4 weights from WLSTDDEV, then
// OBS, WT and the pair extremes DCDTMIN/DCDTMAX (with their points) over all
// wavelengths. signal and weight are the reading's work arrays, (point, scan,
// wavelength). The listing gets the scans as read, the interpolated second
// half and the pair differences.
void VelocityRunArraysBuild(int32_t run, double lo, double hi, brunvel::AllocatableArray<float, 3>& signal,
                            brunvel::AllocatableArray<float, 3>& weight, const RunDataListing& listing);

// Simulated run: every scan is fitted from point 1 to NPOINTSCALC(run).
void SimulatedRunRangesSet(int32_t run);

// The range table of a run for the general log.
void RunRangesLog(int32_t run);

}  // namespace FITDATA
