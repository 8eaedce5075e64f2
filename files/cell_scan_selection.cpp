// The scans of a run as a set: the selection, the speed stages of a
// multi-speed run, the jitter and integral-fringe adjustments per scan and
// column, and the running extremes of radius and signal.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "files/cell_scan_data.h"

namespace brunvel {

// ---- Selection ----

void CellScanData2::SelectionResize() { selectedScans.resize(scans.size(), false); }

// Resizing first gives scans appended since the last call a flag of their own, so the fill covers
// the whole run.
void CellScanData2::SelectionClear() {
  SelectionResize();
  std::fill(selectedScans.begin(), selectedScans.end(), false);
}

// An index outside the run, negative ones included, throws std::out_of_range from at().
void CellScanData2::ScanDeselect(int s) {
  SelectionResize();
  selectedScans.at(s) = false;
}

// Adds to the selection and leaves earlier flags set. A negative last means the single scan first,
// and last is cut to the final scan: with 5 scans, (3, 9) selects 3 and 4, (-1, -1) selects scan
// 0, and (7, 9) selects nothing.
void CellScanData2::ScanRangeSelect(int first, int last) {
  SelectionResize();
  if (first < 0) first = 0;
  if (last < 0) last = first;
  last = std::min(last, ScanCount() - 1);
  for (int s = first; s <= last; ++s) selectedScans[s] = true;
}

void CellScanData2::SelectionSet(const std::vector<bool>& bits) {
  selectedScans = bits;
  // Runs after the copy, so bits beyond the last scan are dropped and scans the caller gave no bit
  // for are unselected.
  SelectionResize();
}

// The search starts after s, so -1 begins at scan 0 and passing each result back in walks the
// selection in rising order until -1.
int CellScanData2::NextSelectedScan(int s) const { return NextSetBit(selectedScans, s); }

int CellScanData2::SelectedScanCount() const {
  return static_cast<int>(std::count(selectedScans.begin(), selectedScans.end(), true));
}

// Scan s goes to bit s % 32 of word s / 32, lowest bit first: with 40 scans there are 2 words, and
// scan 33 sets bit 1 of word 1. The return value is the number of words, not of selected scans.
int CellScanData2::SelectionToMask(std::vector<uint32_t>& words) {
  SelectionResize();
  const size_t count = (scans.size() + 31) / 32;
  words.assign(count, 0u);
  for (size_t s = 0; s < scans.size(); ++s) {
    if (selectedScans[s]) words[s / 32] |= uint32_t{1} << (s % 32);
  }
  return static_cast<int>(count);
}

// With at least one scan selected, the result is the width of the span, gaps included: scans 2 and
// 5 alone give 4.
int CellScanData2::SelectedScanBounds(int& first, int& last) const {
  first = NextSelectedScan(-1);
  last = -1;
  for (int s = static_cast<int>(selectedScans.size()) - 1; s >= 0; --s) {
    if (selectedScans[s]) {
      last = s;
      break;
    }
  }
  return last - first + 1;
}

// ---- Speeds and stages ----

int CellScanData2::ScanSpeed(int s) const {
  const ScanRecord* scan = ScanAt(s);
  return scan == nullptr ? -1 : scan->params.speedRpm;
}

// For an empty run it returns 0 before the division, leaving lowest at INT32_MAX and highest at
// -1.
int CellScanData2::SpeedAverageSet(bool setNominal, int& lowest, int& highest) {
  lowest = INT32_MAX;
  highest = -1;
  if (scans.empty()) return 0;
  // 64 bits are needed: at 50000 rpm a 32-bit sum would overflow after 42949 scans.
  int64_t sum = 0;
  for (const ScanRecord& scan : scans) {
    sum += scan.params.speedRpm;
    lowest = std::min(lowest, scan.params.speedRpm);
    highest = std::max(highest, scan.params.speedRpm);
  }
  const int64_t count = static_cast<int64_t>(scans.size());
  // Adding half the count rounds to the nearest rpm: 3000 and 3001 give (6001 + 1) / 2 = 3001.
  const int mean = static_cast<int>((sum + count / 2) / count);
  if (setNominal) {
    for (ScanRecord& scan : scans) scan.params.speedRpmNominal = mean;
  }
  return mean;
}

// Each scan is compared with the one just before it, not with the start of its stage, so a slow
// drift opens no new stage. With tolerance 100, speeds 3000, 3050, 3120, 5000 give starts 0 and 3.
// A tolerance of 0 or less counts as 1.
std::vector<int> SpeedStageStarts(const CellScanData2& run, int32_t speedTolerance) {
  const int64_t tolerance = speedTolerance <= 0 ? 1 : speedTolerance;
  // Makes the first scan open a stage at any speed above 0; a first scan at 0 rpm differs by
  // exactly the tolerance and opens none.
  int64_t previous = -tolerance;
  std::vector<int> starts;
  for (int s = 0; s < run.ScanCount(); ++s) {
    const int64_t speed = run.scans[static_cast<size_t>(s)].params.speedRpm;
    if (std::llabs(speed - previous) > tolerance) starts.push_back(s);
    previous = speed;
  }
  return starts;
}

// The run keeps its first stages, as many as its header holds.
int CellScanData2::SpeedStagesFind(float& meanSpeed, int32_t speedTolerance) {
  const int n = ScanCount();
  if (n == 0) {
    meanSpeed = 0.0f;
    cellInfo.nSpeeds = 0;
    cellInfo.scanAtSpeed[0] = 0;
    return 0;
  }
  float sum = 0.0f;
  for (const ScanRecord& scan : scans) sum += static_cast<float>(scan.params.speedRpm);
  // The mean is taken over scans, so a stage with many scans weighs more than a short one.
  meanSpeed = sum / static_cast<float>(n);
  const std::vector<int> starts = SpeedStageStarts(*this, speedTolerance);
  const int stages = std::min(static_cast<int>(starts.size()), CellInfo::kMaxSpeeds);
  for (int k = 0; k < stages; ++k) {
    const int s = starts[static_cast<size_t>(k)];
    cellInfo.speedForScans[k] = scans[static_cast<size_t>(s)].params.speedRpm;
    cellInfo.scanAtSpeed[k] = static_cast<int16_t>(s);
  }
  cellInfo.nSpeeds = static_cast<uint8_t>(stages);
  // Closes the last stage in the header with the scan count. StageBounds does not read this entry;
  // it takes the last end from ScanCount().
  if (stages < 19) cellInfo.scanAtSpeed[stages] = static_cast<int16_t>(n);
  return stages;
}

// The range is half open: starts 0 and 12 in a run of 30 scans give 0 to 12 and 12 to 30. k is not
// checked here, so callers must keep it within the stage count.
void CellScanData2::StageBounds(int k, int& start, int& end) const {
  start = cellInfo.scanAtSpeed[k];
  end = k + 1 < CellInfoStageCount(cellInfo) ? cellInfo.scanAtSpeed[k + 1] : ScanCount();
}

// -1 means that the header has no stages; an index outside the scans taken gives 0 instead.
int CellScanData2::SpeedIndexOfScan(int s) const {
  if (s < 0 || s >= cellInfo.numScansTaken) return 0;
  const int stages = CellInfoStageCount(cellInfo);
  if (stages == 0) return -1;
  for (int k = 0; k < stages; ++k) {
    int start = 0, end = 0;
    StageBounds(k, start, end);
    // Stages lie in scan order, so the first end beyond s belongs to its stage. With starts 0 and
    // 12, scan 12 fails the test for stage 0 and falls in stage 1.
    if (end > s) return k;
  }
  // Reached when numScansTaken exceeds the scans held, for a scan past the last end.
  return stages - 1;
}

int CellScanData2::StageScanCount(int k, bool leaveOutBad) const {
  // Both values of k stand for the whole run, whose count comes from the header and not from the
  // stage table.
  if (k == -1 || k == CellInfo::kMaxSpeeds) return cellInfo.numScansTaken;
  if (k < 0 || k >= CellInfoStageCount(cellInfo)) return 0;
  int start = 0, end = 0;
  StageBounds(k, start, end);
  int count = end - start;
  if (leaveOutBad) {
    for (int16_t bad : cellInfo.badScanSet) {
      if (bad >= start && bad < end) --count;
    }
  }
  return count;
}

int CellScanData2::SelectedScansInStage(int k) const {
  if (k == CellInfo::kMaxSpeeds) return cellInfo.numScansTaken;
  if (k < 0 || k >= CellInfoStageCount(cellInfo)) return 0;
  int start = 0, end = 0;
  StageBounds(k, start, end);
  int count = 0;
  // This const method cannot resize the flags, so the loop also stops at their end; scans without
  // a flag count as unselected.
  for (int s = std::max(start, 0); s < end && s < static_cast<int>(selectedScans.size()); ++s)
    count += selectedScans[s];
  return count;
}

// ---- Adjustments ----

void CellScanData2::AdjustmentColumnGet(int col, std::vector<float>& out) const {
  // The list has one value per scan in scan order, the layout AdjustmentColumnSet takes back. col
  // is a position in each scan's column list, and at() throws where a scan lacks it.
  out.clear();
  for (const ScanRecord& scan : scans) out.push_back(scan.columns.at(col).jitterAdjust);
}

// values needs an entry for every scan. A list that is too short throws part way, with the earlier
// scans already changed.
void CellScanData2::AdjustmentColumnSet(int col, const std::vector<float>& values) {
  for (size_t k = 0; k < scans.size(); ++k) scans[k].columns.at(col).jitterAdjust = values.at(k);
}

void CellScanData2::AdjustmentsClear() {
  for (ScanRecord& scan : scans) {
    for (ScanColumn& column : scan.columns) column.jitterAdjust = 0.0f;
  }
}

void CellScanData2::FringeShiftColumnSet(int col, const std::vector<int8_t>& values) {
  for (size_t k = 0; k < scans.size(); ++k) scans[k].columns.at(col).fringeShift = values.at(k);
}

void CellScanData2::FringeShiftsClear() {
  for (ScanRecord& scan : scans) {
    for (ScanColumn& column : scan.columns) column.fringeShift = 0;
  }
}

void CellScanData2::FringeShiftClear(int col, int s) {
  ScanRecord* scan = ScanAt(s);
  // A scan that ScanAt does not find is ignored, but a column the scan lacks throws.
  if (scan != nullptr) scan->columns.at(col).fringeShift = 0;
}

// ---- Extremes ----

void CellScanData2::ScanExtremesUpdate(int s, int col, ExtremeRecord& radiusMin, ExtremeRecord& radiusMax,
                                       ExtremeRecord& signalMin, ExtremeRecord& signalMax) const {
  const ScanRecord* scan = ScanAt(s);
  if (scan == nullptr || col < 0 || col >= static_cast<int>(scan->columns.size())) return;
  const auto& points = scan->columns[col].points;
  if (points.empty()) return;
  // A NaN fails both comparisons below and so is never taken as an extreme.
  float smallest = 1e10f, largest = -1e10f;
  int iSmallest = -1, iLargest = -1;
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    const float value = SignalValue(points[i]);
    if (value < smallest) smallest = value, iSmallest = i;
    if (value > largest) largest = value, iLargest = i;
  }
  if (IsIntensity()) {
    // The largest intensity gives the smallest absorbance and the other way round.
    const float absorbanceMin = AbsorbanceFromIntensity(largest), absorbanceMax = AbsorbanceFromIntensity(smallest);
    // The indices change places with the values, so that each record still names the point its
    // value came from.
    std::swap(iSmallest, iLargest);
    smallest = absorbanceMin;
    largest = absorbanceMax;
  }
  const int last = static_cast<int>(points.size()) - 1;
  // Only the end points are looked at, which relies on radii rising along the scan. The four
  // comparisons are strict, so a tie keeps the record found first.
  if (points.front().radius < radiusMin.value) radiusMin = {s, col, 0, points.front().radius};
  if (points.back().radius > radiusMax.value) radiusMax = {s, col, last, points.back().radius};
  if (smallest < signalMin.value) signalMin = {s, col, iSmallest, smallest};
  if (largest > signalMax.value) signalMax = {s, col, iLargest, largest};
}

}  // namespace brunvel
