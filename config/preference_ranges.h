// The values each numeric preference may hold: one table serves the
// preference pages, which check what is typed, and the preferences file's
// reader, which replaces a value outside its range by the key's default.
// Where a page checks nothing, the range is the one that keeps the program
// sound (counts that size arrays and windows, digits handed to formatting).
//
//   const PreferenceRange r = PreferenceRangeOf("plotInitMax");
//   binding.Integer(id, &P::plotInitMax, "plotInitMax").Fallback(r.low, r.high, 30, text);
#pragma once

#include <optional>
#include <string_view>

namespace brunvel {

struct PreferenceRange {
  double low = 0.0;
  double high = 0.0;
  // A value below low stands for a switch that is off (a tolerance that is
  // not applied), so it is kept as it is.
  bool belowMeansOff = false;
  // One more value that is kept although it lies outside [low, high] (the
  // control screen's "max" size); unset for none.
  std::optional<double> alsoKept;

  bool Holds(double value) const {
    if (value >= low && value <= high) return true;
    if (belowMeansOff && value < low) return true;
    return alsoKept.has_value() && value == *alsoKept;
  }
};

// The range of a key of the preferences table (array keys without their
// subscripts, "gridDens"); nothing for a key the table does not name.
std::optional<PreferenceRange> PreferenceRangeFind(std::string_view key);

// The range of a key the table names; a programming error otherwise.
PreferenceRange PreferenceRangeOf(std::string_view key);

}  // namespace brunvel
