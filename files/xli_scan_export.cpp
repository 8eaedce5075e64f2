// Writing one scan and wavelength of a run as an XL-I text scan file.
#include "files/xli_scan_export.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/services/prompt_services.h"
#include "core/data/text/xli_real_text.h"
#include "core/data/services/whole_file_writer.h"
#include "util/file_name_checks.h"

namespace brunvel {

namespace {

// Turns one scan at one wavelength into text and puts it on disk under a name built from the
// export settings. XliScanFilesWrite drives it: it checks the name parts and the scan, builds the
// path, asks about an existing file, and only then has ScanFileText make the text. That order
// matters, since ScanFileText uses the scan's parameters without a null test of its own. The
// result code tells the caller whether to go on or stop, and yesToAll carries one answer over to
// later calls.
constexpr int kMaxPath = 260;

// Button 0 "Yes", 1 "Yes to all", 2 "No", 3 "Cancel"; 4 when the box was
// closed or no one can be asked.
int OverwriteAsk(const std::string& path) {
  ChoiceRequest request;
  request.caption = "Writing XL-I scan files";
  std::string wrapped;
  // Only this display copy gets blanks around its separators, which give a long path places to
  // break: C:/data/a.RA1 is shown as C: / data / a.RA1.
  for (char c : path) {
    if (c == '\\' || c == '/') {
      wrapped += ' ';
      wrapped += c;
      wrapped += ' ';
    } else {
      wrapped += c;
    }
  }
  request.texts = {"This XLI scan file already exists. Do you want to overwrite it?", wrapped,
                   "\"Yes\" will overwrite just this scan file;\n\"Yes to all\" will overwrite this and any others;\n"
                   "\"No\" will not write this scan file;\n\"Cancel\" will stop writing scan files"};
  request.buttons = {"Yes", "Yes to all", "No", "Cancel"};
  return CoreChoice(request).button;
}

// The omega-squared-t of line 2: six significant digits with the exponent
// squeezed to one digit where it allows, else five, else "%10.3lE".
std::string OmegaSquaredTText(double w2t) {
  char text[13] = {};
  const int32_t w = 12;
  int32_t k = 6, d = 5;
  XLIREALTEXT(k, w, d, w2t, text, 12);
  std::string s(text, 12);
  // Dropping the plus sign and the leading zero of the exponent turns " 1.23456E+09" into "
  // 1.23456E9". An exponent of ten or more, or a negative one, does not match here.
  if (s.compare(8, 3, "E+0") == 0) return s.erase(9, 2);
  k = 5;
  d = 4;
  XLIREALTEXT(k, w, d, w2t, text, 12);
  s.assign(text, 12);
  if (s.compare(8, 2, "E+") == 0) return s.erase(9, 2);
  char fallback[32];
  std::snprintf(fallback, sizeof fallback, "%10.3lE", w2t);
  return fallback;
}

bool NamePartValid(const std::string& part, bool mayBeEmpty) {
  return (mayBeEmpty && part.empty()) || FileNameValid(part.c_str());
}

// The file's contents: description, parameter line and one line per point.
std::string ScanFileText(const CellScanData2& run, int32_t scanIndex, int32_t column, uint16_t wavelength,
                         const XliExportSettings& settings) {
  const CentrifugeParams* params = run.ScanParams(scanIndex);
  // Only a capital R at the start gives R; a lower-case r or an empty extension gives P.
  const char type = !settings.extension.empty() && settings.extension[0] == 'R' ? 'R' : 'P';
  std::string text = settings.description.empty() ? "Put your description here" : settings.description;
  text += "\r\n";

  char line[512];
  const long elapsed = params->elapsedSec;
  const int timeLength = std::snprintf(line, sizeof line, "%ld", elapsed);
  // The precision is one less than the width, so the time is zero-filled behind one blank: 1234
  // becomes " 0001234" in 8 places, and 12345678 widens the field to 9 and keeps its blank.
  const int timeWidth = std::max(8, timeLength + 1);
  std::snprintf(line, sizeof line, "%c %1d%5.1f%6ld%*.*ld %9s %s %d\r\n", type, settings.cellNumber,
                static_cast<double>(params->tempDegC), static_cast<long>(params->speedRpm), timeWidth, timeWidth - 1,
                elapsed, OmegaSquaredTText(params->w2t).c_str(), WavelengthText(wavelength).c_str(), column + 1);
  text += line;

  std::vector<ScanPoint> points;
  std::vector<int32_t> indices;
  std::vector<uint32_t> deleted;
  int marks = 0;
  // A column the scan does not have leaves points empty, and the file then holds only the
  // description and the parameter line.
  if (column >= 0 && column < static_cast<int32_t>(run.scans[scanIndex].columns.size()))
    run.ScanPointsGet(scanIndex, column, settings.adjust != 0, !settings.keepDeletedPoints, false, points, indices,
                      marks, settings.keepDeletedPoints ? &deleted : nullptr);
  const bool stdDevs = (run.cellInfo.flags & kCellStdDev) != 0;
  const bool markColumn = settings.keepDeletedPoints && marks > 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const ScanPoint& point = points[i];
    const double radius = point.radius;
    const double signal = point.signal + settings.signalOffset;
    // Deleted marks are bits found by the index ScanPointsGet gave for the point, not by its place
    // in points: index 70 is bit 6 of word 2.
    const auto k = static_cast<size_t>(indices[i]);
    const bool isDeleted = markColumn && k / 32 < deleted.size() && (deleted[k / 32] >> (k % 32) & 1u) != 0;
    // The third value is written for all points of the file or for none. Without deviations a kept
    // point gets 0, so that only deleted ones are negative.
    if (stdDevs || type == 'R' || markColumn) {
      // The scan-file reader takes a negative third value as a deleted point.
      const double third = isDeleted ? -1.0 : stdDevs ? static_cast<double>(point.stdDev) : 0.0;
      std::snprintf(line, sizeof line, " %8.4f%15.5lE%15.5lE\r\n", radius, signal, third);
    } else {
      std::snprintf(line, sizeof line, " %8.4f%15.5lE\r\n", radius, signal);
    }
    text += line;
  }
  return text;
}

}  // namespace

