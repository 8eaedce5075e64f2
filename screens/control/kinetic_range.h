// The plot-appearance window's kinetic time range without widgets: the end
// typed in percent of the run time or in seconds, the point count, and the
// checks with their messages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brunvel {

// The range the main window recomputes the time course over: start always 0,
// end in percent of the run time.
struct KineticRangeRequest {
  int32_t points = 0;
  float startPercent = 0.0f;
  float endPercent = 0.0f;
};

// The shortest time course that can be asked for, in seconds.
inline constexpr double kKineticRangeShortest = 0.05;

struct KineticRangeResult {
  std::optional<KineticRangeRequest> request;
  std::string message;  // the reason, when there is no request
};

// endText ending in "%" is percent, otherwise seconds; runTime is T in
// seconds. Later checks replace earlier messages: a percent above 100, an end
// before kKineticRangeShortest, points outside 10..10,000.
KineticRangeResult KineticRangeCheck(const std::string& endText, const std::string& pointsText, double runTime);

}  // namespace brunvel
