// The values of the fit-output pages "Report", "conc(r)", "conc(t)" and "Log
// files" without their widgets: loading them from the output records,
// storing them back, the conc(r) page's defaults, radial-point count,
// frequency and radius checks, and the log texts' file names.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/data/records/data_transfer_control.h"

namespace brunvel {

struct ReportOutputPageData {
  int32_t format = -1;  // 0 rich text, 1 plain text
  bool numberSequentially = false;
  bool produce = false;
  bool multiFit = false;
};
ReportOutputPageData ReportOutputLoad(const OUTPUTSWITCHTYPE& record);
// PRODUCE, bit 0 of PRODUCE2 (the other bits kept), TYPE and NUMBERSEQ.
void ReportOutputStore(const ReportOutputPageData& data, OUTPUTSWITCHTYPE& record);

struct ConcROutputPageData {
  bool produce = false;
  int32_t units = 0;  // 0 g/L (mg/mL), 1 mol/L, 2 scan units
  double r0 = 0.0;    // cm; NO_VALUE for the default
  double r1 = 0.0;
  int32_t frequency = 0;
  // Of the run, from the owner: -1 or NO_VALUE when unknown.
  int32_t gridPoints = 0;
  double meniscus = -1.0;
  double base = -1.0;
};
ConcROutputPageData ConcROutputLoad(const OUTPUTSWITCHTYPE& record, double meniscus, double base, int32_t gridPoints);
// PRODUCE, TYPE, R0, R1 and FREQ.
void ConcROutputStore(const ConcROutputPageData& data, OUTPUTSWITCHTYPE& record);
// A default (NO_VALUE) start radius is the meniscus when 1 < meniscus < 10,
// else 0; a default end radius the base when meniscus < base < 10, else 99.
void ConcRDefaultsApply(ConcROutputPageData& data);
// The number of radial points written between max(r0, meniscus) and
// min(r1, base) at every frequency-th grid point; nothing when the range is
// empty or unknown or the frequency lies outside 1..9999.
std::optional<int32_t> ConcRRadialPoints(const ConcROutputPageData& data);
// The frequency of its box's text: an integer from 1 to 9999, else nothing.
std::optional<int32_t> ConcRFrequencyRead(const std::string& text);
inline constexpr const char* kConcRFrequencyRefused =
    "The box \"Frequency of radial points (default = 1)\" needs a whole number from 1 to 9999.";
// A radius of its box's text: NO_VALUE (the default) for an empty box or
// "[none]", the number for a text that is one finite number, else nothing.
std::optional<double> ConcRRadiusRead(const std::string& text);
inline constexpr const char* kConcRStartRefused =
    "The box \"Start at radius (default = meniscus)\" needs a radius in cm, or nothing for the meniscus.";
inline constexpr const char* kConcREndRefused =
    "The box \"End at radius (default = base)\" needs a radius in cm, or nothing for the base.";

struct ConcTOutputPageData {
  bool produce = false;
  int32_t units = 0;  // 0 g/L (mg/mL), 1 mol/L
};
ConcTOutputPageData ConcTOutputLoad(const OUTPUTSWITCHTYPE& record);
void ConcTOutputStore(const ConcTOutputPageData& data, OUTPUTSWITCHTYPE& record);

// The log switches in the order of their bits: general, function
// minimisation, F-statistics, all symbol values, XML general log.
enum LogSwitch { kGeneralLog, kMinimisationLog, kFStatLog, kSymbolValues, kXmlLog, kLogSwitches };
struct LogOutputPageData {
  std::array<bool, kLogSwitches> switches{};
  std::string baseName;
};
LogOutputPageData LogOutputLoad(const OUTPUTSWITCHTYPE& record, const std::string& baseName);
// PRODUCE 0, PRODUCE2 the switches as bits 0 to 4; the preferences keep no
// symbol-values switch (bit 3).
void LogOutputStore(const LogOutputPageData& data, OUTPUTSWITCHTYPE& record, bool preferences);

// The control file's name without its folder and a final ".abc".
std::string ControlFileBaseName(const std::string& controlPath);
// text with every "<>" replaced by the base name.
std::string BaseNameInsert(std::string text, const std::string& baseName);

}  // namespace brunvel

namespace brunvel {

// A static text whose last line is too wide for its control: " &" (" &&" for
// a button's text, doubled) and a line break are inserted at half that
// line's length. fits tells whether a line fits the control.
template <class Fits>
std::string LastLineWrap(const std::string& text, Fits fits, bool doubled) {
  const size_t start = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
  const std::string last = text.substr(start);
  if (fits(last)) return text;
  return text.substr(0, start) + last.substr(0, last.size() / 2) + (doubled ? " &&" : " &") + "\n" +
         last.substr(last.size() / 2);
}

}  // namespace brunvel
