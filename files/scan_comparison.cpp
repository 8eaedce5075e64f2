// Scan comparison with a reference scan. Each kept scan I and the reference R
// are interpolated onto one grid x_j = start + j * step; over the comparison
// window from <= j < to:
//   offset = (sum I - sum R) / nR
//   RMSD   = sqrt(sum (R_j - (I_j - offset))^2 / count)
//   angle  = acos(sum I_j R_j / (|I| |R|)) in degrees, the cosine limited to -1..1.
#include "files/scan_comparison.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <fstream>

#include "core/data/values/core_capacities.h"

namespace brunvel {

namespace {

// The developer listing of a comparison, in the file opened into its own copy
// of the job's debugging entry (closed with the listing); silent when no file
// is open.
class ComparisonListing {
 public:
  ComparisonListing(const DebugOutputFile& entry, const DebugFileOpener& open) : entry_(entry) {
    if (!entry_.enabled || !open || !open(entry_) || !entry_.openFile || !entry_.openFile->is_open()) return;
    out_ = entry_.openFile.get();
    scanFreq_ = std::max(entry_.params[0].intValue, 1);
    pointFreq_ = std::max(entry_.params[1].intValue, 1);
  }
  ComparisonListing(const ComparisonListing&) = delete;
  ComparisonListing& operator=(const ComparisonListing&) = delete;

  bool Scan(int s) const { return out_ != nullptr && s % scanFreq_ == 0; }
  bool Point(int j) const { return j % pointFreq_ == 0; }
  int scanFreq() const { return scanFreq_; }
  int pointFreq() const { return pointFreq_; }
  bool on() const { return out_ != nullptr; }

  void Print(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    if (out_ == nullptr) return;
    char line[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n > 0) out_->write(line, std::min<int>(n, sizeof line - 1));
  }
  void Text(const std::string& text) {
    if (out_ != nullptr) *out_ << text;
  }

