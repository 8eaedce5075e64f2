// Reading one centrifuge text scan file into a run.
#include "files/centrifuge_scan_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include "config/scan_file_names.h"
#include "core/claverie/writers/scan_files_write.h"
#include "core/data/services/prompt_services.h"
#include "core/data/services/regular_file_open.h"
#include "core/data/text/blank_trim.h"

namespace brunvel {

namespace {

constexpr size_t kDescriptionLength = 85;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr int kMaxPoints = CellScanData2::kMaxPoints;

size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }

// True when the decimal number (digits, an optional point and exponent, no
// sign) is below 1 in magnitude: the place of its first nonzero digit plus its
// exponent is negative. Decides whether a number out of a double's range
// underflowed or overflowed.
bool BelowOne(std::string_view number) {
  size_t i = 0;
  int64_t place = 0;  // of the first nonzero digit: 0 for units, -1 for tenths
  bool nonzero = false;
  for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
    if (nonzero) {
      ++place;
    } else if (number[i] != '0') {
      nonzero = true;
    }
  }
  if (i < number.size() && number[i] == '.') {
    for (++i; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
      if (!nonzero) {
        --place;
        nonzero = number[i] != '0';
      }
    }
  }
  int64_t exponent = 0;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
    // Saturates far beyond any place a line can reach.
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
      exponent = std::min<int64_t>(exponent * 10 + (number[i] - '0'), int64_t{1} << 40);
    if (negative) exponent = -exponent;
  }
  return place + exponent < 0;
}

// The fields of a line as the C library's formatted input takes them, in the C
// locale: each conversion skips leading white space; a field that does not
// match ends the reading.
class FieldScanner {
 public:
  explicit FieldScanner(std::string_view text) : text_(text) {}

  // True at the end of the text once white space is skipped (formatted input's
  // end of input before the first conversion).
  bool AtEnd() {
    SkipSpace();
    return pos_ >= text_.size();
  }
  bool Char(char& c) {
    if (pos_ >= text_.size()) return false;
    c = text_[pos_++];
    return true;
  }
  bool Integer(long& value) {
    SkipSpace();
    size_t p = pos_;
    bool negative = false;
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
    const size_t digits = p;
    long long v = 0;
    while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') {
      if (v < std::numeric_limits<long>::max() / 10) v = v * 10 + (text_[p] - '0');
      ++p;
    }
    if (p == digits) return false;
    pos_ = p;
    value = static_cast<long>(negative ? -v : v);
    return true;
  }
  bool Real(float& value) {
    SkipSpace();
    size_t p = pos_;
    bool negative = false;
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
    // One sign only: the number parser below would take a second.
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) return false;
    double v = 0.0;
    const auto [end, error] = std::from_chars(text_.data() + p, text_.data() + text_.size(), v);
    if (error == std::errc::invalid_argument) return false;
    // A number beyond a double's range is infinite; one too small for it is 0 (its sign is kept below).
    if (error == std::errc::result_out_of_range)
      v = BelowOne(text_.substr(p, static_cast<size_t>(end - (text_.data() + p))))
              ? 0.0
              : std::numeric_limits<double>::infinity();
    pos_ = static_cast<size_t>(end - text_.data());
    value = static_cast<float>(negative ? -v : v);
    return true;
  }

 private:
  void SkipSpace() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' ||
                                   text_[pos_] == '\r' || text_[pos_] == '\v' || text_[pos_] == '\f'))
      ++pos_;
  }
  std::string_view text_;
  size_t pos_ = 0;
};

// Line 2 as read, before its values are narrowed to the scan's fields.
struct ParameterLine {
  char type = ' ';
  long cell = 0;
  float temperature = 0.0f;
  long speed = 0;
  long elapsed = 0;
  float w2t = 0.0f;
  float wavelength = 0.0f;
  long wavelengthNumber = 0;
};

