// The texts of the scan summary: one row per scan of a run (number, speeds,
// temperature, w²t, elapsed time, points, wavelength, type and deviation from
// the reference scan), the average row, the wavelength range of a
// multi-wavelength run and the rows of the wavelength offsets of chosen scans.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace brunvel {

class CellScanData2;

inline constexpr int kSummaryColumns = 11;
using SummaryRow = std::array<std::string, kSummaryColumns>;

// The deviations of a scan comparison and what the rows show without them.
struct SummaryComparison {
  std::vector<double> values;  // from the first compared scan on
  int firstScan = 0;
  int referenceScan = 0;
  int flag = 0;  // 0: a scan-file set was chosen (".abr only"), else "need m+b"
};

// The column headers; column 7 is "#waveL" for a multi-wavelength run.
SummaryRow SummaryHeaders(bool multiWavelength);
// A run is multi-wavelength here when its format marker is set.
bool SummaryMultiWavelength(const CellScanData2* run);
// "Summary of scans (type R)"; "Summary of scans" without a run.
std::string SummaryTitle(const CellScanData2* run);
// One row per scan and the "AVERAGE" row: the mean of the run's actual
// speeds, the value the preprocessor keeps with the run when it reads it.
std::vector<SummaryRow> SummaryRows(const CellScanData2& run, const SummaryComparison& comparison);
// "%s - %s": the wavelengths of scan 0's first and last column.
std::string SummaryWavelengthRange(const CellScanData2& run);

// The offsets table: per chosen scan one row per wavelength column (scan
// number, sequence, wavelength, delay); "Select", "1 or more", "scans" when
// no scan is chosen.
std::vector<std::array<std::string, 4>> SummaryOffsetRows(const CellScanData2& run, const std::vector<int>& scans);

}  // namespace brunvel
