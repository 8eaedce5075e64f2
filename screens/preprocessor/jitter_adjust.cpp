// The jitter adjustment and the point search around a radius.
#include "screens/preprocessor/jitter_adjust.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "files/cell_scan_data.h"

namespace brunvel {

// Removes the offset between the scans of a speed stage by averaging their signal near one radius.
// The stage functions give the range of scans, NearestPointIndex finds the centre of the window,
// and WindowMeansAdd adds each scan's remaining corrected mean to a running value. JitterAdjust
// feeds the stored adjustments through it and writes the sums back. StripeRadii uses the same
// point search to give the ends of the window as radii.
int StageFirstScan(const CellScanData2& run, int stage) {
  if (stage < 0 || stage >= CellInfo::kMaxSpeeds) return 0;
  return std::clamp<int>(run.cellInfo.scanAtSpeed[stage], 0, run.ScanCount());
}

int StageScanCount(const CellScanData2& run, int stage) {
  if (stage < 0 || stage >= CellInfo::kMaxSpeeds) return 0;
  const CellInfo& info = run.cellInfo;
  const int start = StageFirstScan(run, stage);
  int end = run.ScanCount();
  // A next entry of 0 means no further stage was recorded. With 100 scans and a table of 0, 40,
  // stage 0 gets 40 scans and stage 1 gets 60.
  if (stage + 1 < std::min<int>(CellInfoStageCount(info), CellInfo::kMaxSpeeds) && info.scanAtSpeed[stage + 1] != 0)
    end = std::min<int>(info.scanAtSpeed[stage + 1], run.ScanCount());
  // A table whose entries decrease gives an empty stage, not a negative count.
  return std::max(end - start, 0);
}

float PointRadiusGet(const CellScanData2& run, int s, int i) {
  float radius = 0.0f;
  return run.PointRadiusGet(s, 0, i, radius) < 0 ? 0.0f : radius;
}

int NearestPointIndex(const CellScanData2& run, int s, float x) {
  const ScanRecord* scan = run.ScanAt(s);
  if (scan == nullptr || scan->columns.empty()) return 0;
  const int n = scan->PointCount(0);
  if (n <= 0) return 0;
  const auto radius = [&](int i) { return PointRadiusGet(run, s, i); };
  const float r0 = radius(0);
  if (x < r0) return 0;
  const float rL = radius(n - 1);
  if (x > rL) return n - 1;
  // Guesses the index as if radii were evenly spaced, then walks to the right place, so the radii
  // must ascend. For 101 points from 6.0 to 7.0 and x = 6.5, the guess is 0.5 * 100.5, cut to 50.
  // The rL > r0 test avoids dividing by zero.
  int i = rL > r0 ? static_cast<int>((x - r0) / (rL - r0) * (n - 0.5)) : 0;
  i = std::clamp(i, 0, n - 1);
  if (x >= radius(i)) {
    while (i + 1 < n && radius(i + 1) <= x) ++i;
  } else {
    while (i > 0 && radius(i) > x) --i;
  }
  if (i + 1 < n && std::fabs(radius(i + 1) - x) < std::fabs(radius(i) - x)) return i + 1;
  return i;
}

float WindowMeansAdd(const CellScanData2& run, int stageStart, int c, int first, int last, float x, int h,
                     std::span<float> sums) {
  float value = 0.0f;
  for (int k = first; k <= last && k >= 0 && k < static_cast<int>(sums.size()); ++k) {
    const int a = stageStart + k;
    const ScanRecord* scan = run.ScanAt(a);
    if (scan != nullptr && c >= 0 && c < static_cast<int>(scan->columns.size())) {
      const int n = scan->PointCount(c);
      // The centre is searched in column 0 even when column c is averaged, so the columns of a
      // scan are taken to share their radii.
      const int e = NearestPointIndex(run, a, x);
      const int from = std::max(0, e - h), to = std::min(e + h, n - 1);
      double sum = 0.0;
      int used = 0;
      for (int i = from; i <= to; ++i) {
        float signal = 0.0f, jitter = 0.0f;
        int8_t fringe = 0;
        if (run.PointAndAdjustmentGet(a, c, i, signal, jitter, fringe) < 0) continue;
        // Subtracting the present adjustment leaves the remaining error. With 0.10 stored and a
        // corrected mean of 0.03, the sum becomes 0.13 and the new mean is zero.
        sum += signal - (fringe + jitter);
        ++used;
      }
      // An empty window leaves the scan as it was rather than storing 0/0.
      if (used > 0) sums[k] = static_cast<float>(sums[k] + sum / used);
    }
    value = sums[k];
  }
  return value;
}

int AdjustmentColumnCount(const CellScanData2& run) {
  return run.IsMultiWavelength() ? std::max(run.WavelengthCount(), 1) : 1;
}

bool JitterAdjust(CellScanData2& run, int stage, int h) {
  if (stage < 0 || stage >= CellInfo::kMaxSpeeds || run.ScanCount() == 0) return false;
  const float x = run.cellInfo.xJitterAdjust[stage];
  if (x < 0.0f) return false;
  const int first = StageFirstScan(run, stage), count = StageScanCount(run, stage);
  std::vector<float> offsets;
  for (int c = 0; c < AdjustmentColumnCount(run); ++c) {
    // Scans without this column keep their values; the others take the mean.
    offsets.assign(run.scans.size(), 0.0f);
    for (size_t s = 0; s < run.scans.size(); ++s) {
      if (c < static_cast<int>(run.scans[s].columns.size())) offsets[s] = run.scans[s].columns[c].jitterAdjust;
    }
    // The subspan makes sums[k] belong to scan first + k. StageFirstScan's clamp keeps first
    // within the run, and an empty stage passes last = -1, so nothing changes.
    WindowMeansAdd(run, first, c, 0, count - 1, x, h, std::span<float>(offsets).subspan(first));
    for (size_t s = 0; s < run.scans.size(); ++s) {
      if (c < static_cast<int>(run.scans[s].columns.size())) run.scans[s].columns[c].jitterAdjust = offsets[s];
    }
  }
  return true;
}

std::pair<float, float> StripeRadii(const CellScanData2& run, float x, int h) {
  const ScanRecord* scan = run.ScanAt(0);
  if (scan == nullptr) return {0.0f, 0.0f};
  int k = -1;
  for (size_t j = 0; j < run.wavelengthsToPlot.size(); ++j) {
    if (run.wavelengthsToPlot[j]) {
      k = static_cast<int>(j);
      break;
    }
  }
  // An empty plot mask falls back to column 0, while a mask with nothing set gives (0, 0).
  if (k < 0 && run.wavelengthsToPlot.empty()) k = 0;
  if (k < 0 || k >= static_cast<int>(scan->columns.size()) || scan->PointCount(k) == 0) return {0.0f, 0.0f};
  const int n = scan->PointCount(k);
  const int e = NearestPointIndex(run, 0, x);
  float left = 0.0f, right = 0.0f;
  run.PointRadiusGet(0, k, std::max(e - h, 0), left);
  run.PointRadiusGet(0, k, std::min(e + h, n - 1), right);
  return {left, right};
}

}  // namespace brunvel
