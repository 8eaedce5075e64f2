// Intensity data of a sample run (A) against its reference run (B): the
// comparison of the two scan sets and the conversion of A into absorbance.
#include <algorithm>
#include <cmath>

#include "core/data/services/prompt_services.h"
#include "files/cell_scan_data.h"

namespace brunvel {

int CellScanData2::ScanSetsCompare(const CellScanData2& reference) {
  const CellScanData2& b = reference;
  const int common = std::min(ScanCount(), b.ScanCount());
  const int columns = WavelengthCount();
  bool countDiffers = ScanCount() != b.ScanCount();
  bool columnsDiffer = columns != b.WavelengthCount();
  bool radiiDiffer = false, tempsDiffer = false, wavelengthsDiffer = false;
  for (int s = 0; s < common; ++s) {
    const ScanRecord& sa = scans[s];
    const ScanRecord& sb = b.scans[s];
    radiiDiffer |= sa.radiusFirst != sb.radiusFirst || sa.radiusLast != sb.radiusLast;
    tempsDiffer |= sa.params.tempDegC != sb.params.tempDegC;
    for (int col = 0; col < columns; ++col)
      wavelengthsDiffer |= ScanHasWavelength(s, col) != b.ScanHasWavelength(s, col);
  }
  if (countDiffers || columnsDiffer || radiiDiffer || tempsDiffer || wavelengthsDiffer) {
    std::string found;
    auto add = [&found](bool differs, const char* what) {
      if (!differs) return;
      found += found.empty() ? "They differ in: " : ", ";
      found += what;
    };
    add(countDiffers, "the number of scans");
    add(columnsDiffer, "the number of wavelengths");
    add(radiiDiffer, "the radius ranges");
    add(tempsDiffer, "the temperatures");
    add(wavelengthsDiffer, "the wavelengths");
    if (CoreAsk("The 'A' (sample) and 'B' (reference) scan sets differ\n" + found + ".\nDo you want to proceed anyway?",
                PromptButtons::YesNo, PromptIcon::Warning) != PromptAnswer::Yes)
      return -1;
  }

  // Both runs' signals are read as reals (counts converted) before the ratio;
  // a ratio that cannot be formed gets the same stand-in value 1e10.
  const bool aCounts = HoldsIntegerCounts();
  for (int s = 0; s < ScanCount(); ++s) {
    ScanRecord& sa = scans[s];
    for (int col = 0; col < static_cast<int>(sa.columns.size()); ++col) {
      auto& pa = sa.columns[col].points;
      size_t compared = 0;
      // A user who proceeds despite differing sets gets the columns both scans hold.
      if (s < common && col < columns && col < static_cast<int>(b.scans[s].columns.size())) {
        const auto& pb = b.scans[s].columns[col].points;
        compared = std::min(pa.size(), pb.size());
        for (size_t i = 0; i < compared; ++i) {
          const double ia = SignalValue(pa[i]);
          const double ib = b.SignalValue(pb[i]);
          pa[i].signal = (ib > 1e-10 && ia > 0.0) ? static_cast<float>(-std::log10(ia / ib)) : 1e10f;
        }
      }
      // Points left out of the comparison keep their values, as reals once
      // the run no longer says it holds counts.
      if (aCounts) {
        for (size_t i = compared; i < pa.size(); ++i) pa[i].signal = static_cast<float>(pa[i].SignalCount());
      }
    }
  }
  cellInfo.flags &= static_cast<uint8_t>(~kCellIntensity);
  fileIndex.fileFormatFlags &= ~kIndexRawSignalInteger;
  return 0;
}

}  // namespace brunvel