// Line 2: "%c %hd %f %d %d %f %f %hd"; the number of fields read, -1 for an
// empty line.
int ParametersScan(std::string_view line, ParameterLine& p) {
  if (line.empty()) return -1;
  // White space before the type character (an exporter's indent, a stray CR
  // of a file whose lines end in LF CR) is not the type.
  line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t\r\v\f")));
  FieldScanner in(line);
  if (!in.Char(p.type)) return 0;
  if (!in.Integer(p.cell)) return 1;
  if (!in.Real(p.temperature)) return 2;
  if (!in.Integer(p.speed)) return 3;
  if (!in.Integer(p.elapsed)) return 4;
  if (!in.Real(p.w2t)) return 5;
  if (!in.Real(p.wavelength)) return 6;
  if (!in.Integer(p.wavelengthNumber)) return 7;
  return 8;
}

// The widest values a centrifuge's line 2 holds. The speed is the program's
// own bound for the files it writes; the time fills the scan's 32-bit field;
// omega-squared-t cannot exceed that speed held for that time; the
// temperatures bound any sample in a liquid with a wide margin.
constexpr long kMostElapsedSec = std::numeric_limits<int32_t>::max();
constexpr double kMostOmega2t = 2.36e19;  // (999999 rpm * 2 pi / 60)^2 * kMostElapsedSec
constexpr float kLowestTempDegC = -100.0f;
constexpr float kHighestTempDegC = 200.0f;

std::string ShortestText(float value);

// Why the values of line 2 cannot come from an instrument: the first that
// lies outside what one writes, named with its value; empty when all fit.
// Only the fields read are looked at.
std::string ParametersImplausibility(const ParameterLine& p, int fields) {
  if (fields > 2 && !(p.temperature >= kLowestTempDegC && p.temperature <= kHighestTempDegC))
    return "a temperature of " + ShortestText(p.temperature) + " deg C (outside -100 - 200 deg C)";
  if (fields > 3 && (p.speed < 0 || p.speed > kScanFileMostRpm))
    return "a speed of " + std::to_string(p.speed) + " rpm (outside 0 - " + std::to_string(kScanFileMostRpm) + " rpm)";
  if (fields > 4 && (p.elapsed < 0 || p.elapsed > kMostElapsedSec))
    return "an elapsed time of " + std::to_string(p.elapsed) + " s (outside 0 - " + std::to_string(kMostElapsedSec) +
           " s)";
  if (fields > 5 && !(p.w2t >= 0.0f && p.w2t <= kMostOmega2t))
    return "an omega-squared-t of " + ShortestText(p.w2t) + " (outside 0 - 2.36e19)";
  return {};
}

// A point line: "%e %e %e %d"; the number of values read.
int PointScan(std::string_view line, float values[3], long& flag) {
  FieldScanner in(line);
  if (in.AtEnd()) return -1;
  for (int k = 0; k < 3; ++k) {
    if (!in.Real(values[k])) return k;
  }
  return in.Integer(flag) ? 4 : 3;
}

// The lines of the file with their line ends removed. A file without any LF
// but with CRs ends its lines in CR alone; otherwise lines end in LF, with an
// optional CR before it. lastEnded: the last line has its line end.
std::vector<std::string_view> LinesSplit(std::string_view text, bool& lastEnded) {
  const bool crOnly = text.find('\n') == std::string_view::npos && text.find('\r') != std::string_view::npos;
  const char end = crOnly ? '\r' : '\n';
  lastEnded = !text.empty() && text.back() == end;
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t stop = text.find(end, start);
    const bool last = stop == std::string_view::npos;
    if (last) stop = text.size();
    std::string_view line = text.substr(start, stop - start);
    if (!crOnly && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = stop + 1;
  }
  return lines;
}

