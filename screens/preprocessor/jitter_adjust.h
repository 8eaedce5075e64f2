// The jitter adjustment: every scan of a speed stage is shifted so that its
// mean corrected signal near one radius becomes zero, with the point search
// and the stage bounds it and the integral-fringe matching share.
#pragma once

#include <span>
#include <utility>

namespace brunvel {

class CellScanData2;

// Points averaged on each side of the fringe-matching radius.
inline constexpr int kFringeWindowHalfWidth = 10;

// The first scan of stage k and its number of scans: up to the next stage's
// first scan, or to the run's scan count for the last stage and for a stage
// whose following table entry is 0.
int StageFirstScan(const CellScanData2& run, int stage);
int StageScanCount(const CellScanData2& run, int stage);

// The radius of point i of scan s at column 0; 0 when there is no such point.
float PointRadiusGet(const CellScanData2& run, int s, int i);

// The point of scan s (column 0) nearest radius x, ties to the lower index;
// 0 below the first radius (and for a scan whose radii are all equal), the
// last point above the last radius.
int NearestPointIndex(const CellScanData2& run, int s, float x);

// For k = first..last, scan a = stageStart + k: adds to sums[k] the mean
// corrected signal of column c over the points from the nearest to x less h
// to it plus h (cut at the scan's ends). A scan with no points there keeps its
// value. Returns the value of the last scan.
float WindowMeansAdd(const CellScanData2& run, int stageStart, int c, int first, int last, float x, int h,
                     std::span<float> sums);

// The columns the adjustments work on: every wavelength column of a
// multi-wavelength run, else column 0.
int AdjustmentColumnCount(const CellScanData2& run);

// The jitter adjustment of stage `stage` at its xJitterAdjust with h points on
// each side, in every column: afterwards every scan's window mean is zero.
// Other stages are untouched. False when the stage has no jitter radius.
bool JitterAdjust(CellScanData2& run, int stage, int h);

// The radii of the stripe ends around x: the points h before and after the
// point of scan 0 nearest x, at the first plotted column; (0, 0) without one.
std::pair<float, float> StripeRadii(const CellScanData2& run, float x, int h);

}  // namespace brunvel
