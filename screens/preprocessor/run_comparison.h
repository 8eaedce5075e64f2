// The developer's comparison of two runs read into the preprocessor: the
// first mismatch of scan counts, wavelength columns, good points or radii as
// the message that names it, else a text table of both runs' signals by
// radius and scan time and of the second run interpolated to the first's times.
#pragma once

#include <string>

namespace brunvel {

class CellScanData2;

struct RunComparison {
  std::string mismatch;  // empty when the runs match point for point
  std::string table;     // made only when they match
};

// "Scan sets have {} = {} vs {}" with S (a run missing), s (scans), w
// (wavelength columns) or p (good points); "Scan sets at pt {} have r = {} vs {}"
// for a radius that differs.
std::string ScanSetsMismatchText(char kind, double first, double second);

RunComparison RunsCompare(const CellScanData2* a, const CellScanData2* b);

}  // namespace brunvel