std::string ShortestText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Reads the whole file; 0, or the errno of the failure (EFBIG for a file
// larger than kScanFileMostBytes, found before any byte is read).
int FileContentsRead(const std::string& path, std::string& contents) {
  int openError = 0;
  std::FILE* file = RegularFileStream(path, "rb", openError);
  if (file == nullptr) return openError;
  contents.clear();
  struct stat status {};
  if (::fstat(::fileno(file), &status) == 0 && status.st_size > kScanFileMostBytes) {
    std::fclose(file);
    return EFBIG;
  }
  char buffer[65536];
  int error = 0;
  for (;;) {
    const size_t n = std::fread(buffer, 1, sizeof buffer, file);
    contents.append(buffer, n);
    if (static_cast<int64_t>(contents.size()) > kScanFileMostBytes) {
      error = EFBIG;
      break;
    }
    if (n < sizeof buffer) {
      if (std::ferror(file)) error = errno != 0 ? errno : EIO;
      break;
    }
  }
  std::fclose(file);
  return error;
}

// Which column of a point line holds the signal, and how it is read.
enum class SignalRule { A, A1, B, Quotient };

// The lines of one file whose values were not numbers a scan can hold: left
// out (no number as signal or radius) or bounded (an infinite signal), told
// once when the file is read.
struct UnusableValueLines {
  std::vector<int> leftOut;
  std::vector<int> bounded;

  static std::string Listed(const std::vector<int>& lines) {
    constexpr size_t kShown = 10;
    std::string text;
    for (size_t i = 0; i < std::min(lines.size(), kShown); ++i) text += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
    if (lines.size() > kShown) text += " and " + std::to_string(lines.size() - kShown) + " more";
    return text;
  }
  void Tell(const std::string& fileName, ReadDiagnostics& diagnostics) const {
    if (leftOut.empty() && bounded.empty()) return;
    std::string text = "Some values in file " + fileName + " are not numbers a scan can hold.";
    if (!leftOut.empty())
      text += "\nNot read, as their signal or radius is not a number: line" +
              std::string(leftOut.size() > 1 ? "s " : " ") + Listed(leftOut) + ".";
    if (!bounded.empty())
      text += "\nStored at the bound -1000000 or 1000000, as their signal is infinite: line" +
              std::string(bounded.size() > 1 ? "s " : " ") + Listed(bounded) + ".";
    ReadDiagnosticAdd(diagnostics, PromptIcon::Warning, std::move(text));
  }
};

// The largest signal a scan keeps; an infinite one is stored at this bound, with its sign.
constexpr float kScanSignalBound = 1000000.0f;

SignalRule SignalRuleFor(int32_t sourceKind, uint8_t mwlFormat) {
  const bool runId = mwlFormat == kMwlRunIdFiles;
  switch (sourceKind) {
    case kSourceCentNormal:
      return SignalRule::A1;
    case kSourceCentIntSam:
      return runId ? SignalRule::A : SignalRule::B;
    case kSourceCentIntRef:
      return runId ? SignalRule::B : SignalRule::A;
    case kSourceCentIntSamAndRef:
      return SignalRule::Quotient;
    default:
      return SignalRule::A;
  }
}

}  // namespace

