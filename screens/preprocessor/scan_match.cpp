// Comparing two text scan files point by point.
#include "screens/preprocessor/scan_match.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>

#include "core/data/services/regular_file_open.h"

namespace brunvel {

namespace {

// Measures how far the values of two text scans lie apart. ScanFilesCompare opens the files and
// hands them to ScanStreamsCompare, which skips the headers and gathers sums and the largest
// difference; ScanMatchText derives the averages from these. Rows are paired by their order, not
// by radius.
void HeaderSkip(std::istream& in) {
  for (int line = 0; line < 2; ++line) in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

std::string G(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

ScanMatchStats ScanStreamsCompare(std::istream& first, std::istream& second) {
  ScanMatchStats stats;
  HeaderSkip(first);
  HeaderSkip(second);
  double r1 = 0, y1 = 0, r2 = 0, y2 = 0;
  first >> r1 >> y1;
  while (first) {
    if (!(second >> r2 >> y2)) break;
    const double d = y2 - y1;
    // The maximum starts at -1, so even a first difference of 0 records its radius. Among equal
    // differences the first radius stays.
    if (std::fabs(d) > stats.maxAbsDiff) {
      stats.maxAbsDiff = std::fabs(d);
      stats.maxAtRadius = r1;
    }
    stats.sumAbsDiff += std::fabs(d);
    stats.sumDiff2 += d * d;
    ++stats.n;
    first >> r1 >> y1;
  }
  return stats;
}

ScanMatchStats ScanFilesCompare(const std::string& firstPath, const std::string& secondPath) {
  std::ifstream first, second;
  int error = 0;
  // Returning default statistics leaves n at 0, which ScanMatchText reports as no pairs.
  if (!RegularFileOpen(first, firstPath, error) || !RegularFileOpen(second, secondPath, error)) return {};
  return ScanStreamsCompare(first, second);
}

std::string ScanMatchText(const ScanMatchStats& s) {
  // Also keeps the averages below from dividing by zero.
  if (s.n == 0) return "no pairs compared";
  return "n=" + std::to_string(s.n) + "    sumAbsDiff=" + G(s.sumAbsDiff) + "    sumDiff2=" + G(s.sumDiff2) +
         "\r\navg AbsDiff=" + G(s.sumAbsDiff / s.n) + "    rootMeanDiff2=" + G(std::sqrt(s.sumDiff2 / s.n)) +
         "\r\nmax absDiff=" + G(s.maxAbsDiff) + " at  r=" + G(s.maxAtRadius);
}

}  // namespace brunvel
