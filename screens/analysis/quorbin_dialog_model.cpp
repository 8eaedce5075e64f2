// Box reading, the result state and the caption of the Quorbin dialog.
#include "screens/analysis/quorbin_dialog_model.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/analysis/quorbin_analyze.h"
#include "core/analysis/quorbin_listings.h"
#include "core/data/services/whole_file_read.h"
#include "files/cell_data_file_messages.h"
#include "files/cell_data_file_reader.h"
#include "files/cell_scan_data.h"
#include "screens/preprocessor/preprocessor_tips.h"
#include "util/value_text_formats.h"

namespace brunvel {

int32_t QuorbinLeadingInt(const std::string& text) { return text.empty() ? 0 : CStringToInt(text); }

double QuorbinLeadingDouble(const std::string& text) {
  const double value = TextToDouble(text);
  return value == NO_VALUE ? 0.0 : value;
}

QuorbinBoxValues QuorbinBoxesRead(const QuorbinBoxTexts& texts) {
  QuorbinBoxValues v;
  v.points = QuorbinLeadingInt(texts.points);
  v.nMer = QuorbinLeadingInt(texts.nMer);
  v.y0Given = !texts.y0.empty();
  v.y0 = v.y0Given ? QuorbinLeadingDouble(texts.y0) : 0.0;
  v.sigma1Given = !texts.sigma1.empty();
  v.sigma1 = v.sigma1Given ? QuorbinLeadingDouble(texts.sigma1) : 0.0;
  v.range = QuorbinLeadingDouble(texts.range);
  v.max12 = QuorbinLeadingDouble(texts.max12);
  v.min12 = QuorbinLeadingDouble(texts.min12);
  v.max3 = QuorbinLeadingDouble(texts.max3);
  v.min3 = QuorbinLeadingDouble(texts.min3);
  v.cScale = TextToDouble(texts.cScale);
  return v;
}

std::string QuorbinBoxesRefusal(const QuorbinBoxValues& values) {
  if (!(values.range >= 0.0 && values.range <= QUORBIN::kQuorbinMostRange)) return QUORBIN::kQuorbinRangeRefusal;
  return {};
}

void QuorbinResultState::AnalysisEnded(bool withMessage, bool filesWritten) {
  if (withMessage) return;
  exists_ = true;
  saved_ = filesWritten;
}

namespace {

// The wavelength each scan is analysed at, as "280.0", where the file holds
// several: scans holding several columns each (analysed at the column the
// analysis reads), or scans of one column taken at wavelengths farther apart
// than `tolerance` nm (as the preprocessor counts them, so that a
// monochromator's 281 nm for 280 is one wavelength). Else empty texts.
std::vector<std::string> AnalysedWavelengths(const CellScanData2& run, double tolerance) {
  const int scans = std::clamp(run.ScanCount(), 0, kMaxScans);
  std::vector<std::string> texts(static_cast<size_t>(scans));
  size_t held = 0;
  for (int s = 0; s < scans; ++s) held = std::max(held, run.scans[static_cast<size_t>(s)].columns.size());
  if (held > 1) {
    const auto column = static_cast<uint16_t>(QUORBIN::QuorbinAnalysedColumn(static_cast<int32_t>(held)) - 1);
    if (const auto found = run.columnWavelengths.find(column); found != run.columnWavelengths.end())
      std::fill(texts.begin(), texts.end(), WavelengthText(found->second));
    return texts;
  }
  float lowest = 0.0f, highest = 0.0f;
  for (int s = 0; s < scans; ++s) {
    const float nm = run.scans[static_cast<size_t>(s)].params.waveLengthNm;
    lowest = s == 0 ? nm : std::min(lowest, nm);
    highest = s == 0 ? nm : std::max(highest, nm);
  }
  if (!(highest - lowest > std::max(tolerance, 0.0))) return texts;
  for (int s = 0; s < scans; ++s) {
    const long tenths = std::lround(run.scans[static_cast<size_t>(s)].params.waveLengthNm * 10.0);
    texts[static_cast<size_t>(s)] = WavelengthText(static_cast<uint16_t>(std::clamp<long>(tenths, 0, 65535)));
  }
  return texts;
}

}  // namespace

std::vector<QuorbinScanChoice> QuorbinScanChoices(const CellScanData2& run, double sameWavelengthTolerance) {
  std::vector<QuorbinScanChoice> choices;
  const int stages = CellInfoStageCount(run.cellInfo);
  const std::vector<std::string> wavelengths = AnalysedWavelengths(run, sameWavelengthTolerance);
  for (int s = 0; s < run.ScanCount() && s < kMaxScans; ++s) {
    if (run.cellInfo.badScanSet.count(static_cast<int16_t>(s)) != 0) continue;
    // The stage's speed as the preprocessor shows it; the scan's own without stages.
    const int stage = run.SpeedIndexOfScan(s);
    const bool staged = stage >= 0 && stage < stages && run.cellInfo.speedForScans[stage] > 0;
    const int rpm = staged ? run.cellInfo.speedForScans[stage] : run.ScanSpeed(s);
    // The scan's own number, as the fit's scan choice names it: a run cut
    // from a multi-wavelength set keeps the numbers of the set's files.
    std::string text = fmt::sprintf("Scan %d at %s rpm", run.ScanNumber(s), SpeedText(rpm));
    if (const std::string& nm = wavelengths[static_cast<size_t>(s)]; !nm.empty()) text += ", " + nm + " nm";
    if (stages > 1) text += fmt::sprintf(" (speed %d of %d)", stage + 1, stages);
    choices.push_back({s, std::move(text)});
  }
  return choices;
}

QuorbinFileScans QuorbinFileScanChoices(const std::string& path, double sameWavelengthTolerance) {
  const std::optional<std::string> bytes = ReadFileWhole(path);
  if (!bytes) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    return {{}, CellDataReadCodeText(exists ? kCellReadOpenFailed : kCellReadNotFound, path)};
  }
  const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
  const CellDataLoadResult loaded = CellDataFileLoadBytes(path, {data, bytes->size()}, CellDataReadOptions{});
  if (loaded.code == kCellReadOk && loaded.run) return {QuorbinScanChoices(*loaded.run, sameWavelengthTolerance), {}};
  for (const PromptRequest& message : loaded.diagnostics) {
    if (message.icon == PromptIcon::Error) return {{}, message.text};
  }
  return {{}, CellDataReadCodeText(loaded.code, path)};
}

int QuorbinDefaultScanChoice(const std::vector<QuorbinScanChoice>& choices) {
  return static_cast<int>(choices.size()) - 1;
}

QuorbinScanBits QuorbinScanMask(int scan) {
  QuorbinScanBits mask{};
  if (scan >= 0 && scan < kScanBitWords * 32) mask[static_cast<size_t>(scan / 32)] = 1u << (scan % 32);
  return mask;
}

std::string QuorbinFilesWrittenText(const std::string& cellDataPath) {
  const QUORBIN::QuorbinOutputNames names = QUORBIN::QuorbinOutputNamesFor(cellDataPath);
  return "The Quorbin tables and plot file were written:\n" + names.tables + "\n" + names.plot;
}

std::string QuorbinCaption(const std::string& version) { return "Quorbin equilibrium analysis   Brunvel " + version; }

}  // namespace brunvel