std::string ScanFileReadRequest::FileName() const {
  const size_t slash = LastSeparator(path);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DescriptionPixelSizeRemove(std::string description) {
  static constexpr std::string_view kTag = "cm/pixel: ";
  const size_t at = description.find(kTag);
  if (at == std::string::npos) return description;
  size_t end = description.find_first_not_of(" .0123456789", at + kTag.size());
  if (end == std::string::npos) {
    end = description.size();
  } else if (description.compare(end, 2, ", ") == 0) {
    end += 2;
  }
  description.erase(at, end - at);
  return description;
}

int32_t CentrifugeScanTextRead(ScanFileScreen& screen, const ScanFileReadRequest& request, std::string_view contents,
                               CellScanData2& run, int32_t& interferenceCount, float& w2t,
                               ReadDiagnostics& diagnostics) {
  run.scanFileType = ScanFileTypeFromExtension(request.path);
  const bool furtherWavelength = request.scanIndex < run.ScanCount();
  if (furtherWavelength) {
    if (request.mwlFormat == kMwlRunIdFiles && request.nWavelengths > 1) run.MwlFormatSet(kMwlRunIdFiles);
  } else {
    const uint8_t format =
        request.mwlFormat == kMwlRunIdFiles && request.nWavelengths == 1 ? uint8_t{kMwlSingle} : request.mwlFormat;
    run.ScanAppend();
    run.MwlFormatSet(format);
  }
  ScanRecord& scan = run.scans.back();
  scan.params.nPoints = 0;

  // A UTF-8 byte-order mark is an editor's signature, not part of the description.
  std::string_view text = contents;
  if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  if (text.empty()) return kScanFileEmpty;

  bool lastEnded = false;
  const std::vector<std::string_view> lines = LinesSplit(text, lastEnded);
  const SignalRule rule = SignalRuleFor(request.sourceKind, request.mwlFormat);
  const std::string fileName = request.FileName();
  int32_t code = kScanFileRead;
  bool parametersRead = false;
  int32_t column = 0;
  bool stdDevSeen = false;
  int previousCount = 0;  // values of the last line taken as a point
  int previousPointLine = 0;
  float signalMin = 0.0f, signalMax = 0.0f;
  std::vector<PointTriple> points;
  UnusableValueLines unusable;

  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    const int lineNumber = static_cast<int>(n) + 1;
    if (lineNumber == 1) {
      if (line.empty()) continue;
      std::string description(WhitespaceTrimmed(line.substr(0, kDescriptionLength)));
      description = DescriptionPixelSizeRemove(std::move(description));
      screen.DescriptionSet(description);
      run.TitleDescriptionSet(description);
      screen.Refresh();
      continue;
    }
    if (line.empty()) break;

    if (lineNumber == 2) {
      ParameterLine read;
      const int fields = ParametersScan(line, read);
      // A value no instrument writes would wrap in the scan's narrower
      // fields and mislead every later step: the file is refused, naming it.
      if (const std::string implausible = ParametersImplausibility(read, fields); !implausible.empty()) {
        ReadDiagnosticAdd(diagnostics, PromptIcon::Error,
                          "Scan file " + BytesShown(fileName, QuotedText::Name) + " is not read: its line 2 gives " +
                              implausible + ", which no centrifuge writes.");
        return kScanFileImplausibleHeader;
      }
      CentrifugeParams params = scan.params;
      const char type = read.type;
      const auto cell = static_cast<int16_t>(read.cell);
      if (fields > 2) params.tempDegC = read.temperature;
      if (fields > 3) params.speedRpm = static_cast<int32_t>(read.speed);
      if (fields > 4) params.elapsedSec = static_cast<int32_t>(read.elapsed);
      if (fields > 5) params.w2t = read.w2t;
      if (fields > 6) params.waveLengthNm = read.wavelength;
      if (fields > 7) params.waveLengthNum = static_cast<int16_t>(read.wavelengthNumber);
      params.speedRpmNominal = params.speedRpm;
      if (fields == 6 && run.cellInfo.dataType == 'E') {
        params.waveLengthNm = 280.0f;
        params.waveLengthNum = 1;
      } else if (fields != 8) {
        ReadDiagnosticAdd(diagnostics, PromptIcon::Error,
                        "Unexpected centrifuge parameter format in file " + fileName + "\n" + LineForMessage(line));
        code = kScanFileBadParameters;
      }
      // A file outside the wavelengths asked for leaves nothing of itself in the run.
      if (params.waveLengthNm < request.wavelengthMin || params.waveLengthNm > request.wavelengthMax)
        return kScanFileWavelengthOutside;
      // A further wavelength of a scan keeps the elapsed time of the scan's
      // first file, as it keeps that file's omega-squared-t: the two say the
      // same moment, and the column's own time is its offset from it.
      if (furtherWavelength) params.elapsedSec = scan.params.elapsedSec;
      scan.params = params;
      const auto tenths = static_cast<uint16_t>(std::lround(static_cast<double>(params.waveLengthNm) * 10.0));
      const int fileColumn = run.WavelengthColumnGetOrAdd(tenths);
      column = request.wavelengthColumn != -1 ? request.wavelengthColumn : fileColumn;
      run.cellInfo.dataType = type;
      run.cellInfo.cellNum = static_cast<int8_t>(cell & 0xFF);
      run.cellInfo.channel = 0;
      parametersRead = true;
      continue;
    }

    if (static_cast<int>(points.size()) >= kMaxPoints) {
      ReadDiagnosticAdd(diagnostics, PromptIcon::Error, "Maximum number of points (" + std::to_string(kMaxPoints) +
                                             ") exceeded in file " + fileName + "\n at line " + std::to_string(lineNumber) +
                                             "\nRemaining points will be ignored");
      code = kScanFileTooManyPoints;
      break;
    }
    float values[3] = {0.0f, 0.0f, 0.0f};
    long flag = 0;
    const int count = PointScan(line, values, flag);
    // A file that ends inside a line (a copy or a run cut short) leaves that
    // line with fewer values than the lines before it: its last value may be
    // only the first digits of one, so the line is not a point.
    if (!lastEnded && n + 1 == lines.size() && count >= 1 && count < previousCount) {
      ReadDiagnosticAdd(diagnostics, PromptIcon::Warning, "Line " + std::to_string(lineNumber) + " of file " + fileName +
                                               " is cut short: the file ends inside it (" + std::to_string(count) +
                                               " of the " + std::to_string(previousCount) +
                                               " values of the line before).\nIt is not read:\n\"" +
                                               LineForMessage(line) + "\"");
      break;
    }
    const float radius = values[0];
    float signal = 0.0f;
    float stdDev = 0.0f;
    bool deleted = false;
    if (rule == SignalRule::B) {
      if (count == 4 && values[0] == 0.0f && values[1] == 0.0f && values[2] == 0.0f && flag == 0) break;
      // A line without its third value holds no signal; values of earlier lines never stand in.
      if (count < 3) continue;
      signal = values[2];
      if (std::isnan(signal) || !std::isfinite(radius)) {
        unusable.leftOut.push_back(lineNumber);
        continue;
      }
    } else {
      if (count < 2) continue;
      signal = values[1];
      if (rule == SignalRule::Quotient && count >= 3) signal = values[1] / values[2];
      if (std::isnan(signal)) {
        unusable.leftOut.push_back(lineNumber);
        continue;
      }
      if (!(radius >= 1.0f && radius <= 100.0f)) {
        ReadDiagnosticAdd(diagnostics, PromptIcon::Error, "Bad radius " + ShortestText(radius) + " seen in file " + fileName +
                                               " at line " + std::to_string(lineNumber) + ":\n\"" + LineForMessage(line) +
                                               "\"\nRemaining points in this scan will be ignored");
        code = kScanFileBadRadius;
        break;
      }
      if (signal == 0.0f) signal = 0.0f;  // no negative zero
      if (rule == SignalRule::A1 && count >= 3) {
        const float third = values[2];
        if (third < 0.0f) {
          deleted = true;
        } else if (third > 0.0f) {
          if (run.scanFileType == 2) {
            ++interferenceCount;
          } else {
            stdDev = third;
            stdDevSeen = true;
          }
        }
      }
    }
    if (std::isinf(signal)) {
      unusable.bounded.push_back(lineNumber);
      signal = std::copysign(kScanSignalBound, signal);
    }
    signal = std::min(signal, kScanSignalBound);
    // Every later step (interpolation, derivatives, placements) takes a
    // scan's radii as rising: radii that run backwards or stand still make a
    // scan no instrument records.
    if (!points.empty() && !(radius > points.back().radius)) {
      const std::string previous = ShortestText(points.back().radius);
      ReadDiagnosticAdd(diagnostics, PromptIcon::Error,
                        "Scan file " + BytesShown(fileName, QuotedText::Name) +
                            " is not read: its radii do not increase (line " + std::to_string(lineNumber) +
                            (radius == points.back().radius ? " repeats the radius " + previous + " cm"
                                                            : " gives " + ShortestText(radius) + " cm after " +
                                                                  previous + " cm") +
                            " of line " + std::to_string(previousPointLine) + ").");
      return kScanFileRadiiNotIncreasing;
    }
    previousPointLine = lineNumber;
    const int index = static_cast<int>(points.size());
    if (index == 0) {
      scan.params.iYMin = scan.params.iYMax = 0;
      signalMin = signalMax = signal;
    } else if (signal < signalMin) {
      signalMin = signal;
      scan.params.iYMin = static_cast<int16_t>(index);
    } else if (signal > signalMax) {
      signalMax = signal;
      scan.params.iYMax = static_cast<int16_t>(index);
    }
    if (deleted) run.ScanMarkAdd(request.scanIndex, column, index);
    points.push_back({radius, signal, stdDev});
    previousCount = count;
    scan.params.nPoints = static_cast<int16_t>(points.size());
  }

  unusable.Tell(fileName, diagnostics);
  // A file that ends, or has an empty line, before its parameter line gives
  // no scan settings at all: refused like a parameter line of too few fields.
  if (!parametersRead) {
    ReadDiagnosticAdd(diagnostics, PromptIcon::Error, "Unexpected centrifuge parameter format in file " + fileName + "\n");
    code = kScanFileBadParameters;
  }
  if (stdDevSeen) run.cellInfo.flags |= kCellStdDev;
  if (!furtherWavelength) w2t = scan.params.w2t;
  if (parametersRead) run.WavelengthRecordAdd(request.scanIndex, column, w2t, scan.params, points);
  run.scans.back().params.w2t = w2t;
  return code;
}

