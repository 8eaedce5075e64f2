// Blank sets of an equilibrium run and its blank-corrected scan.
#include "files/blank_scans.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/data/services/prompt_services.h"
#include "files/blank_scan_count_check.h"
#include "files/cell_scan_data.h"

namespace brunvel {
namespace {

// Keeps blank scans inside an equilibrium run and computes a blank-corrected scan from them. The
// scan list holds the data scans, then the blank sets in the order they were attached, then the
// corrected scan; the counts in BlankInfo locate these parts, so counts and list have to change
// together. Attaching records a set, copies its scans in and recomputes the corrected scan, while
// removing takes blanks and corrected scan off the end. Averages use the scans whose bit is set,
// 32 to a word, lowest bit first.
bool BitSet(const uint32_t* bits, int k) { return (bits[k / 32] >> (k % 32) & 1u) != 0; }

// Signal of scan s at radius x, searching upward from pos.
float SignalAt(const ScanRecord& scan, float x, int& pos) {
  const std::vector<ScanPoint>& p = scan.columns[0].points;
  const int n = static_cast<int>(p.size());
  // Outside the measured radii the end signal is held, not extrapolated.
  if (x < p[0].radius) return p[0].signal;
  if (x >= p[static_cast<size_t>(n - 1)].radius) return p[static_cast<size_t>(n - 1)].signal;
  // The search resumes from the interval of the previous call, so rising radii move it only a
  // little each time; the clamp keeps pos + 1 a valid index.
  pos = std::clamp(pos, 0, n - 2);
  while (pos > 0 && p[static_cast<size_t>(pos)].radius > x) --pos;
  while (pos + 1 < n - 1 && p[static_cast<size_t>(pos + 1)].radius <= x) ++pos;
  const ScanPoint& a = p[static_cast<size_t>(pos)];
  const ScanPoint& b = p[static_cast<size_t>(pos + 1)];
  if (b.radius == a.radius) return a.signal;
  // Linear interpolation: between (6.0, 1.0) and (6.2, 2.0), x = 6.05 gives 1.25.
  return static_cast<float>(a.signal + (static_cast<double>(x) - a.radius) / (b.radius - a.radius) * (b.signal - a.signal));
}

// The blank bits of every set, shifted to the set's place in the scan layout.
std::vector<uint32_t> BlankBits(const BlankInfo& info) {
  // Leaves at least one word even without blanks, so the pointer handed to the averaging is
  // usable.
  std::vector<uint32_t> bits((info.nBlankScans + 31) / 32 + 1, 0u);
  int place = 0;
  for (int b = 0; b < std::min<int>(info.nBlankSets, BlankInfo::kMaxBlankSets); ++b) {
    const BlankSet& set = info.blankSets[b];
    for (int k = 0; k < set.nScans && k < 224; ++k) {
      // With sets of 3 and 4 scans, bit 1 of the second set becomes bit 3 + 1 = 4.
      if (BitSet(set.scansToAverage, k) && place + k < info.nBlankScans)
        bits[static_cast<size_t>((place + k) / 32)] |= 1u << ((place + k) % 32);
    }
    // Advances by the whole set, as unselected scans keep their places in the run.
    place += set.nScans;
  }
  return bits;
}

// Averages the jitter adjustment of the selected scans; used tells a true mean of 0 from the 0
// returned when no scan took part.
float MeanAdjustment(const CellScanData2& run, int first, int count, const uint32_t* bits, int& used) {
  double sum = 0.0;
  used = 0;
  for (int k = 0; k < count; ++k) {
    const ScanRecord* scan = run.ScanAt(first + k);
    if (!BitSet(bits, k) || scan == nullptr || scan->columns.empty()) continue;
    sum += scan->columns[0].jitterAdjust;
    ++used;
  }
  return used > 0 ? static_cast<float>(sum / used) : 0.0f;
}

}  // namespace

// Bit k stands for scan first + k. Pass the same positions vector for successive radii, since it
// keeps one search place per scan.
float ScanAverageAtRadius(const CellScanData2& run, float x, int first, int count, const uint32_t* bits,
                          std::vector<int>& positions, int& used) {
  if (positions.size() < static_cast<size_t>(std::max(count, 0))) positions.assign(static_cast<size_t>(count), 0);
  double sum = 0.0;
  used = 0;
  for (int k = 0; k < count; ++k) {
    const ScanRecord* scan = run.ScanAt(first + k);
    // Scans without points are left out of the count as well as the sum, so they do not pull the
    // mean towards zero.
    if (!BitSet(bits, k) || scan == nullptr || scan->columns.empty() || scan->columns[0].points.empty()) continue;
    sum += SignalAt(*scan, x, positions[static_cast<size_t>(k)]);
    ++used;
  }
  return used > 0 ? static_cast<float>(sum / used) : 0.0f;
}

int BlankCorrectedScanCompute(BlankInfo& info, CellScanData2& run) {
  const int d = info.nDataScans, b = info.nBlankScans, c = d + b;
  // The layout is incomplete until all data and blank scans are present, so nothing is changed
  // before then.
  if (run.ScanCount() < c || run.ScanCount() == 0) return run.ScanCount();
  while (run.ScanCount() > c + 1) run.scans.pop_back();
  // A corrected scan from an earlier call is reused, so recomputing does not lengthen the run.
  if (run.ScanCount() == c) run.ScanAppend();
  // Both references are taken after the append, so growth of the scan list cannot leave them
  // dangling.
  const ScanRecord& first = run.scans[0];
  ScanRecord& corrected = run.scans[static_cast<size_t>(c)];
  corrected.params = first.params;
  // The first data scan supplies the radius grid; the signals of the other scans are interpolated
  // onto it.
  corrected.columns.assign(first.columns.begin(), first.columns.begin() + std::min<size_t>(first.columns.size(), 1));
  corrected.deletedMarks.clear();
  corrected.badScan = false;
  const std::vector<uint32_t> blankBits = BlankBits(info);
  if (!corrected.columns.empty()) {
    std::vector<int> dataPositions, blankPositions;
    for (ScanPoint& point : corrected.columns[0].points) {
      int dataUsed = 0, blankUsed = 0;
      const float t = ScanAverageAtRadius(run, point.radius, 0, d, info.dataScansToAverage, dataPositions, dataUsed);
      const float blank = ScanAverageAtRadius(run, point.radius, d, b, blankBits.data(), blankPositions, blankUsed);
      // The mean over all selected blank scans is the scan-weighted mean of the sets.
      point.signal = t - (blankUsed > 0 ? blank : 0.0f);
      // The copied deviation belonged to the first scan alone, not to this difference of means.
      point.stdDev = 0.0f;
    }
    int dataUsed = 0, blankUsed = 0;
    const float dataAdjust = MeanAdjustment(run, 0, d, info.dataScansToAverage, dataUsed);
    const float blankAdjust = MeanAdjustment(run, d, b, blankBits.data(), blankUsed);
    // Treated like the signal: data adjustments 0.03 and 0.05 with a blank mean of 0.01 give 0.03.
    corrected.columns[0].jitterAdjust = dataAdjust - (blankUsed > 0 ? blankAdjust : 0.0f);
    corrected.columns[0].fringeShift = 0;
  }
  run.cellInfo.numScansTaken = static_cast<int16_t>(c + 1);
  return c + 1;
}

// Expects the newest set to be counted in info already, and takes its scans from blank.
int BlankScansMerge(BlankInfo& info, CellScanData2& data, const CellScanData2& blank) {
  if (info.nBlankSets == 0 || data.ScanCount() == 0) return data.ScanCount();
  const BlankSet& set = info.blankSets[info.nBlankSets - 1];
  // With 5 data scans and blank sets of 3 and 4, this is 5 + 7 - 4 = 8, the place where the new
  // set begins.
  const int earlier = info.nDataScans + info.nBlankScans - set.nScans;
  // The old corrected scan (if any) goes; the new set takes its place.
  while (data.ScanCount() > earlier) data.scans.pop_back();
  const int32_t columnNumber = data.scans[0].columns.empty() ? 0 : data.scans[0].columns[0].column;
  std::vector<ScanPoint> points;
  std::vector<int32_t> indices;
  int marks = 0;
  for (int i = 0; i < set.nScans && i < blank.ScanCount(); ++i) {
    ScanRecord& scan = data.ScanAppend();
    scan.params = blank.scans[static_cast<size_t>(i)].params;
    // The scan stays in the run without a column, so the scans after it still match their
    // selection bits.
    if (blank.scans[static_cast<size_t>(i)].columns.empty()) continue;
    blank.ScanPointsGet(i, 0, false, true, false, points, indices, marks);
    ScanColumn& column = scan.columns.emplace_back();
    column.column = columnNumber;
    column.points = points;
    column.jitterAdjust = blank.scans[static_cast<size_t>(i)].columns[0].jitterAdjust;
    column.fringeShift = blank.scans[static_cast<size_t>(i)].columns[0].fringeShift;
  }
  return BlankCorrectedScanCompute(info, data);
}

bool BlankAttach(CellScanData2& data, const CellScanData2& blank) {
  if (!BlankScanCountCheck(&data, &blank)) return false;
  BlankInfo& info = data.blankInfo;
  info.blankFlags |= 1u;
  if (info.nBlankSets >= BlankInfo::kMaxBlankSets || data.ScanCount() == 0 || blank.ScanCount() == 0) return false;
  const CellInfo& di = data.cellInfo;
  const CellInfo& bi = blank.cellInfo;
  const CentrifugeParams& dp = data.scans[0].params;
  const CentrifugeParams& bp = blank.scans[0].params;
  // Values are compared exactly, without tolerance, but a difference only leads to a question the
  // user may answer with yes.
  if (di.cellNum != bi.cellNum || di.dataType != bi.dataType || di.density != bi.density || dp.speedRpm != bp.speedRpm ||
      dp.tempDegC != bp.tempDegC || dp.waveLengthNm != bp.waveLengthNm) {
    char text[600];
    std::snprintf(text, sizeof text,
        "WARNING: the data and blank look different\n\n\t\tData\tBlank\nCell . . . . .\t\t%d\t%d\nOptics . . . "
        ".\t%c\t%c\nDensity . . .\t%.4f\t%.4f\nRPM . . . . . .\t%ld\t%ld\nTemperature\t%.1f\t%.1f\nWavelength\t%.1f\t%."
        "1f\n\nDo you still want to use this blank?",
        static_cast<int>(di.cellNum), static_cast<int>(bi.cellNum), di.dataType, bi.dataType, static_cast<double>(di.density), static_cast<double>(bi.density), static_cast<long>(dp.speedRpm),
        static_cast<long>(bp.speedRpm), static_cast<double>(dp.tempDegC), static_cast<double>(bp.tempDegC),
        static_cast<double>(dp.waveLengthNm), static_cast<double>(bp.waveLengthNm));
    if (!CoreYesNo(text, PromptIcon::Warning)) return false;
  }
  BlankSet& set = info.blankSets[info.nBlankSets++];
  set = BlankSet{};
  set.nScans = static_cast<uint16_t>(std::min(blank.ScanCount(), 200));
  // Has to be raised before the merge, which subtracts the set's size again to find where the set
  // starts.
  info.nBlankScans = static_cast<uint16_t>(info.nBlankScans + set.nScans);
  std::strncpy(set.sourcePath, blank.sourceName.c_str(), 260);
  set.firstScanNumber = static_cast<int16_t>(blank.scans[0].params.scanNum);
  // Every scan of a new set starts out selected; 40 scans fill word 0 and bits 0 to 7 of word 1.
  for (int k = 0; k < set.nScans; ++k) set.scansToAverage[k / 32] |= 1u << (k % 32);
  const int count = BlankScansMerge(info, data, blank);
  CellInfo& info2 = data.cellInfo;
  const int stageStart = info2.scanAtSpeed[0];
  for (int s = 0; s < count; ++s) {
    // Plot bits are offset by the start of the first speed stage: with a start of 10, scan 3 uses
    // bit 13.
    const int bit = s + stageStart;
    if (info2.badScanSet.count(static_cast<int16_t>(s)) != 0 || bit > 9823) continue;
    info2.scansToPlot[bit / 32] |= 1u << (bit % 32);
  }
  return true;
}

bool BlanksRemoveAll(CellScanData2& run) {
  BlankInfo& info = run.blankInfo;
  if (info.nBlankScans == 0) return false;
  // Runs once more than there are blanks, to take the corrected scan too: 4 blanks mean 5
  // removals.
  for (int k = 0; k <= info.nBlankScans && run.ScanCount() > 0; ++k) {
    const int last = run.ScanCount() - 1;
    // The selection mark is cleared while the scan's index is still known, so a scan added there
    // later does not inherit it.
    if (last < static_cast<int>(run.selectedScans.size())) run.selectedScans[static_cast<size_t>(last)] = false;
    run.scans.pop_back();
  }
  run.cellInfo.numScansTaken = static_cast<int16_t>(std::min<int>(info.nDataScans, run.ScanCount()));
  while (run.ScanCount() > info.nDataScans) run.scans.pop_back();
  // Cleared only now, because the loop above takes its bound from this count.
  info.nBlankScans = 0;
  info.nBlankSets = 0;
  for (BlankSet& set : info.blankSets) set = BlankSet{};
  return true;
}

}  // namespace brunvel