int ScanFilePathFormat(char (&buffer)[261], const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // vsnprintf returns the length the text needed, so 261 or more means it was cut; 260 characters
  // and the closing null just fit.
  return n < 0 || n >= static_cast<int>(sizeof buffer) ? -1 : n;
}

int32_t XliScanFilesWrite(const CellScanData2& run, int32_t scanIndex, int32_t column, uint16_t wavelength,
                          int32_t scanNumber, bool& yesToAll, const XliExportSettings& settings) {
  // Typed name parts never carry a folder: the files stay in the chosen directory.
  if (!NamePartValid(settings.prefix, true) || !NamePartValid(settings.suffix, true) ||
      !NamePartValid(settings.extension, false) || settings.digits < 1 || settings.digits > 9) {
    CoreMessageShow(PromptIcon::Error,
                    "XL-I scan files cannot be named with the prefix \"" + settings.prefix + "\", the suffix \"" +
                        settings.suffix + "\" and the extension \"" + settings.extension +
                        "\":\nthey must be file names without folders, and the scan number must have 1 to 9 digits");
    return kXliWriteFailed;
  }
  if (run.ScanParams(scanIndex) == nullptr || scanIndex < 0) {
    CoreMessageShow(PromptIcon::Error,
                    "There is no scan " + std::to_string(scanIndex + 1) + " to write as an XL-I scan file");
    return kXliWriteFailed;
  }

  char buffer[261];
  // Width and precision are both digits, which zero-fills the number: 12 with 5 digits gives
  // 00012.
  const int n = ScanFilePathFormat(buffer, "%s/%s%*.*d%s", settings.directory.c_str(), settings.prefix.c_str(),
                                   settings.digits, settings.digits, scanNumber, settings.suffix.c_str());
  std::string path = n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
  if (settings.wavelengthInName) path += "_" + WavelengthText(wavelength) + "nm";
  path += "." + settings.extension;
  // The wavelength and extension were added outside the buffer, so the length is tested again.
  // After a failed format path holds only those endings, so this test must come before its first
  // use.
  if (n < 0 || static_cast<int>(path.size()) > kMaxPath) {
    CoreMessageShow(PromptIcon::Error, "The XL-I scan file name in directory " + settings.directory +
                                           " would be longer than " + std::to_string(kMaxPath) + " characters");
    return kXliWriteFailed;
  }

  if (!yesToAll && std::filesystem::exists(path)) {
    switch (OverwriteAsk(path)) {
      case 0:
        break;
      case 1:
        yesToAll = true;
        break;
      case 2:
        return kXliSkipped;
      // Cancel, a closed box and no one to ask all end here, so without an answer an existing file
      // stays as it is.
      default:
        return kXliCancelled;
    }
  }

  const WholeFileResult written = WriteFileWhole(path, ScanFileText(run, scanIndex, column, wavelength, settings));
  if (!written.ok) {
    CoreMessageShow(PromptIcon::Error, "While attempting to write\n\n" + path + "\n\nError: " + written.error);
    return kXliWriteFailed;
  }
  return kXliWritten;
}

}  // namespace brunvel
