// The wavelength columns of a run: counting, building and looking up the maps
// between column numbers and wavelengths (0.1 nm), column masks, the time at
// which each column of a scan was read, the time alignment of the columns of
// a multi-wavelength scan, and filtering scans by wavelength.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/data/numerics/physical_constants.h"
#include "files/cell_scan_data.h"

namespace brunvel {

namespace {

// The guarded map look-up of the listing operations.
uint16_t WavelengthAt(const std::map<uint16_t, uint16_t>& columnWavelengths, int col) {
  // Uses find because operator[] would insert a missing key, and cannot be called on a const map.
  const auto found = columnWavelengths.find(static_cast<uint16_t>(col));
  if (found == columnWavelengths.end()) throw std::out_of_range("invalid map<K, T> key");
  return found->second;
}

}  // namespace

// Works in whole tenths, so no rounding enters: 2805 becomes "280.5".
std::string WavelengthText(uint16_t wavelength) {
  return std::to_string(wavelength / 10) + "." + std::to_string(wavelength % 10);
}

// All three conditions must hold for the map size to count; otherwise the answer is 1, even if the
// maps hold more or nothing. Most methods here take this number as the limit for col.
int CellScanData2::WavelengthCount() const {
  const bool multi = mwlFormat != 0 && (fileIndex.fileFormatFlags & kIndexMwlFormatMask) != 0 &&
                     (cellInfo.flags & kCellSingleRunAllWavelengths) == 0;
  return multi ? static_cast<int>(columnWavelengths.size()) : 1;
}

int CellScanData2::ScanWavelengthCount(int s) const {
  return HasScan(s) ? static_cast<int>(scans[s].columns.size()) : -1;
}

std::string CellScanData2::WavelengthTextAt(int col) const {
  // The cast turns -1 into 65535, which then fails the count check in any run with fewer columns.
  const uint16_t column = static_cast<uint16_t>(col);
  if (column >= WavelengthCount()) return "?";
  const auto found = columnWavelengths.find(column);
  return found == columnWavelengths.end() ? "?" : WavelengthText(found->second);
}

int CellScanData2::WavelengthOfColumn(int s, int col) const {
  if (!HasScan(s) || col < 0 || col >= WavelengthCount()) return -1;
  const auto found = columnWavelengths.find(static_cast<uint16_t>(col));
  return found == columnWavelengths.end() ? -1 : found->second;
}

int CellScanData2::ScanHasWavelength(int s, int col) const {
  // The upper limit must be tested before the cast, or 65536 would wrap and look up column 0.
  if (!HasScan(s) || col < 0 || col > 0xFFFF) return 0;
  const auto found = columnWavelengths.find(static_cast<uint16_t>(col));
  if (found == columnWavelengths.end()) return 0;
  for (const ScanColumn& entry : scans[s].columns) {
    // Compares the column number stored with the entry, not its position in the scan's list.
    if (entry.column == col) return found->second;
  }
  return 0;
}

// A negative s lists the wavelengths of the run, rising and without repeats, since they are map
// keys. A scan's own list keeps the order of its columns and puts 0 where the map has no entry, so
// positions still match.
int CellScanData2::WavelengthsGet(int s, std::vector<uint16_t>& out) const {
  out.clear();
  if (s >= ScanCount()) return -1;
  if (s < 0) {
    for (const auto& [wavelength, column] : wavelengthColumns) out.push_back(wavelength);
  } else {
    for (const ScanColumn& entry : scans[s].columns) {
      const auto found = columnWavelengths.find(static_cast<uint16_t>(entry.column));
      out.push_back(found == columnWavelengths.end() ? 0 : found->second);
    }
  }
  return static_cast<int>(out.size());
}

int CellScanData2::WavelengthPairsGet(std::vector<ColumnPair>& out) const {
  out.clear();
  // Keeps a run that counts as single-wavelength to its lowest column, even if the map holds more.
  const size_t limit = static_cast<size_t>(WavelengthCount());
  for (const auto& [column, wavelength] : columnWavelengths) {
    if (out.size() >= limit) break;
    out.push_back({column, wavelength});
  }
  return static_cast<int>(out.size());
}

int CellScanData2::WavelengthsFromMask(const std::vector<bool>& mask, std::vector<ColumnPair>& out) const {
  out.clear();
  const int n = std::min<int>(WavelengthCount(), static_cast<int>(mask.size()));
  for (int col = 0; col < n; ++col) {
    // Throws when a chosen column has no map entry, as with column 0 of a single-wavelength run
    // whose maps are empty.
    if (mask[col]) out.push_back({col, WavelengthAt(columnWavelengths, col)});
  }
  return static_cast<int>(out.size());
}

// The search begins after i, and anything below -1 also starts at bit 0. The result -1 means no
// further bit.
int CellScanData2::NextSetBit(const std::vector<bool>& bits, int i) {
  for (int k = std::max(i + 1, 0); k < static_cast<int>(bits.size()); ++k) {
    if (bits[k]) return k;
  }
  return -1;
}

ColumnPair CellScanData2::NextSelectedWavelength(const std::vector<bool>& mask, int i) const {
  const int col = NextSetBit(mask, i);
  // Column -1 ends the walk, also when the next set bit lies beyond the column count. Wavelength 0
  // with a valid column means only that the map lacks it.
  if (col < 0 || col >= WavelengthCount()) return {-1, 0};
  const auto found = columnWavelengths.find(static_cast<uint16_t>(col));
  return {col, found == columnWavelengths.end() ? 0 : found->second};
}

// A new wavelength takes the number after the largest column in use, so that
// no two wavelengths ever share a column, even after a map built with a
// repeated wavelength.
int CellScanData2::WavelengthColumnGetOrAdd(uint16_t wavelength) {
  const auto found = wavelengthColumns.find(wavelength);
  if (found != wavelengthColumns.end()) return found->second;
  // The size of wavelengthColumns would not do: after building from 2800, 2800, 2500 it holds 2
  // entries while column 2 is taken. The last key plus one gives 3.
  const int column = columnWavelengths.empty() ? 0 : columnWavelengths.rbegin()->first + 1;
  wavelengthColumns.emplace(wavelength, static_cast<uint16_t>(column));
  columnWavelengths.emplace(static_cast<uint16_t>(column), wavelength);
  return column;
}

int CellScanData2::MaxPointCount() const {
  size_t most = 0;
  for (const ScanRecord& scan : scans) {
    for (const ScanColumn& column : scan.columns) most = std::max(most, column.points.size());
  }
  return static_cast<int>(most);
}

void CellScanData2::ScanRadiiGet(int s, std::vector<std::vector<float>>& out) const {
  out.clear();
  if (!HasScan(s)) return;
  for (const ScanColumn& column : scans[s].columns) {
    // Added even for a column without points, so positions in out match those in the scan's column
    // list.
    auto& radii = out.emplace_back();
    radii.reserve(column.points.size());
    for (const ScanPoint& point : column.points) radii.push_back(point.radius);
  }
}

int CellScanData2::WavelengthsSet(int n, const uint16_t* wavelengths) {
  // A negative n counts as 0 and leaves both maps empty.
  return WavelengthsSetFromVector(std::vector<uint16_t>(wavelengths, wavelengths + std::max(n, 0)));
}

int CellScanData2::WavelengthsSetFromVector(std::vector<uint16_t> wavelengths) {
  columnWavelengths.clear();
  wavelengthColumns.clear();
  for (size_t i = 0; i < wavelengths.size(); ++i) {
    columnWavelengths.emplace(static_cast<uint16_t>(i), wavelengths[i]);
    // emplace keeps the first entry, so a repeated wavelength resolves to its lowest column, while
    // columnWavelengths still lists every column.
    wavelengthColumns.emplace(wavelengths[i], static_cast<uint16_t>(i));
  }
  return 0;
}

// The set comes sorted and without repeats, so column numbers rise with wavelength and the two
// maps are exact inverses: 2800 and 2500 become columns 1 and 0. Column numbers already stored in
// the scans are not changed.
int CellScanData2::WavelengthMapsRebuild(std::set<uint16_t> wavelengths) {
  return WavelengthsSetFromVector(std::vector<uint16_t>(wavelengths.begin(), wavelengths.end()));
}

// Only sets bits and only grows the mask. A negative last means the single column first, and last
// is cut to the final column.
void CellScanData2::WavelengthMaskSet(std::vector<bool>& mask, int first, int last) const {
  const int n = WavelengthCount();
  if (static_cast<int>(mask.size()) < n) mask.resize(n, false);
  if (first < 0) first = 0;
  if (last < 0) last = first;
  last = std::min(last, n - 1);
  for (int k = first; k <= last; ++k) mask[k] = true;
}

// Returns the new state of the column as 1 or 0, or -1 for a column outside the run, whose bit is
// left alone.
int CellScanData2::WavelengthMaskToggle(std::vector<bool>& mask, int col) const {
  const int n = WavelengthCount();
  if (static_cast<int>(mask.size()) < n) mask.resize(n, false);
  if (col < 0 || col >= n) return -1;
  mask[col] = !mask[col];
  return mask[col] ? 1 : 0;
}

// Matches wavelengths by value, whatever their order over the columns.
int CellScanData2::WavelengthMaskFromPairs(std::vector<bool>& mask, int k,
                                           const std::vector<ColumnPair>& otherPairs) const {
  std::vector<ColumnPair> pairs;
  WavelengthPairsGet(pairs);
  mask.clear();
  if (pairs.empty()) return 0;
  std::map<int32_t, int32_t> columnOf;
  // Pairs come in column order and emplace keeps the first, so a wavelength held by several
  // columns matches the lowest.
  for (const ColumnPair& pair : pairs) columnOf.emplace(pair.wavelength, pair.column);
  int count = 0;
  const int n = std::min<int>(k, static_cast<int>(otherPairs.size()));
  for (int i = 0; i < n; ++i) {
    const auto found = columnOf.find(otherPairs[i].wavelength);
    if (found == columnOf.end()) continue;
    // The -1 marks just this column. The call also sizes the cleared mask, which therefore stays
    // empty when nothing matches.
    WavelengthMaskSet(mask, found->second, -1);
    // Counts matching pairs, so a wavelength given twice in otherPairs counts twice though it sets
    // one bit.
    ++count;
  }
  return count;
}

// Dividing omega-squared-t by omega squared gives the time the scan's speed would need to build it
// up, to which the column's offset is added: 9e7 at omega 300 is 1000, and an offset of 12 makes
// 1012. -1 means no such scan, -2 no such column.
double CellScanData2::ScanTimeAtColumn(int s, int col) const {
  if (!HasScan(s)) return -1.0;
  if (col < 0 || col >= WavelengthCount()) return -2.0;
  const ScanRecord& scan = scans[s];
  const double omega = AngularVelocityFromRpm(scan.params.speedRpm);
  return scan.params.w2t / (omega * omega) + scan.columns.at(col).timeOffset;
}

void CellScanData2::ScanWavelengthRecordsList(std::vector<ColumnTimeEntry>& out, int s, int col) const {
  out.clear();
  const int n = WavelengthCount();
  if (s >= ScanCount() || col >= n) return;
  // A negative s or col stands for all scans or all columns; an empty run then gives s1 = -1 and
  // the loop does not start.
  const int s0 = s < 0 ? 0 : s, s1 = s < 0 ? ScanCount() - 1 : s;
  const int c0 = col < 0 ? 0 : col, c1 = col < 0 ? n - 1 : col;
  for (int scan = s0; scan <= s1; ++scan) {
    for (int c = c0; c <= c1; ++c) {
      out.push_back({scan, c, WavelengthAt(columnWavelengths, c), 0, scans[scan].columns.at(c).timeOffset});
    }
  }
}

// The deconvolution's input for one scan: every column's signals (adjusted,
// as absorbance) brought to the time of the scan's column 0. A column read
// later than column 0 is interpolated in time between the same column of the
// previous scan and this one, over the points both scans hold; where the two
// readings fall at the same time there is nothing to interpolate.
int CellScanData2::ScanAllColumnsGet(int s, std::vector<int32_t>& wavelengths, std::vector<std::vector<float>>& signals,
                                     std::vector<ScanMark>& marks,
                                     std::vector<InterpolationRecord>& interpolations) const {
  wavelengths.clear();
  signals.clear();
  marks.clear();
  interpolations.clear();
  // The outputs are cleared before this return, so a caller never finds the results of an earlier
  // scan in them.
  if (mwlFormat == 0 || !HasScan(s)) return 0;
  const int n = WavelengthCount();
  const double t0 = ScanTimeAtColumn(s, 0);
  std::vector<ScanPoint> points, previous;
  std::vector<int32_t> indices;
  std::vector<ScanMark> previousMarks;
  for (int col = 0; col < n; ++col) {
    ScanColumnPointsGet(s, col, true, true, points, indices, marks);
    const double t = ScanTimeAtColumn(s, col);
    // Scan 0 has no earlier scan to interpolate from, so its columns keep their signals as read.
    if (t > t0 && s > 0) {
      ScanColumnPointsGet(s - 1, col, true, true, previous, indices, previousMarks);
      const double tp = ScanTimeAtColumn(s - 1, col);
      if (t != tp) {
        // f is the weight of this scan's reading. With tp = 100, t = 160 and t0 = 145 it is 45 /
        // 60 = 0.75, so signals 0.40 before and 0.60 now give 0.55.
        const double f = (t0 - tp) / (t - tp);
        // Points are paired by index, not by radius. Those of this scan beyond the shorter list
        // keep their own signal and get no record.
        const size_t common = std::min(previous.size(), points.size());
        for (size_t i = 0; i < common; ++i) {
          InterpolationRecord record;
          record.column = col;
          record.timePrevious = static_cast<float>(tp);
          record.timeThis = static_cast<float>(t);
          record.timeColumn0 = static_cast<float>(t0);
          record.signalPrevious = previous[i].signal;
          // Must be stored before points[i].signal is overwritten with the interpolated value
          // below.
          record.signalThis = points[i].signal;
          record.fraction = static_cast<float>(f);
          points[i].signal = static_cast<float>((1.0 - f) * previous[i].signal + f * points[i].signal);
          record.result = points[i];
          interpolations.push_back(record);
        }
      }
    }
    // ScanHasWavelength gives 0 where it finds no match, so the list still has one entry per
    // column, in step with signals.
    wavelengths.push_back(ScanHasWavelength(s, col));
    auto& list = signals.emplace_back();
    list.reserve(points.size());
    for (const ScanPoint& point : points) list.push_back(point.signal);
  }
  return n;
}

// Moves the kept scans forward in place, in their old order. Both limits are inclusive and
// compared with the scan's own wavelength in nm, not with the column maps.
int CellScanData2::ScansKeepAtWavelength(float low, float high) {
  size_t kept = 0;
  for (size_t k = 0; k < scans.size(); ++k) {
    const float wavelength = scans[k].params.waveLengthNm;
    if (wavelength >= low && wavelength <= high) {
      // kept never exceeds k, so no unread scan is overwritten; the test avoids moving a scan onto
      // itself.
      if (kept != k) scans[kept] = std::move(scans[k]);
      ++kept;
    }
  }
  // Drops the tail, which holds only rejected scans and those already moved forward.
  scans.resize(kept);
  return static_cast<int>(kept);
}

}  // namespace brunvel
