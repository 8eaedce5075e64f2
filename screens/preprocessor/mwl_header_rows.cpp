// Fields and point listing of the multi-wavelength header viewer.
#include "screens/preprocessor/mwl_header_rows.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/data/text/blank_trim.h"
#include "files/cell_scan_data.h"

namespace brunvel {

namespace {

// A field of the header at its byte offset, in host order (the reader has
// turned the multi-byte fields into it).
template <class T>
T Field(const CellScanData2& run, size_t offset) {
  // The bytes are copied out because the fields lie at odd offsets such as 21, 93 and 107, where a
  // multi-byte value may not be read in place. Nothing checks the offset: it plus the size of T
  // must stay within the 115-byte header, which the last field, two bytes at 113, just fills.
  T value{};
  std::memcpy(&value, run.mwlHeader.data() + offset, sizeof value);
  return value;
}

// Day, month, years since 1900, hour, minute, second as year-month-day.
std::string DateTimeText(const CellScanData2& run, size_t offset) {
  // Bytes 5, 3, 119, 14, 7, 9 give "2019-3-5 14:07:09": 119 + 1900 is the year, and only minutes
  // and seconds are padded to two digits.
  int8_t b[6];
  std::memcpy(b, run.mwlHeader.data() + offset, sizeof b);
  return fmt::format("{}-{}-{} {}:{:02}:{:02}", b[2] + 1900, b[1], b[0], b[3], b[4], b[5]);
}

std::string SampleText(const CellScanData2& run) {
  const std::string_view text = WhitespaceTrimmed(
      std::string_view(reinterpret_cast<const char*>(run.mwlHeader.data()) + CellScanData2::kMwlHeaderTextOffset, 64));
  // Without a zero byte in the 64, find gives npos and substr keeps the whole text. The result is
  // copied into a string because the view points into the run's header.
  return std::string(text.substr(0, text.find('\0')));
}

// Tenths of a degree with the sign in front, so that -5 reads -0.5.
std::string TemperatureText(int16_t tenths) {
  // Widened to int first, so that even -32768 has a magnitude. The sign is written apart because
  // the whole part of -5 is 0, which carries none; 205 gives "20.5 deg C".
  const int magnitude = std::abs(static_cast<int>(tenths));
  return fmt::format("{}{}.{} deg C", tenths < 0 ? "-" : "", magnitude / 10, magnitude % 10);
}

// The fraction is padded to three digits, so that 6005 reads 6.005 and not 6.5.
std::string RadiusText(uint16_t thousandths) {
  return fmt::format("{}.{:03} cm", thousandths / 1000, thousandths % 1000);
}

}  // namespace

// The type given to Field sets how many bytes are read, so offsets and types must change together:
// "replicates" takes two bytes at 23, hence "cell" follows at 25. The sample text fills the 64
// bytes between "scan" and "speed".
std::vector<MwlHeaderRow> MwlHeaderRows(const CellScanData2& run) {
  // The low byte is the number before the point and the high byte the one after it: 0x0201 shows
  // the value "201" and the meaning "v1.2".
  const auto version = Field<uint16_t>(run, 4);
  const auto type = Field<int8_t>(run, 7);
  const auto dark = Field<int8_t>(run, 8);
  // A zero byte is shown as an empty text, since a string made from it would hold a NUL character.
  const auto channel = Field<char>(run, 26);
  const char* typeMeaning = type == 1 ? "integer" : type == 2 ? "signed integer" : type == 3 ? "float" : "[unknown]";
  return {
      {"magic", fmt::format("{:X}", Field<uint32_t>(run, 0)), ""},
      {"version", fmt::format("{:X}", version), fmt::format("v{}.{}", version & 0xFF, version >> 8)},
      {"dataValueLength", fmt::format("{}", Field<int8_t>(run, 6)), ""},
      {"dataValueType", fmt::format("{}", type), typeMeaning},
      {"darkSubtracted", fmt::format("{}", dark), dark != 0 ? "subtracted" : "not subtracted"},
      {"dateTime", DateTimeText(run, 9), ""},
      {"dateTimeStarted", DateTimeText(run, 15), ""},
      {"duration", fmt::format("{}", Field<uint16_t>(run, 21)), ""},
      {"replicates", fmt::format("{}", Field<uint16_t>(run, 23)), ""},
      {"cell", fmt::format("{}", Field<int8_t>(run, 25)), ""},
      {"channel", channel == 0 ? std::string() : std::string(1, channel), ""},
      {"scan", fmt::format("{}", Field<uint16_t>(run, 27)), ""},
      {"Sample", SampleText(run), ""},
      {"speed", fmt::format("{}", Field<uint16_t>(run, 93)), ""},
      {"setSpeed", fmt::format("{}", Field<uint16_t>(run, 95)), ""},
      {"temperature", fmt::format("{}", Field<int16_t>(run, 97)), TemperatureText(Field<int16_t>(run, 97))},
      {"omega2t", fmt::format("{}", Field<int32_t>(run, 99)), ""},
      {"seconds", fmt::format("{}", Field<int32_t>(run, 103)), "Elapsed scan time, sec"},
      {"nRadii", fmt::format("{}", Field<uint16_t>(run, 107)), "Count of radius points"},
      {"radius0", fmt::format("{}", Field<uint16_t>(run, 109)), RadiusText(Field<uint16_t>(run, 109))},
      {"radius1", fmt::format("{}", Field<uint16_t>(run, 111)), RadiusText(Field<uint16_t>(run, 111))},
      {"nLambda", fmt::format("{}", Field<uint16_t>(run, 113)), ""},
  };
}

// The scan limits come from the first and last scans as they are stored, not from a search for the
// smallest and largest number. A run without scans keeps the defaults, scan numbers -1 to 65535
// and wavelengths 0.
MwlBoxRanges MwlBoxRangesGet(const CellScanData2& run) {
  MwlBoxRanges ranges;
  if (run.ScanCount() == 0) return ranges;
  ranges.scanLow = run.scans.front().params.scanNum;
  // The cast folds the number into 0 to 65535, so a last number of -1 would give 65535, the same
  // upper limit as the default.
  ranges.scanHigh = static_cast<uint16_t>(run.scans.back().params.scanNum);
  ranges.scanValue = ranges.scanLow;
  std::vector<uint16_t> wavelengths;
  if (run.WavelengthsGet(0, wavelengths) > 0) {
    // Tenths of a nm are cut down to whole nm. For a last wavelength of 2825 the box ends at 282,
    // and MwlPointListing, looking at or above 2820, still finds it; rounded up to 283 it would
    // find nothing.
    ranges.wavelengthLow = wavelengths.front() / 10;
    ranges.wavelengthHigh = wavelengths.back() / 10;
    ranges.wavelengthValue = ranges.wavelengthLow;
  }
  return ranges;
}

std::vector<std::string> MwlPointListing(const CellScanData2& run, int scanNumber, int wavelengthNm,
                                         std::string& usedWavelength) {
  // Cleared before the first return, so that each refusal below leaves it empty and the caller can
  // tell a message from a listing.
  usedWavelength.clear();
  const int s = run.ScanIndexOfNumber(scanNumber);
  if (s < 0) return {fmt::format("Scan {} is not in this run", scanNumber)};
  // The first wavelength at or above the one asked for, in 0.1 nm units
  // (worked out wide enough that no typed value wraps).
  const int64_t tenths = static_cast<int64_t>(wavelengthNm) * 10;
  // The range is checked before the narrowing cast: 6554 nm is 65540 tenths, which would wrap to 4
  // and pick a wavelength far below the one asked for. A request of 282 nm looks for 2820 or the
  // next higher key.
  const auto found = tenths < 0 || tenths > 65535 ? run.wavelengthColumns.end()
                                                  : run.wavelengthColumns.lower_bound(static_cast<uint16_t>(tenths));
  if (found == run.wavelengthColumns.end())
    return {fmt::format("No wavelength at or above {} nm in this run", wavelengthNm)};
  const uint16_t wavelength = found->first;
  const ScanRecord& scan = run.scans[static_cast<size_t>(s)];
  // The map gives a column number, but the scan's vectors are indexed by position, so the scan is
  // searched for the column with that number. A scan may lack a column that the run has.
  size_t position = 0;
  while (position < scan.columns.size() && scan.columns[position].column != found->second) ++position;
  if (position == scan.columns.size())
    return {fmt::format("Scan {} has no data at {} nm", scanNumber, WavelengthText(wavelength))};
  usedWavelength = WavelengthText(wavelength);

  // A scan whose dark values stop short of this position counts as having a dark value of 0, and
  // its raw and corrected intensities then read the same.
  auto entry = [position](const auto& values) { return position < values.size() ? values[position] : 0; };
  const float darkReal = entry(scan.wavelengthValuesReal);
  // The 16-bit values win whenever there are any; the 32-bit ones are used only when that vector
  // is empty.
  const int32_t darkInt =
      !scan.wavelengthValuesShort.empty() ? entry(scan.wavelengthValuesShort) : entry(scan.wavelengthValuesInt);
  std::vector<ScanPoint> points;
  std::vector<int32_t> indices;
  std::vector<ScanMark> marks;
  // Both s and position have been checked by now. The listing uses only the points; the indices
  // and marks also delivered are not shown.
  run.ScanColumnPointsGet(s, static_cast<int>(position), false, false, points, indices, marks);

  std::vector<std::string> lines;
  lines.push_back(fmt::format("Scan {}  wavelength {} nm", scanNumber, usedWavelength));
  lines.push_back(
      fmt::format("{:>4} {:>9} {:>10} {:>8} {:>10} {:>10}", "iRad", "r", "Intens", "Dark", "IntensCo", "PseudoAbs"));
  // Asked once for the whole run, so all lines of a listing have the same number format.
  const bool integer = run.HoldsIntegerCounts();
  for (size_t i = 0; i < points.size(); ++i) {
    const float r = points[i].radius;
    if (integer) {
      // The stored signal is without the dark value, which is added back for the "Intens" column.
      // Dark 120 and signal 1000 give 1120, 120, 1000 and a pseudo-absorbance of -3.000000.
      const auto signal = static_cast<int32_t>(points[i].signal);
      // A logarithm needs a positive count; 0 and negative counts get dashes instead.
      if (signal >= 1)
        lines.push_back(fmt::format("{:4} {:9.7} {:10} {:8} {:10} {:10.6f}", i, r, darkInt + signal, darkInt, signal,
                                    -std::log10(static_cast<double>(signal))));
      else
        lines.push_back(
            fmt::format("{:4} {:9.7f} {:10} {:8} {:10}    ---   ", i, r, darkInt + signal, darkInt, signal));
    } else {
      const float signal = points[i].signal;
      // The test is above 0 and not at least 1, because a float signal of 0.5 has a valid
      // pseudo-absorbance, 0.301030. A NaN fails the test and gets dashes too.
      if (signal > 0.0f)
        lines.push_back(fmt::format("{:4} {:9.7f} {:10.3f} {:8} {:10.3f} {:10.6f}", i, r, signal + darkReal, darkReal,
                                    signal, -std::log10(signal)));
      else
        lines.push_back(
            fmt::format("{:4} {:9.7f} {:10.3f} {:8} {:10.3f}    ---   ", i, r, signal + darkReal, darkReal, signal));
    }
  }
  return lines;
}

}  // namespace brunvel