int32_t CentrifugeScanFileReadCollected(ScanFileScreen& screen, const ScanFileReadRequest& request,
                                        CellScanData2& run, int32_t& interferenceCount, float& w2t,
                                        ReadDiagnostics& diagnostics) {
  std::string contents;
  if (const int error = FileContentsRead(request.path, contents); error != 0) {
    run.scanFileType = ScanFileTypeFromExtension(request.path);
    if (error == ENOENT) return kScanFileNotFound;
    if (error == EFBIG) {
      std::error_code sizeError;
      const std::uintmax_t bytes = std::filesystem::file_size(request.path, sizeError);
      ReadDiagnosticAdd(diagnostics, PromptIcon::Error,
                        "The scan file " + BytesShown(request.path, QuotedText::Name) +
                            (sizeError ? std::string() : " holds " + std::to_string(bytes) + " bytes; it") +
                            " is larger than the " + std::to_string(kScanFileMostBytes) +
                            " bytes (64 MB) a scan file may hold, so it is not read");
      return kScanFileTooLarge;
    }
    const size_t slash = LastSeparator(request.path);
    const std::string directory = slash == std::string::npos ? std::string() : request.path.substr(0, slash);
    ReadDiagnosticAdd(diagnostics, PromptIcon::Error,
                      "An unidentified error occurred while searching for the centrifuge data file " + request.path +
                          " in directory " + directory + "\n");
    return kScanFileOpenFailed;
  }
  return CentrifugeScanTextRead(screen, request, contents, run, interferenceCount, w2t, diagnostics);
}

