// The rows of the scan summary, made from the run alone.
#include "screens/preprocessor/scan_summary_rows.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "files/cell_scan_data.h"

namespace brunvel {

namespace {

// Builds the text tables of the scan summary from a run that is already read; nothing is kept
// between calls and the run is not changed. SummaryRows walks the scans in order, takes most cells
// from the scan's own parameters, and gets the two that depend on the scan's place in the run from
// ScanType and DeviationText. Wavelengths travel as whole tenths of a nanometre, so 280.5 nm is
// 2805 until it becomes text.
uint16_t Tenths(float nanometres) { return static_cast<uint16_t>(std::lround(nanometres * 10.0f)); }

// An equilibrium run is read as data scans, then blanks, then corrected ones. With 3 data and 2
// blank scans, s = 2 gives "data 3", s = 4 gives "blank 2" and s = 5 gives "corrected".
std::string ScanType(const CellScanData2& run, int s) {
  if ((run.cellInfo.flags & kCellEquilibrium) == 0) return "sed vel";
  const int data = run.blankInfo.nDataScans;
  if (s < data) return fmt::format("data {}", s + 1);
  if (s < data + run.blankInfo.nBlankScans) return fmt::format("blank {}", s - data + 1);
  return "corrected";
}

std::string DeviationText(const SummaryComparison& c, int s) {
  if (c.values.empty()) return c.flag == 0 ? ".abr only" : "need m+b";
  if (s == c.referenceScan) return "Ref scan";
  const int d = s - c.firstScan;
  // The last value gets no row: with firstScan 2 and four values, scans 2 to 4 show a number and
  // scan 5 stays blank.
  if (d >= 0 && d < static_cast<int>(c.values.size()) - 1) return fmt::format("{:e}", c.values[static_cast<size_t>(d)]);
  return {};
}

}  // namespace

SummaryRow SummaryHeaders(bool multiWavelength) {
  return {"Scan#", "Speed, nom",   "Speed, act", "Temp",
          "w² t",  "Elapsed",      "#points",    multiWavelength ? "#waveL" : "WaveLn",
          "Type",  "RMSD vs last", " "};
}

bool SummaryMultiWavelength(const CellScanData2* run) { return run != nullptr && run->mwlFormat != 0; }

std::string SummaryTitle(const CellScanData2* run) {
  if (run == nullptr) return "Summary of scans";
  return fmt::format("Summary of scans (type {})", run->cellInfo.dataType);
}

std::vector<SummaryRow> SummaryRows(const CellScanData2& run, const SummaryComparison& comparison) {
  std::vector<SummaryRow> rows;
  const bool multi = SummaryMultiWavelength(&run);
  double speedSum = 0.0;
  for (int s = 0; s < run.ScanCount(); ++s) {
    const ScanRecord& scan = run.scans[static_cast<size_t>(s)];
    const CentrifugeParams& p = scan.params;
    speedSum += p.speedRpm;
    // A scan without columns has nothing to count, so the count in its parameters stands in.
    const int points = scan.columns.empty() ? p.nPoints : scan.PointCount(0);
    rows.push_back({fmt::format("{}", p.scanNum), fmt::format("{}", p.speedRpmNominal), fmt::format("{}", p.speedRpm),
                    fmt::format("{:.1f}", p.tempDegC), fmt::format("{:e}", p.w2t), fmt::format("{}", p.elapsedSec),
                    fmt::format("{}", points),
                    multi ? fmt::format("{}", run.WavelengthCount()) : WavelengthText(Tenths(p.waveLengthNm)),
                    ScanType(run, s), DeviationText(comparison, s), ""});
  }
  const double average = run.ScanCount() > 0 ? speedSum / run.ScanCount() : 0.0;
  // Value-initialised, so the nine cells not set below stay empty strings.
  SummaryRow last{};
  last[0] = "AVERAGE";
  last[1] = fmt::format("{:9.2f}", average);
  rows.push_back(last);
  return rows;
}

std::string SummaryWavelengthRange(const CellScanData2& run) {
  const int n = run.WavelengthCount();
  if (run.ScanCount() == 0 || n < 1) return {};
  // Clamped before narrowing, because a negative wavelength would wrap to a large uint16_t: -1
  // would become 65535.
  const auto at = [&run](int col) { return static_cast<uint16_t>(std::max(run.WavelengthOfColumn(0, col), 0)); };
  return WavelengthText(at(0)) + " - " + WavelengthText(at(n - 1));
}

std::vector<std::array<std::string, 4>> SummaryOffsetRows(const CellScanData2& run, const std::vector<int>& scans) {
  std::vector<std::array<std::string, 4>> rows;
  if (scans.empty()) {
    rows.push_back({"Select", "1 or more", "scans", ""});
    return rows;
  }
  std::vector<ColumnTimeEntry> records;
  for (const int s : scans) {
    if (s < 0 || s >= run.ScanCount()) continue;  // the average row
    run.ScanWavelengthRecordsList(records, s, -1);
    for (const ColumnTimeEntry& e : records) {
      rows.push_back({fmt::format("{}", run.ScanNumber(s)), fmt::format("{}", e.column + 1),
                      fmt::format("{}.{}", e.wavelength / 10, e.wavelength % 10),
                      fmt::format("{:9.1f}", e.timeOffset)});
    }
  }
  return rows;
}

}  // namespace brunvel
