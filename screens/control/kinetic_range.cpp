// The kinetic time range's checks and messages.
#include "screens/control/kinetic_range.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace brunvel {

namespace {

// Turns the typed end and point count into either a request in percent of the run time or one
// message saying why not. KineticRangeCheck parses both texts, runs its checks in a fixed order
// over a single message, and builds a request only when that message is still empty at the end.
// Formatted puts the smallest allowed end into the two messages that name it.
std::string Formatted(const char* format, double value) {
  char text[128];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

KineticRangeResult KineticRangeCheck(const std::string& endText, const std::string& pointsText, double runTime) {
  const size_t last = endText.find_last_not_of(" \t");
  const bool percent = last != std::string::npos && endText[last] == '%';
  // Parsing stops at the first character that is no number, so "50%" gives 50 and an empty text
  // gives 0, which the shortest-time check refuses.
  const double number = std::strtod(endText.c_str(), nullptr);
  const bool timeKnown = std::isfinite(runTime) && runTime > 0.0;
  // With a run time of 200 s, a typed "50" is 25 percent; an unknown run time gives 0 instead of a
  // division by it.
  const double end = percent ? number : (timeKnown ? number / runTime * 100.0 : 0.0);
  const long points = std::strtol(pointsText.c_str(), nullptr, 10);

  std::string message;
  if (percent && end > 100.0) message = "Percent must be between 0 and 100";
  // The end time must reach the shortest course; an unknown run time reaches nothing.
  const double endSeconds = percent ? number * runTime / 100.0 : number;
  // The negated comparison also refuses an end that is not a number, which a plain "less than"
  // would let through.
  if (!timeKnown || !(endSeconds >= kKineticRangeShortest)) {
    if (percent && timeKnown)
      message = Formatted("End percent is too small; minimum possible is %g%%", kKineticRangeShortest * 100.0 / runTime);
    else
      message = Formatted("End time is too small; minimum possible is %g sec", kKineticRangeShortest);
  }
  if (points < 10 || points > 10000) message = "Number of points must be between 10 and 10,000";

  KineticRangeResult result;
  if (message.empty())
    result.request = KineticRangeRequest{static_cast<int32_t>(points), 0.0f, static_cast<float>(end)};
  else
    result.message = message;
  return result;
}

}  // namespace brunvel
