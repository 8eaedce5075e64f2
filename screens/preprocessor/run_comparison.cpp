// Two runs compared point by point, and the table of their signals.
#include "screens/preprocessor/run_comparison.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "files/cell_scan_data.h"

namespace brunvel {

namespace {

// The good points (deleted ones left out, adjustments applied) of a column.
std::vector<ScanPoint> GoodPoints(const CellScanData2& run, int s, int col) {
  std::vector<ScanPoint> points;
  std::vector<int32_t> indices;
  int marks = 0;
  run.ScanPointsGet(s, col, true, true, false, points, indices, marks);
  return points;
}

// One reading of a column: its time and its good points.
struct Reading {
  double time = 0.0;
  std::vector<ScanPoint> points;
};

std::vector<Reading> ColumnReadings(const CellScanData2& run, int col) {
  std::vector<Reading> readings;
  for (int s = 0; s < run.ScanCount(); ++s) readings.push_back({run.ScanTimeAtColumn(s, col), GoodPoints(run, s, col)});
  return readings;
}

// Signals by radius (every half of the point count) and, under each radius,
// by scan time, with the signal of every fifth column.
void RadiusBlockWrite(const CellScanData2& run, int columns, std::string& out) {
  std::vector<std::vector<Reading>> byColumn;
  for (int c = 0; c < columns; c += 5) byColumn.push_back(ColumnReadings(run, c));
  const size_t n = byColumn.front().front().points.size();
  const size_t step = std::max<size_t>(n / 2, 1);
  for (size_t k = 0; k < n; k += step) {
    out += fmt::format("r = {}\n", byColumn.front().front().points[k].radius);
    double last = -1e300;
    for (size_t s = 0; s < byColumn.front().size(); ++s) {
      const double time = byColumn.front()[s].time;
      if (time == last) continue;  // a new entry only when the time changes
      last = time;
      out += fmt::format("{:12.1f}", time);
      for (const auto& readings : byColumn) {
        const std::vector<ScanPoint>& points = readings[s].points;
        out += k < points.size() ? fmt::format("{:14.7e}", points[k].signal) : fmt::format("{:>14}", "-");
      }
      out += "\n";
    }
  }
}

// Signal of point k of the second run at time t: linear between the two
// readings that enclose t (the nearest pair at either end).
double SignalAtTime(const std::vector<Reading>& readings, size_t k, double t) {
  const auto has = [k](const Reading& r) { return k < r.points.size(); };
  if (readings.size() == 1) return has(readings[0]) ? readings[0].points[k].signal : std::nan("");
  size_t i = 1;
  while (i + 1 < readings.size() && readings[i].time < t) ++i;
  const Reading& a = readings[i - 1];
  const Reading& b = readings[i];
  if (!has(a) || !has(b)) return std::nan("");
  if (b.time == a.time) return b.points[k].signal;
  const double f = (t - a.time) / (b.time - a.time);
  return a.points[k].signal + f * (b.points[k].signal - a.points[k].signal);
}

void InterpolationBlockWrite(const CellScanData2& a, const CellScanData2& b, int columns, std::string& out) {
  out += fmt::format("{:>5} {:>5} {:>12} {:>14} {:>14} {:>14} {:>14}\n", "iScan", "iWL", "r", "y0", "yI", "y0 - yI",
                     "yI / y0");
  const int half = std::max(columns / 2, 1);
  for (int s = 0; s < a.ScanCount(); ++s) {
    for (int c = 0; c < columns; ++c) {
      if (c % half != 0 && c != columns - 1) continue;
      const std::vector<Reading> second = ColumnReadings(b, c);
      const std::vector<ScanPoint> first = GoodPoints(a, s, c);
      const double t = a.ScanTimeAtColumn(s, c);
      for (size_t k = 0; k < first.size(); k += 30) {
        const double y0 = first[k].signal;
        const double yI = SignalAtTime(second, k, t);
        out += fmt::format("{:5} {:5} {:12.5f} {:14.7e} {:14.7e} {:14.7e} {:14.7e}\n", s, c, first[k].radius, y0, yI,
                           y0 - yI, yI / y0);
      }
    }
  }
}

}  // namespace

std::string ScanSetsMismatchText(char kind, double first, double second) {
  return fmt::format("Scan sets have {} = {} vs {}", kind, first, second);
}

RunComparison RunsCompare(const CellScanData2* a, const CellScanData2* b) {
  if (a == nullptr || b == nullptr) return {ScanSetsMismatchText('S', 0, 0), {}};
  if (a->ScanCount() != b->ScanCount()) return {ScanSetsMismatchText('s', a->ScanCount(), b->ScanCount()), {}};
  const int columns = a->WavelengthCount();
  if (columns != b->WavelengthCount()) return {ScanSetsMismatchText('w', columns, b->WavelengthCount()), {}};
  for (int s = 0; s < a->ScanCount(); ++s) {
    for (int c = 0; c < columns; ++c) {
      const std::vector<ScanPoint> pa = GoodPoints(*a, s, c), pb = GoodPoints(*b, s, c);
      if (pa.size() != pb.size()) return {ScanSetsMismatchText('p', pa.size(), pb.size()), {}};
      for (size_t k = 0; k < pa.size(); ++k) {
        if (pa[k].radius != pb[k].radius)
          return {fmt::format("Scan sets at pt {} have {} = {} vs {}", k, 'r', pa[k].radius, pb[k].radius), {}};
      }
    }
  }
  RunComparison result;
  if (a->ScanCount() == 0 || columns < 1 || GoodPoints(*a, 0, 0).empty()) return result;
  RadiusBlockWrite(*a, columns, result.table);
  RadiusBlockWrite(*b, columns, result.table);
  InterpolationBlockWrite(*a, *b, columns, result.table);
  return result;
}

}  // namespace brunvel
