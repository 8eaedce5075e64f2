// The developer's comparison of two text scan files: how far the signals of
// the second file differ from those of the first, pair by pair.
#pragma once

#include <istream>
#include <string>

namespace brunvel {

struct ScanMatchStats {
  int n = 0;                  // pairs compared
  double sumAbsDiff = 0.0;
  double sumDiff2 = 0.0;
  double maxAbsDiff = -1.0;   // -1 until a pair is compared
  double maxAtRadius = 0.0;   // radius (of the first file) of the largest difference
};

// Drops two header lines of each stream, then compares (radius, value) pairs
// read as whitespace-separated numbers until either stream ends.
ScanMatchStats ScanStreamsCompare(std::istream& first, std::istream& second);
// The same for two files; a file that cannot be opened gives no pair.
ScanMatchStats ScanFilesCompare(const std::string& firstPath, const std::string& secondPath);
// The result text, "no pairs compared" when nothing was compared.
std::string ScanMatchText(const ScanMatchStats& stats);

}  // namespace brunvel
