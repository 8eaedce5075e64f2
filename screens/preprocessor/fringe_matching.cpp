// Integral-fringe matching and its undo.
#include "screens/preprocessor/fringe_matching.h"

#include <cmath>
#include <vector>

#include "core/data/services/prompt_services.h"
#include "files/cell_scan_data.h"
#include "screens/preprocessor/jitter_adjust.h"

namespace brunvel {
namespace {

// Halves away from zero.
int RoundHalfAway(double d) {
  // The cast cuts toward zero, so each sign is rounded on its positive magnitude: 2.5 gives 3,
  // -2.5 gives -3 and -0.4 gives 0.
  return d >= 0.0 ? static_cast<int>(d + 0.5) : -static_cast<int>(0.5 - d);
}

std::vector<int8_t> FringeColumn(const CellScanData2& run, int c) {
  // One count per scan keeps the index equal to the scan index; a scan without column c holds a
  // placeholder 0, which FringeColumnPut skips.
  std::vector<int8_t> counts(run.scans.size(), 0);
  for (size_t s = 0; s < run.scans.size(); ++s) {
    if (c < static_cast<int>(run.scans[s].columns.size())) counts[s] = run.scans[s].columns[c].fringeShift;
  }
  return counts;
}

void FringeColumnPut(CellScanData2& run, int c, const std::vector<int8_t>& counts) {
  for (size_t s = 0; s < run.scans.size(); ++s) {
    if (c < static_cast<int>(run.scans[s].columns.size())) run.scans[s].columns[c].fringeShift = counts[s];
  }
}

std::vector<int> MatchedColumns(const CellScanData2& run) {
  std::vector<int> columns;
  for (size_t j = 0; j < run.wavelengthsToPlot.size(); ++j) {
    if (run.wavelengthsToPlot[j]) columns.push_back(static_cast<int>(j));
  }
  // With no wavelength marked for plotting, column 0 is matched, so the caller has at least one
  // column to work on.
  if (columns.empty()) columns.push_back(0);
  return columns;
}

}  // namespace

bool FringeJumpsMatchStage(CellScanData2& run, int stageStart, int c, int start, int step, int count, float r,
                           float& m) {
  // The chain works on a copy, so the early return below leaves both the run and m as they were.
  std::vector<int8_t> counts = FringeColumn(run, c);
  std::vector<float> one(1, 0.0f);
  float mean = m;
  for (int k = 0; k < count; ++k) {
    const int j = start + k * step;
    const int a = stageStart + j;
    // A position outside the run is skipped without breaking the chain: the next scan is compared
    // with the last mean found.
    if (a < 0 || a >= run.ScanCount()) continue;
    one[0] = 0.0f;
    const float value = WindowMeansAdd(run, a, c, 0, 0, r, kFringeWindowHalfWidth, one);
    const double d = static_cast<double>(value - mean);
    const int old = counts[static_cast<size_t>(a)];
    const int now = old + RoundHalfAway(d);
    // The range is tested on the int, before the cast to 8 bits could wrap it.
    if (now < -kMaxFringeCount || now > kMaxFringeCount) return false;
    counts[static_cast<size_t>(a)] = static_cast<int8_t>(now);
    // The value was measured under the old count, so only the added fringes come off. With mean
    // 0.2, value 3.3 and old count 1, the difference 3.1 rounds to 3, the count becomes 4 and the
    // new mean is about 0.3.
    mean = value - static_cast<float>(now - old);
  }
  FringeColumnPut(run, c, counts);
  m = mean;
  return true;
}

bool FringeJumpsMatch(CellScanData2& run, int stage) {
  if (stage < 0 || stage >= CellInfo::kMaxSpeeds || run.ScanCount() == 0) return false;
  const float r = run.cellInfo.xFringeLocate[stage];
  if (r < 0.0f) return false;
  std::vector<std::vector<int8_t>> saved;
  const std::vector<int> columns = MatchedColumns(run);
  // The counts of each column are saved before the first change, because earlier columns and
  // stages are already written back when a later one fails.
  for (int c : columns) saved.push_back(FringeColumn(run, c));
  bool fits = true;
  for (int c : columns) {
    const int first = StageFirstScan(run, stage), count = StageScanCount(run, stage);
    if (count == 0) continue;
    const int last = first + count - 1;
    // The reference scan gets count 0 before its mean is taken, so the other counts are relative
    // to it.
    if (c < static_cast<int>(run.scans[static_cast<size_t>(last)].columns.size()))
      run.scans[static_cast<size_t>(last)].columns[c].fringeShift = 0;
    std::vector<float> one(1, 0.0f);
    float m = WindowMeansAdd(run, last, c, 0, 0, r, kFringeWindowHalfWidth, one);
    // The chain runs backwards from the scan before the reference. With first 10 and count 5, the
    // reference is scan 14 and scans 13 to 10 follow; a stage of one scan leaves m unchanged.
    fits = FringeJumpsMatchStage(run, first, c, count - 2, -1, count - 1, r, m);
    // Lower stages carry on from the mean that the stage above ended with, so m must pass through
    // in descending order. A stage without scans hands it on unchanged.
    for (int t = stage - 1; fits && t >= 0; --t) {
      const int tCount = StageScanCount(run, t);
      fits = FringeJumpsMatchStage(run, StageFirstScan(run, t), c, tCount - 1, -1, tCount, r, m);
    }
    if (!fits) break;
  }
  if (!fits) {
    for (size_t k = 0; k < columns.size(); ++k) FringeColumnPut(run, columns[k], saved[k]);
    CoreMessageShow(PromptIcon::Warning,
                    "The scans differ by more than 127 fringes near the radius chosen;\n"
                    "no fringe jumps were removed.");
  }
  return fits;
}

FringeCounts FringeCountsOf(const CellScanData2& run) {
  FringeCounts counts(run.scans.size());
  for (size_t s = 0; s < run.scans.size(); ++s)
    for (const ScanColumn& column : run.scans[s].columns) counts[s].push_back(column.fringeShift);
  return counts;
}

void FringeCountsRestore(CellScanData2& run, const FringeCounts& counts) {
  for (size_t s = 0; s < run.scans.size(); ++s) {
    // The run's present shape decides what is written, so counts beyond its scans or columns are
    // ignored.
    std::vector<ScanColumn>& columns = run.scans[s].columns;
    for (size_t c = 0; c < columns.size(); ++c)
      columns[c].fringeShift = s < counts.size() && c < counts[s].size() ? counts[s][c] : int8_t{0};
  }
}

}  // namespace brunvel
