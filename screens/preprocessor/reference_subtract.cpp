// The combination of sample and reference intensities into absorbances.
#include "screens/preprocessor/reference_subtract.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "files/cell_scan_data.h"

namespace brunvel {

// Checks that two intensity runs match, then turns the sample in place into absorbances.
// SampleReferenceMismatch compares from coarse to fine and stops at the first difference.
// SampleReferenceCombine then pairs scans, columns and points by index, and afterwards resets the
// fields that described the old intensities.
std::optional<std::string> SampleReferenceMismatch(const CellScanData2& sample, const CellScanData2& reference) {
  if (sample.ScanCount() != reference.ScanCount())
    return fmt::format("Sample has {} scans and reference has {}", sample.ScanCount(), reference.ScanCount());
  if (sample.mwlFormat != reference.mwlFormat)
    return std::string("Both sample and reference must be the same multi-wavelength format");
  std::vector<uint16_t> ws, wr;
  for (int i = 0; i < sample.ScanCount(); ++i) {
    sample.WavelengthsGet(i, ws);
    reference.WavelengthsGet(i, wr);
    if (ws.size() != wr.size())
      return fmt::format("In scan {}, sample has {} wavelengths and reference has {}", i, ws.size(), wr.size());
    for (size_t k = 0; k < ws.size(); ++k) {
      if (ws[k] == wr[k]) continue;
      // With wavelengths in ascending order, the larger value shows who skipped one: sample 250,
      // 260 against reference 250, 255 means the sample lacks 255.
      if (ws[k] > wr[k]) return fmt::format("In scan {}, sample is missing wavelength {}", i, WavelengthText(wr[k]));
      return fmt::format("In scan {}, reference is missing wavelength {}", i, WavelengthText(ws[k]));
    }
  }
  return std::nullopt;
}

void SampleReferenceCombine(CellScanData2& sample, const CellScanData2& reference, const std::function<void()>& step) {
  std::vector<ScanPoint> ps, pr;
  std::vector<int32_t> indices;
  int marks = 0;
  for (int i = 0; i < sample.ScanCount(); ++i) {
    ScanRecord& scan = sample.scans[static_cast<size_t>(i)];
    const ScanRecord* other = reference.ScanAt(i);
    int most = 0;
    for (size_t j = 0; j < scan.columns.size(); ++j) {
      const int col = static_cast<int>(j);
      // Counts come out of ScanPointsGet as reals: the ratio is of intensities
      // and the logarithm is taken once.
      sample.ScanPointsGet(i, col, false, true, false, ps, indices, marks);
      pr.clear();
      if (other != nullptr && col < static_cast<int>(other->columns.size()))
        reference.ScanPointsGet(i, col, false, true, false, pr, indices, marks);
      std::vector<ScanPoint> kept;
      // Points beyond the shorter list have no partner and are dropped; a missing reference column
      // therefore leaves the sample column empty.
      const size_t n = std::min(ps.size(), pr.size());
      for (size_t k = 0; k < n; ++k) {
        // Dividing by zero could give infinity, which would pass the ratio test below.
        if (pr[k].signal == 0.0f) continue;
        const double ratio = static_cast<double>(ps[k].signal) / static_cast<double>(pr[k].signal);
        // Written as a negation so that NaN is dropped too.
        if (!(ratio > 0.0)) continue;
        // Intensities 1000 over 2000 give a ratio of 0.5 and an absorbance of about 0.301.
        kept.push_back({ps[k].radius, static_cast<float>(-std::log10(ratio)), 0.0f, 0.0f});
      }
      scan.columns[j].points = std::move(kept);
      most = std::max(most, static_cast<int>(scan.columns[j].points.size()));
    }
    // Cleared only after the last column, because the reads above still need the marks to leave
    // deleted points out.
    scan.deletedMarks.clear();
    scan.params.nPoints = static_cast<int16_t>(most);
    if (step) step();
  }
  sample.AdjustmentsClear();
  sample.FringeShiftsClear();
  sample.cellInfo.nDeletedScanPoints = 0;
  sample.cellInfo.dataType = 'R';
  // The new points carry zeros after the signal, so the run no longer claims deviations.
  sample.cellInfo.flags &= static_cast<uint8_t>(~(kCellIntensity | kCellStdDev));
  sample.fileIndex.fileFormatFlags &= ~kIndexRawSignalInteger;
}

}  // namespace brunvel