int32_t CentrifugeScanFileRead(ScanFileScreen& screen, ScanFileReadRequest request, CellScanData2& run,
                               int32_t& interferenceCount, float& w2t) {
  ReadDiagnostics diagnostics;
  const int32_t code = CentrifugeScanFileReadCollected(screen, request, run, interferenceCount, w2t, diagnostics);
  ReadDiagnosticsShow(diagnostics);
  return code;
}

int32_t CentrifugeScanFileReadCore(const char* path, int32_t scanIndex, int32_t capacity, int32_t& count,
                                   double* radii, double* signalValues, CentrifugeParams& params,
                                   int32_t& interferenceCount, const CellInfo& defaultCellInfo) {
  ScanFileReadRequest request;
  request.path = path != nullptr ? path : "";
  request.scanIndex = scanIndex;
  request.sourceKind = kSourceCentNormal;
  request.mwlFormat = 0;
  request.wavelengthColumn = 0;
  request.nWavelengths = 1;
  request.wavelengthMin = 200.0f;
  request.wavelengthMax = 999.0f;

  WindowlessScanFileScreen screen;
  CellScanData2 run{defaultCellInfo};
  float w2t = 0.0f;
  CentrifugeScanFileRead(screen, request, run, interferenceCount, w2t);

  const CentrifugeParams* read = run.ScanParams(scanIndex);
  if (read == nullptr || scanIndex < 0) {
    params = CentrifugeParams{};
    count = -1;
    return count;
  }
  params = *read;
  count = 0;
  if (!run.scans[0].columns.empty()) {
    std::vector<ScanPoint> points;
    std::vector<int32_t> indices;
    int marks = 0;
    run.ScanPointsGet(0, 0, true, true, true, points, indices, marks);
    const size_t n = std::min(points.size(), static_cast<size_t>(std::clamp(capacity, 0, kMaxPoints)));
    for (size_t i = 0; i < n; ++i) {
      radii[i] = points[i].radius;
      signalValues[i] = points[i].signal;
    }
    count = static_cast<int32_t>(points.size());
  }
  return count;
}

}  // namespace brunvel
