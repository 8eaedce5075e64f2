// The widget-free part of the scan schedule of a simulated multi-wavelength
// run: the texts of each schedule row, reading edited rows back, the check of
// orders and times, and the warning when the schedule does not fit into the
// time between scans.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brunvel {

struct MwlScheduleEntry {
  int32_t order = 0;       // position in the scanning order, 0 first; shown as order + 1
  int32_t wavelength = 0;  // tenths of a nm; not editable
  float scanTime = 0.0f;   // seconds to scan this wavelength
  float waitTime = 0.0f;   // seconds to wait after it
};

// The four cells of a row: wavelength "280.5", order + 1, scan and wait time
// with 7 significant digits.
using MwlScheduleRowTexts = std::array<std::string, 4>;
MwlScheduleRowTexts MwlScheduleRowTextsOf(const MwlScheduleEntry& entry);

// Takes the edited order and time texts of each row into the entries (the
// wavelengths stay): order = integer - 1 (-2 for an empty cell), times as
// numbers (unset for an empty or "[none]" cell).
void MwlScheduleRead(const std::vector<MwlScheduleRowTexts>& rows, std::vector<MwlScheduleEntry>& entries);

// Why a read schedule cannot be taken: orders that are not 1..n each once, or
// a time that is unset or negative; nothing when it is sound.
std::optional<std::string> MwlScheduleFault(const std::vector<MwlScheduleEntry>& entries);

// The warning when the scan and wait times add up to more than the time
// between scans; nothing when they fit.
std::optional<std::string> MwlScheduleTimeWarning(const std::vector<MwlScheduleEntry>& entries,
                                                  float timeBetweenScans);

}  // namespace brunvel
