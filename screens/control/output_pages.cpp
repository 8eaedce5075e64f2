// The fit-output pages' values, defaults and checks.
#include "screens/control/output_pages.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "core/data/values/core_capacities.h"
#include "core/data/text/number_text.h"

namespace brunvel {

namespace {
// Moves the settings of the fit-output pages between their records and plain structs through pairs
// of load and store functions that share no state. The conc(r) page has further steps: its box
// texts are read, default radii are filled in, and the points to be written are counted.
// ConcRDefaultsApply belongs before ConcRRadialPoints, which takes both radii as plain numbers.
// The last functions derive output file names from the control file's path.
bool IsDefault(double r) { return r == NO_VALUE; }
}  // namespace

ReportOutputPageData ReportOutputLoad(const OUTPUTSWITCHTYPE& record) {
  ReportOutputPageData data;
  data.produce = record.PRODUCE != 0;
  data.multiFit = (record.PRODUCE2 & 1) != 0;
  data.format = record.TYPE;
  data.numberSequentially = record.NUMBERSEQ != 0;
  return data;
}

void ReportOutputStore(const ReportOutputPageData& data, OUTPUTSWITCHTYPE& record) {
  record.PRODUCE = data.produce;
  record.PRODUCE2 = (record.PRODUCE2 & ~1) | (data.multiFit ? 1 : 0);
  record.TYPE = data.format;
  record.NUMBERSEQ = data.numberSequentially;
}

ConcROutputPageData ConcROutputLoad(const OUTPUTSWITCHTYPE& record, double meniscus, double base, int32_t gridPoints) {
  ConcROutputPageData data;
  data.produce = record.PRODUCE != 0;
  data.units = record.TYPE;
  data.r0 = record.R0;
  data.r1 = record.R1;
  data.frequency = record.FREQ;
  // The run's geometry comes from the caller and not from the record, and ConcROutputStore does
  // not write it back.
  data.meniscus = meniscus;
  data.base = base;
  data.gridPoints = gridPoints;
  return data;
}

void ConcROutputStore(const ConcROutputPageData& data, OUTPUTSWITCHTYPE& record) {
  record.PRODUCE = data.produce;
  record.TYPE = data.units;
  record.R0 = data.r0;
  record.R1 = data.r1;
  record.FREQ = data.frequency;
}

void ConcRDefaultsApply(ConcROutputPageData& data) {
  if (IsDefault(data.r0)) data.r0 = data.meniscus > 1.0 && data.meniscus < 10.0 ? data.meniscus : 0.0;
  // The fallbacks 0 and 99 are wide limits; ConcRRadialPoints later narrows them to the meniscus
  // and base.
  if (IsDefault(data.r1)) data.r1 = data.base > data.meniscus && data.base < 10.0 ? data.base : 99.0;
}

std::optional<int32_t> ConcRRadialPoints(const ConcROutputPageData& data) {
  if (data.frequency < 1 || data.frequency > 9999 || data.gridPoints < 1) return std::nullopt;
  // An unknown run (meniscus or base -1 or NO_VALUE) has no spacing to count by.
  if (!(data.meniscus > 0.0 && data.base > data.meniscus)) return std::nullopt;
  const double r0 = std::max(data.r0, data.meniscus);
  const double r1 = std::min(data.r1, data.base);
  // Written as a negation so that a NaN radius is refused too.
  if (!(r0 >= 0.0 && r1 > r0)) return std::nullopt;
  const double spacing = (data.base - data.meniscus) / data.gridPoints;
  // Adding 0.5 before truncating rounds to the nearest count. With meniscus 6.0, base 7.2 and 300
  // grid points the spacing is 0.004; from 6.0 to 7.0 at frequency 2 this gives 125.
  const double count = std::trunc((1.0 / data.frequency) * (r1 - r0) / spacing + 0.5);
  // Tested before the cast, because converting a double outside the int32 range is undefined.
  if (!std::isfinite(count) || count > 2147483647.0) return std::nullopt;
  return static_cast<int32_t>(count);
}

std::optional<int32_t> ConcRFrequencyRead(const std::string& text) {
  const char* start = text.c_str();
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so an older error would otherwise refuse
  // a good number.
  errno = 0;
  const long value = std::strtol(start, &end, 10);
  if (end == start || errno != 0) return std::nullopt;
  while (*end == ' ' || *end == '\t') ++end;
  // Anything but blanks after the digits refuses the text, so "12.5" is not read as 12.
  if (*end != '\0' || value < 1 || value > 9999) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<double> ConcRRadiusRead(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return NO_VALUE;
  const size_t last = text.find_last_not_of(" \t");
  if (std::string_view(text).substr(first, last - first + 1) == "[none]") return NO_VALUE;
  return ParseDoubleC(text);
}

ConcTOutputPageData ConcTOutputLoad(const OUTPUTSWITCHTYPE& record) { return {record.PRODUCE != 0, record.TYPE}; }

void ConcTOutputStore(const ConcTOutputPageData& data, OUTPUTSWITCHTYPE& record) {
  record.TYPE = data.units;
  record.PRODUCE = data.produce;
}

LogOutputPageData LogOutputLoad(const OUTPUTSWITCHTYPE& record, const std::string& baseName) {
  LogOutputPageData data;
  for (int bit = 0; bit < kLogSwitches; ++bit) data.switches[bit] = (record.PRODUCE2 >> bit & 1) != 0;
  data.baseName = baseName;
  return data;
}

void LogOutputStore(const LogOutputPageData& data, OUTPUTSWITCHTYPE& record, bool preferences) {
  int32_t bits = 0;
  for (int bit = 0; bit < kLogSwitches; ++bit)
    if (data.switches[bit] && !(preferences && bit == kSymbolValues)) bits |= 1 << bit;
  record.PRODUCE = 0;
  // The whole word is replaced, unlike in ReportOutputStore. General log plus symbol values give 1
  // + 8 = 9, or 1 for the preferences.
  record.PRODUCE2 = bits;
}

std::string ControlFileBaseName(const std::string& controlPath) {
  // Both separators are searched, so a path with backslashes is split on every platform.
  const size_t slash = controlPath.find_last_of("/\\");
  const std::string base = slash == std::string::npos ? controlPath : controlPath.substr(slash + 1);
  // The outputs are named from the control file's stem, whatever its extension.
  return std::filesystem::path(base).stem().string();
}

std::string BaseNameInsert(std::string text, const std::string& baseName) {
  // The search resumes behind the inserted name, so a base name that itself contains "<>" cannot
  // make the loop endless.
  for (size_t at = text.find("<>"); at != std::string::npos; at = text.find("<>", at + baseName.size()))
    text.replace(at, 2, baseName);
  return text;
}

}  // namespace brunvel
