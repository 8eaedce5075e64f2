// Texts, read-back and checks of the multi-wavelength scan schedule.
#include "screens/developer/mwl_schedule_model.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

#include "util/value_text_formats.h"

namespace brunvel {

// Turns schedule entries into row texts and back, and judges the edited schedule. Rows and entries
// are paired by position, and orders are shown one higher than they are stored. MwlScheduleRead
// stores whatever the cells parse to, so MwlScheduleFault has to pass before the entries are used;
// the sum in MwlScheduleTimeWarning means something only with valid times.
MwlScheduleRowTexts MwlScheduleRowTextsOf(const MwlScheduleEntry& entry) {
  const int32_t tenths = std::abs(entry.wavelength);
  // The sign is kept apart because integer division loses it below one nanometre: -5 gives 0 and
  // 5, shown as "-0.5".
  const std::string sign = entry.wavelength < 0 ? "-" : "";
  return {fmt::format("{}{}.{}", sign, tenths / 10, tenths % 10), std::to_string(entry.order + 1),
          FloatTextCompactPrecision(entry.scanTime, 7), FloatTextCompactPrecision(entry.waitTime, 7)};
}

void MwlScheduleRead(const std::vector<MwlScheduleRowTexts>& rows, std::vector<MwlScheduleEntry>& entries) {
  // Surplus rows are ignored, and entries without a row keep their values.
  const size_t n = std::min(rows.size(), entries.size());
  for (size_t i = 0; i < n; ++i) {
    entries[i].order = CStringToInt(rows[i][1]) - 1;
    entries[i].scanTime = static_cast<float>(TextToDouble(rows[i][2]));
    entries[i].waitTime = static_cast<float>(TextToDouble(rows[i][3]));
  }
}

std::optional<std::string> MwlScheduleFault(const std::vector<MwlScheduleEntry>& entries) {
  const auto n = static_cast<int32_t>(entries.size());
  std::vector<bool> seen(entries.size(), false);
  for (const MwlScheduleEntry& entry : entries) {
    // The range tests must come first, as they guard the index into seen. With n entries, n
    // distinct orders in range use each number once, so no second pass is needed; 0, 2, 2 fails at
    // the third entry.
    if (entry.order < 0 || entry.order >= n || seen[static_cast<size_t>(entry.order)]) {
      return fmt::format("The orders must be the numbers 1 to {}, each used once.", n);
    }
    seen[static_cast<size_t>(entry.order)] = true;
  }
  for (const MwlScheduleEntry& entry : entries) {
    for (const float time : {entry.scanTime, entry.waitTime}) {
      // Written as a negated comparison so that a NaN is refused too.
      if (time == NO_VALUE_FLOAT || !(time >= 0.0f)) {
        return std::string("Every scan time and wait time must be given, and none may be negative.");
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> MwlScheduleTimeWarning(const std::vector<MwlScheduleEntry>& entries,
                                                  float timeBetweenScans) {
  float total = 0.0f;
  for (const MwlScheduleEntry& entry : entries) total += entry.scanTime + entry.waitTime;
  // A schedule that exactly fills the time between scans fits and gives no warning.
  if (!(timeBetweenScans < total)) return std::nullopt;
  return fmt::format(
      "WARNING: Scanning all {} wavelengths requires {} sec.\n\nThe time between scans, {} sec, must be at least as "
      "large as the time required to scan all wavelengths\n\nEither increase the time between scans, or decrease "
      "the scan and wait times in the schedule.",
      entries.size(), total, timeBetweenScans);
}

}  // namespace brunvel
