// Numbers to and from text independently of the process locale, so that a
// user's decimal comma never changes what a file holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brunvel {

enum class NumberStyle { Fixed, Scientific, General };

// printf's %.<precision>f, %.<precision>e or %.<precision>g, always with a '.';
// a negative precision is 6, one above 1100 is 1100 (the digits beyond are 0).
std::string FormatNumberC(double value, NumberStyle style, int precision);

// Shortest text that reads back to exactly the same double.
std::string FormatNumberShortestC(double value);

// Reads a whole decimal text (leading and trailing blanks allowed, nothing
// else); "inf" and "nan" are refused.
std::optional<double> ParseDoubleC(std::string_view text);
std::optional<long long> ParseIntegerC(std::string_view text);

}  // namespace brunvel
