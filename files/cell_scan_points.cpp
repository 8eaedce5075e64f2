// The scans of a run and the points they hold: appending, finding and removing
// scans, adding columns of points, setting radii and signals, reading points
// back (with or without deleted points and adjustments, as stored or as
// absorbance), and the marks of deleted points.
#include <algorithm>
#include <cmath>

#include "core/data/numerics/physical_constants.h"
#include "files/cell_scan_data.h"

namespace brunvel {

namespace {}  // namespace

// Stores a run's scans as columns of points and reads them back as real signals or absorbance. A
// scan has to exist before a column can be put in it, and a column needs its points before signals
// can be set. Deleting a point only records a (point, column) mark in its scan; the point stays
// stored until BadPointsApply erases it. On the way out, integer counts become reals first, then
// intensity becomes minus its base-10 logarithm (0 for a reading that is not positive), and jitter
// and fringe shifts come off last.
float AbsorbanceFromIntensity(float intensity) {
  return intensity > 0.0f ? static_cast<float>(-std::log10(intensity)) : 0.0f;
}

// All three conditions must hold; otherwise the signal field is already a real number and is used
// as it stands.
bool CellScanData2::HoldsIntegerCounts() const {
  return mwlFormat != 0 && (cellInfo.flags & kCellIntensity) != 0 &&
         (fileIndex.fileFormatFlags & kIndexRawSignalInteger) != 0;
}

float CellScanData2::SignalValue(const ScanPoint& point) const {
  return HoldsIntegerCounts() ? static_cast<float>(point.SignalCount()) : point.signal;
}

// ---- ScanRecord ----

int ScanRecord::ColumnAdd(int32_t column, const std::vector<ScanPoint>& points, int n,
                          std::pair<int32_t, float> offset) {
  ScanColumn& entry = columns.emplace_back();
  entry.column = column;
  // The copy is limited to what the caller supplied, and a negative n counts as none: with 5
  // points, n = 8 copies 5 and n = -1 copies 0.
  const size_t count = std::min(points.size(), static_cast<size_t>(std::max(n, 0)));
  entry.points.assign(points.begin(), points.begin() + count);
  entry.timeOffset = offset.second;
  return static_cast<int>(columns.size());
}

int ScanRecord::BadPointMarkRemove(int32_t column, int32_t point) {
  deletedMarks.erase({point, column});
  return static_cast<int>(deletedMarks.size());
}

int ScanRecord::BadPointsList(int col, std::vector<ScanMark>& out) const {
  out.clear();
  // A column position outside the scan means all columns, not an empty result, so a caller that
  // wants nothing for a bad column must check it first.
  const bool all = col < 0 || col >= static_cast<int>(columns.size());
  for (const auto& [point, column] : deletedMarks) {
    if (all || column == col) out.push_back({scanIndex, point, column});
  }
  return static_cast<int>(out.size());
}

// A negative col clears all marks. Otherwise marks are matched by column number alone, so a col
// past the last column does not mean all here, unlike in BadPointsList. The result is the number
// removed, not the number left.
int ScanRecord::BadPointsClear(int col) {
  if (col < 0) {
    const int n = static_cast<int>(deletedMarks.size());
    deletedMarks.clear();
    return n;
  }
  return static_cast<int>(std::erase_if(deletedMarks, [col](const PointMark& mark) { return mark.second == col; }));
}

// Each mark removes its point from its own column only; within a column the
// marks apply in point order, each later index shifted down by the removals
// before it. nPoints follows the longest column that remains.
int ScanRecord::BadPointsApply() {
  int removed = 0;
  size_t longestBefore = 0, longestAfter = 0;
  for (ScanColumn& column : columns) {
    longestBefore = std::max(longestBefore, column.points.size());
    int k = 0;
    for (const auto& [point, markColumn] : deletedMarks) {
      // Marks are matched with the number stored in the column, not with its position in the scan.
      if (markColumn != column.column) continue;
      // With marks on points 3 and 5, point 3 goes first and k becomes 1; the old point 5 now sits
      // at index 4, which is 5 - 1.
      const int at = point - k;
      // A mark outside the column erases nothing and must not raise k, or the marks after it would
      // be shifted too far.
      if (at < 0 || at >= static_cast<int>(column.points.size())) continue;
      column.points.erase(column.points.begin() + at);
      ++k;
    }
    removed += k;
    longestAfter = std::max(longestAfter, column.points.size());
  }
  // Only the change in the longest column counts: if it had 100 points and the longest now has 98,
  // nPoints drops by 2. The marks stay in the set, so a second call would erase the points that
  // moved into those places.
  params.nPoints = static_cast<int16_t>(params.nPoints - static_cast<int>(longestBefore - longestAfter));
  return removed;
}

// ---- Scans ----

ScanRecord* CellScanData2::ScanAt(int s) { return HasScan(s) ? &scans[s] : nullptr; }
const ScanRecord* CellScanData2::ScanAt(int s) const { return HasScan(s) ? &scans[s] : nullptr; }

// A negative s gives the first scan's parameters, while an s past the end gives null. The pointer
// leads into the stored scan and is not a copy.
const CentrifugeParams* CellScanData2::ScanParams(int s) const {
  if (scans.empty() || s >= ScanCount()) return nullptr;
  return &scans[std::max(s, 0)].params;
}

ScanRecord& CellScanData2::ScanAppend() {
  ScanRecord& scan = scans.emplace_back();
  scan.scanIndex = ScanCount() - 1;
  return scan;
}

// Returns 1 when there is no such scan and 0 on success. Later scans move down one position, so
// positions held by a caller no longer match.
int CellScanData2::ScanDelete(int s) {
  if (!HasScan(s)) return 1;
  scans.erase(scans.begin() + s);
  cellInfo.numScansTaken = static_cast<int16_t>(ScanCount());
  return 0;
}

int CellScanData2::ScanNumber(int s) const { return HasScan(s) ? scans[s].params.scanNum : -1; }

// Turns a scan number into a position by searching from the front; if a number occurs twice, the
// earlier scan is found.
int CellScanData2::ScanIndexOfNumber(int n) const {
  for (int s = 0; s < ScanCount(); ++s) {
    if (scans[s].params.scanNum == n) return s;
  }
  return -1;
}

// Takes the numbers of the first and last scans by position, which are the lowest and highest only
// if the scans are stored in rising order. Both are -1 for an empty run.
void CellScanData2::ScanNumberBounds(int& first, int& last) const {
  first = scans.empty() ? -1 : scans.front().params.scanNum;
  last = scans.empty() ? -1 : scans.back().params.scanNum;
}

// ---- Columns, radii and signals ----

int CellScanData2::WavelengthRecordAdd(int s, int32_t column, float w2t0, const CentrifugeParams& params,
                                       const std::vector<PointTriple>& triples) {
  if (!HasScan(s)) return -1;
  ScanRecord& scan = scans[s];
  // Column numbers already covered by the existing columns are refused: with 3 columns held, 0 to
  // 2 give -3 and 3 is accepted.
  if (column < static_cast<int>(scan.columns.size())) return -3;
  scan.scanIndex = s;
  ScanColumn& entry = scan.columns.emplace_back();
  entry.column = column;
  if (column != 0) {
    const double omega = AngularVelocityFromRpm(params.speedRpm);
    // The growth of the omega-squared-t integral since w2t0, divided by omega squared, gives the
    // elapsed time: a difference of 5e7 at an omega squared of 1e7 gives 5. Column 0 skips this
    // and keeps its default offset.
    entry.timeOffset = static_cast<float>((static_cast<double>(params.w2t) - w2t0) / (omega * omega));
  }
  entry.points.reserve(triples.size());
  for (const PointTriple& triple : triples) entry.points.push_back({triple.radius, triple.signal, 0.0f, triple.stdDev});
  return 0;
}

// Makes room for n default points, none if n is negative, to be filled in later. A
// multi-wavelength run must already have its wavelengths, or the call returns -2.
int CellScanData2::ScanColumnAppend(int s, int n, std::pair<int32_t, float> offset) {
  if (!HasScan(s)) return -1;
  if (IsMultiWavelength() && WavelengthCount() <= 0) return -2;
  ScanColumn& entry = scans[s].columns.emplace_back();
  entry.points.assign(static_cast<size_t>(std::max(n, 0)), ScanPoint{});
  entry.timeOffset = offset.second;
  return 0;
}

int RadiiCompute(int n, uint16_t first, uint16_t last, uint16_t step, std::vector<float>& out) {
  out.clear();
  // The output is emptied before this check, so a refused count leaves no old radii behind.
  if (n < 1 || n > CellScanData2::kMaxPoints) return -2;
  out.reserve(n);
  // A step counts in ten-thousandths while first counts in thousandths, hence the factor 10: first
  // 5800 and step 30 give 5.800, 5.803, 5.806. Here last plays no part.
  if (step != 0) {
    for (int k = 0; k < n; ++k)
      out.push_back(static_cast<float>((first * 10.0 + k * static_cast<double>(step)) / 10000.0));
  } else if (n == 1) {
    out.push_back(static_cast<float>(first / 1000.0));
  } else {
    // Spreads the points evenly with both ends included: 5800 to 7200 over 3 points gives a slope
    // of 0.7 and radii 5.8, 6.5 and 7.2. A single point is handled above because n - 1 would be a
    // zero divisor.
    const double slope = (static_cast<double>(last) - first) / ((n - 1) * 1000.0);
    for (int k = 0; k < n; ++k) out.push_back(static_cast<float>(slope * k + first / 1000.0));
  }
  return 0;
}

int CellScanData2::RadiiSetEquispaced(int s, uint16_t first, uint16_t last, uint16_t step) {
  if (!HasScan(s)) return -1;
  ScanRecord& scan = scans[s];
  scan.radiusFirst = first;
  scan.radiusLast = last;
  scan.radiusStep = step;
  std::vector<float> radii;
  for (ScanColumn& column : scan.columns) {
    // Radii are worked out again for each column from its own length. A column with no points or
    // too many ends the call with -2, after the scan's range and any earlier columns have been
    // changed.
    if (RadiiCompute(static_cast<int>(column.points.size()), first, last, step, radii) != 0) return -2;
    for (size_t k = 0; k < radii.size(); ++k) column.points[k].radius = radii[k];
  }
  return 0;
}

int CellScanData2::ScanPointsSet(int s, int col, const std::vector<float>& radii) {
  if (!HasScan(s)) return -1;
  ScanRecord& scan = scans[s];
  if (scan.params.nPoints < 1 || scan.params.nPoints > kMaxPoints) return -2;
  // Fills the gap up to col with empty columns, each numbered by its position. The caller must
  // pass a col that is not negative.
  while (static_cast<int>(scan.columns.size()) <= col) {
    const auto position = static_cast<int32_t>(scan.columns.size());
    scan.columns.emplace_back().column = position;
  }
  auto& points = scan.columns[col].points;
  // The column only grows. Points beyond the given radii keep the radius they had.
  if (points.size() < radii.size()) points.resize(radii.size());
  for (size_t k = 0; k < radii.size(); ++k) points[k].radius = radii[k];
  return 0;
}

int CellScanData2::ScanSignalsSet(int s, int col, const std::vector<float>& signals,
                                  const std::vector<float>& stdDevs) {
  if (!HasScan(s)) return -1;
  if (col < 0 || col >= static_cast<int>(scans[s].columns.size())) return -3;
  auto& points = scans[s].columns[col].points;
  for (size_t k = 0; k < signals.size(); ++k) {
    // The checked access throws if the column has fewer points than there are signals, or if
    // stdDevs is shorter than signals, so the points must be made first.
    points.at(k).signal = signals[k];
    points.at(k).stdDev = stdDevs.at(k);
  }
  return 0;
}

// ---- Points ----

int CellScanData2::PointCount(int s, int col) const {
  if (!HasScan(s)) return -1;
  if (col < 0 || col >= static_cast<int>(scans[s].columns.size())) return -2;
  return static_cast<int>(scans[s].columns[col].points.size());
}

// Returns the column's point count on success, not the index. The outputs are zeroed first, so
// they read 0 after any failure; an index of -1 gives -4, other bad indices -3.
int CellScanData2::PointGet(int s, int col, int i, float& radius, float& signal, float& stdDev) const {
  radius = signal = stdDev = 0.0f;
  const int n = PointCount(s, col);
  if (n < 0) return n;
  if (i == -1) return -4;
  if (i < 0 || i >= n) return -3;
  const ScanPoint& point = scans[s].columns[col].points[i];
  radius = point.radius;
  signal = SignalValue(point);
  // The conversion follows SignalValue because the logarithm needs a real number: an intensity of
  // 0.1 gives an absorbance of 1.
  if (IsIntensity()) signal = AbsorbanceFromIntensity(signal);
  stdDev = point.stdDev;
  return n;
}

int CellScanData2::PointRadiusGet(int s, int col, int i, float& radius) const {
  float signal = 0.0f, stdDev = 0.0f;
  return PointGet(s, col, i, radius, signal, stdDev);
}

int CellScanData2::PointsCopy(int s, int col, int i, float& radius, bool allowList, std::vector<float>& out) const {
  radius = 0.0f;
  const int n = PointCount(s, col);
  if (n < 0) return n;
  const auto& points = scans[s].columns[col].points;
  // Index -1 asks for all radii. They are added to the end of out, which is not cleared, and
  // radius stays 0.
  if (i == -1) {
    if (!allowList) return -4;
    for (const ScanPoint& point : points) out.push_back(point.radius);
    return n;
  }
  if (i < 0 || i >= n) return -3;
  radius = points[i].radius;
  return n;
}

// Hands the shifts back beside the signal without subtracting them, so the caller decides whether
// to apply them. Any failure to read the point is reported as -3.
int CellScanData2::PointAndAdjustmentGet(int s, int col, int i, float& signal, float& jitter, int8_t& fringe) const {
  signal = jitter = 0.0f;
  fringe = 0;
  if (!HasScan(s)) return -1;
  if (col < 0 || col >= WavelengthCount() || col >= static_cast<int>(scans[s].columns.size())) return -2;
  float radius = 0.0f, stdDev = 0.0f, value = 0.0f;
  const int n = PointGet(s, col, i, radius, value, stdDev);
  if (n < 0) return -3;
  signal = value;
  jitter = scans[s].columns[col].jitterAdjust;
  fringe = scans[s].columns[col].fringeShift;
  return n;
}

int CellScanData2::PointTriplesGet(int s, int col, bool adjust, bool trim, std::vector<PointTriple>& out) const {
  out.clear();
  if (!HasScan(s)) return -1;
  const ScanColumn& column = scans[s].columns.at(col);
  const int n = static_cast<int>(column.points.size());
  const bool withStdDev = (cellInfo.flags & kCellStdDev) != 0;
  for (int i = 0; i < n; ++i) {
    PointTriple triple;
    float stdDev = 0.0f;
    PointGet(s, col, i, triple.radius, triple.signal, stdDev);
    if (adjust) triple.signal = triple.signal - column.jitterAdjust - column.fringeShift;
    triple.stdDev = withStdDev ? stdDev : 0.0f;
    out.push_back(triple);
  }
  // Drops points with radius 0 from the end only; one in the middle stays. The return value is
  // still the full count: 5 points with 2 such at the end leave 3 in out and return 5.
  if (trim) {
    while (!out.empty() && out.back().radius == 0.0f) out.pop_back();
  }
  return n;
}

int CellScanData2::ScanPointsGet(int s, int col, bool adjust, bool skipDeleted, bool absorbance,
                                 std::vector<ScanPoint>& points, std::vector<int32_t>& indices, int& markCount,
                                 std::vector<uint32_t>* mask) const {
  points.clear();
  indices.clear();
  markCount = 0;
  if (!HasScan(s)) return 0;
  if (IsMultiWavelength() && (col < 0 || col >= WavelengthCount())) return 0;
  const ScanRecord& scan = scans[s];
  const ScanColumn& column = scan.columns.at(col);
  const int n = static_cast<int>(column.points.size());
  std::vector<ScanMark> marks;
  // Counts the marks listed for the column, including any that lie outside its points, so it can
  // exceed the number of points left out.
  markCount = scan.BadPointsList(col, marks);

  if (skipDeleted) {
    // One pass over points and marks together is enough because the marks come in point order. The
    // indices kept beside the points lead back to their places in the stored column.
    size_t next = 0;  // the next mark, in point order
    for (int i = 0; i < n; ++i) {
      while (next < marks.size() && marks[next].point < i) ++next;
      if (next < marks.size() && marks[next].point == i) continue;
      points.push_back(column.points[i]);
      indices.push_back(i);
    }
  } else {
    if (mask != nullptr) {
      // One bit per point, rounded up to whole words: 70 points need 3 words, and a mark on point
      // 37 sets bit 5 of word 1. A longer mask keeps its extra words unchanged.
      const size_t words = (static_cast<size_t>(n) + 31) / 32;
      if (mask->size() < words) mask->resize(words);
      std::fill(mask->begin(), mask->begin() + words, 0u);
      for (const ScanMark& mark : marks) {
        if (mark.point >= 0 && mark.point < n) (*mask)[mark.point / 32] |= uint32_t{1} << (mark.point % 32);
      }
    }
    points = column.points;
    indices.resize(n);
    for (int i = 0; i < n; ++i) indices[i] = i;
  }
  // Counts are turned into reals whichever points are given: leaving deleted
  // points out must not hand the counts' raw bits on as signals.
  if (HoldsIntegerCounts()) {
    for (ScanPoint& point : points) point.signal = static_cast<float>(point.SignalCount());
  }
  // Must come after the counts are made real and before the shifts are subtracted, since the
  // shifts apply to the converted signal.
  if (absorbance && IsIntensity()) {
    for (ScanPoint& point : points) point.signal = AbsorbanceFromIntensity(point.signal);
  }
  if (adjust) {
    for (ScanPoint& point : points) point.signal = point.signal - column.fringeShift - column.jitterAdjust;
  }
  return static_cast<int>(points.size());
}

int CellScanData2::ScanColumnPointsGet(int s, int col, bool adjust, bool absorbance, std::vector<ScanPoint>& points,
                                       std::vector<int32_t>& indices, std::vector<ScanMark>& marks) const {
  marks.clear();
  int markCount = 0;
  const int n = ScanPointsGet(s, col, adjust, false, absorbance, points, indices, markCount);
  // Repeats the column test of ScanPointsGet, because BadPointsList would answer a column out of
  // range with the marks of all columns.
  const bool columnValid = !IsMultiWavelength() || (col >= 0 && col < WavelengthCount());
  if (HasScan(s) && columnValid) scans[s].BadPointsList(col, marks);
  return n;
}

// Finds the unbroken run of positive readings around the middle, from first up to but not
// including last. With 10 points and zeros at 2 and 8, the search starts at 5 and gives first = 3,
// last = 8. Data that is not intensity keeps its whole range.
void CellScanData2::PositiveRangeGet(const ScanRecord& scan, int col, int& first, int& last) const {
  const auto& points = scan.columns.at(col).points;
  const int n = static_cast<int>(points.size());
  first = 0;
  last = n;
  if (!IsIntensity()) return;
  const int m = n / 2;
  for (int j = m; j < n; ++j) {
    if (SignalValue(points[j]) <= 0.0f) {
      last = j;
      break;
    }
  }
  for (int i = m - 1; i >= 0; --i) {
    if (SignalValue(points[i]) <= 0.0f) {
      first = i + 1;
      break;
    }
  }
}

// ---- Deleted points ----

int CellScanData2::ScanMarkAdd(int s, int32_t column, int32_t point) {
  if (!HasScan(s)) return 0;
  // The point is not checked against the column here; the code that reads or applies marks has to
  // cope with one outside it.
  scans[s].deletedMarks.insert({point, column});
  return static_cast<int>(scans[s].deletedMarks.size());
}

int CellScanData2::DeletedPointsClear(int s, int col) {
  if (s >= ScanCount()) return -1;
  // A negative s covers all scans. In an empty run the range becomes 0 to -1, so the loop does
  // nothing.
  const int s0 = s < 0 ? 0 : s, s1 = s < 0 ? ScanCount() - 1 : s;
  int cleared = 0;
  for (int k = s0; k <= s1; ++k) cleared += scans[k].BadPointsClear(col < 0 ? -1 : col);
  cellInfo.nDeletedScanPoints = static_cast<uint8_t>(cellInfo.nDeletedScanPoints - cleared);
  return cleared;
}

int CellScanData2::BadPointsCollect(std::vector<DeletedPointEntry>& out) const {
  out.clear();
  for (int s = 0; s < ScanCount(); ++s) {
    for (const auto& [point, column] : scans[s].deletedMarks) {
      DeletedPointEntry entry{s, column, point, 0.0f, 0.0f};
      float stdDev = 0.0f;
      // A successful read also proves that the column position is valid for the lookup below. A
      // mark with no point behind it is still listed, with zero radius and signal.
      if (PointGet(s, column, point, entry.radius, entry.signal, stdDev) >= 0) {
        const ScanColumn& held = scans[s].columns[column];
        entry.signal = entry.signal - held.fringeShift - held.jitterAdjust;
      } else {
        entry.radius = entry.signal = 0.0f;
      }
      out.push_back(entry);
    }
  }
  return static_cast<int>(out.size());
}

int CellScanData2::BadPointsGet(int s, std::vector<ScanMark>& out) const {
  if (s == -1) {
    out.clear();
    std::vector<ScanMark> one;
    for (const ScanRecord& scan : scans) {
      // Only column 0 is asked for. BadPointsList clears its output each time, so each scan's
      // marks go through a separate list before being joined.
      scan.BadPointsList(0, one);
      out.insert(out.end(), one.begin(), one.end());
    }
    return static_cast<int>(out.size());
  }
  if (!HasScan(s)) return -1;
  return scans[s].BadPointsList(0, out);
}

// Rebuilds the count and each scan's flag from badScanSet, which holds scan positions rather than
// scan numbers. Call it after the set or the order of scans changes, as a flag set directly on a
// scan is overwritten here.
void CellScanData2::BadScanFlagsUpdate() {
  cellInfo.nBadScans = static_cast<int16_t>(cellInfo.badScanSet.size());
  for (int s = 0; s < ScanCount(); ++s) scans[s].badScan = cellInfo.badScanSet.count(static_cast<int16_t>(s)) != 0;
}

}  // namespace brunvel