 private:
  DebugOutputFile entry_;
  std::ofstream* out_ = nullptr;
  int scanFreq_ = 1;
  int pointFreq_ = 1;
};

}  // namespace

void GridInterpolate(const ScanGrid& grid, const std::vector<PointTriple>& points, int first, int last,
                     GridValues& out) {
  out = GridValues{};
  out.validLast = grid.n;
  if (points.empty() || first < 0 || first >= static_cast<int>(points.size())) return;
  last = std::min(last, static_cast<int>(points.size()) - 1);
  int i = 0;
  for (; i < grid.n && grid.start + i * grid.step < points[first].radius; ++i) {
    out.values.push_back(NO_VALUE);
    ++out.validFirst;
  }
  int j = 0;
  for (; i < grid.n; ++i) {
    const double x = grid.start + i * grid.step;
    while (x > points[j].radius && j < last) ++j;
    const int left = j == 0 ? 0 : j - 1;
    if (left >= last - 1) {
      out.validLast = i - 1;
      return;
    }
    const double rLeft = points[left].radius, sLeft = points[left].signal;
    const double rJ = points[j].radius, sNext = points[left + 1].signal;
    const double value = rLeft == rJ ? sLeft : sLeft + (x - rLeft) / (rJ - rLeft) * (sNext - sLeft);
    if (i >= grid.sumFirst && i <= grid.sumLast) {
      out.sum += value;
      ++out.count;
    }
    out.values.push_back(value);
    j = left;
  }
}

int CellScanData2::ScanComparisonCompute(ScanComparisonSettings& settings, int& firstScan, int& lastScan,
                                         double& radiusFrom, double& radiusTo, std::vector<double>& rmsd,
                                         std::vector<double>& angles, const DebugFileOpener& openDebugFile) const {
  rmsd.clear();
  angles.clear();
  ScanLimitsValidate(*this, settings, firstScan, lastScan);

  struct KeptScan {
    int index = 0;
    std::vector<PointTriple> points;
    int first = 0;
    int last = 0;
  };
  std::vector<KeptScan> kept;
  double lo = 999.0, hi = 0.0;
  const int col = settings.column;
  for (int s = std::max(firstScan, 0); s <= lastScan && s < ScanCount(); ++s) {
    if (cellInfo.badScanSet.count(static_cast<int16_t>(s)) != 0) continue;
    if (col < 0 || col >= static_cast<int>(scans[s].columns.size())) continue;
    KeptScan scan;
    scan.index = s;
    PointTriplesGet(s, col, true, true, scan.points);
    if (scan.points.empty()) continue;
    scan.last = static_cast<int>(scan.points.size()) - 1;
    if (mwlFormat == kMwlMwFilesV12) PositiveRangeGet(scans[s], col, scan.first, scan.last);
    lo = std::min<double>(lo, scan.points.front().radius);
    hi = std::max<double>(hi, scan.points.back().radius);
    kept.push_back(std::move(scan));
  }
  if (kept.size() < 2) return -1;

  settings.RadiusLimitsValidate(lo, hi, radiusFrom, radiusTo);

  ScanGrid grid;
  const double step = settings.gridStep;
  const double g0 = std::floor(lo / step), g1 = std::ceil(hi / step);
  grid.n = static_cast<int32_t>(g1 - g0) + 1;
  grid.start = g0 * step;
  grid.end = g1 * step;
  grid.step = step;
  grid.sumFirst = 0;
  grid.sumLast = grid.n;

  const KeptScan& refScan = kept.back();
  GridValues ref;
  GridInterpolate(grid, refScan.points, refScan.first, refScan.last, ref);
  int from = std::max(static_cast<int>(std::lround((radiusFrom - grid.start) / step)), ref.validFirst);
  int to = std::min(static_cast<int>(std::lround((radiusTo - grid.start) / step)), ref.validLast);
  double magRef2 = 0.0;
  for (int j = std::max(from, 0); j < to && j < static_cast<int>(ref.values.size()); ++j) {
    magRef2 += ref.values[j] * ref.values[j];
  }
  const double magRef = std::sqrt(magRef2);

  ComparisonListing listing(settings.approachDetails, openDebugFile);
  listing.Text(ScanRangeText() + "\n");
  listing.Print("Scan freq = %d  Point freq = %d  i0Ref = %d  i1Ref = %d magRef = %15.8e\n", listing.scanFreq(),
                listing.pointFreq(), from, to, magRef);

  GridValues values;
  for (size_t u = 0; u < kept.size(); ++u) {
    const KeptScan& scan = kept[u];
    const bool listed = listing.Scan(scan.index);
    GridInterpolate(grid, scan.points, scan.first, scan.last, values);
    const double offset = (values.sum - ref.sum) / ref.count;
    const int shortest = static_cast<int>(std::min(values.values.size(), ref.values.size()));
    from = std::clamp(from, 0, shortest);
    to = std::clamp(to, from, shortest);
    if (listed) {
      listing.Print(
          "iScanU = %d  iScan = %d (user %d)  sumI = %12.8e  sumRef = %12.8e  nI=%d  nRef=%d  offset=%12.8e\n",
          static_cast<int>(u), scan.index, scan.index + 1, values.sum, ref.sum, values.count, ref.count, offset);
      listing.Print("i0 = %d  i1 = %d\n", from, to);
      listing.Print("%6s %5s %10s %15s %15s %15s %15s %15s %15s %15s\n", "iPoint", "n", "rad", "sigRef", "sigI",
                    "sigI - offset", "dev", "sigI * sigI", "dp", "magI^2");
    }
    double dev2 = 0.0, dp = 0.0, magI2 = 0.0;
    int count = 0;
    for (int j = from; j < to; ++j) {
      const double r = ref.values[j], v = values.values[j];
      const double dev = r - (v - offset);
      dev2 += dev * dev;
      dp += v * r;
      magI2 += v * v;
      ++count;
      if (listed && listing.Point(j)) {
        listing.Print("%6d %5d %10f %15.8e %15.8e %15.8e %15.8e %15.8e %15.8e %15.8e\n", j, count,
                      grid.start + j * grid.step, r, v, v - offset, dev, v * v, dp, magI2);
      }
    }
    int padded = 0;
    for (; static_cast<int>(rmsd.size()) < scan.index - firstScan; ++padded) rmsd.push_back(NO_VALUE);
    // A window without points has no deviation to show (the no-value marker,
    // which the plots leave out) and the angle of opposite vectors.
    rmsd.push_back(count > 0 ? std::sqrt(dev2 / count) : NO_VALUE);
    const double ratio = dp / (std::sqrt(magI2) * magRef);
    const double arg = std::isnan(ratio) ? -1.0 : std::clamp(ratio, -1.0, 1.0);
    angles.push_back(std::acos(arg) * 57.29577951308232);
    if (listed) {
      listing.Print(
          "iScanU=%3d  iScan=%3d (user %3d)  nDummy=%d  dp=%15.8e  magI=%15.8e  magRef=%15.8e  arg=%15.8e -> %15.8e  "
          "acos(arg)=%15.8e  angle=%15.8e\n\n",
          static_cast<int>(u), scan.index, scan.index + 1, padded, dp, std::sqrt(magI2), magRef, ratio, arg,
          std::acos(arg), angles.back());
    }
  }
  return 0;
}

}  // namespace brunvel
