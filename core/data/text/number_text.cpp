// Locale-free number conversion on <charconv>.
#include "core/data/text/number_text.h"
#include "core/data/text/blank_trim.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace brunvel {

namespace {

std::chars_format FormatOf(NumberStyle style) {
  switch (style) {
    case NumberStyle::Fixed: return std::chars_format::fixed;
    case NumberStyle::Scientific: return std::chars_format::scientific;
    case NumberStyle::General: return std::chars_format::general;
  }
  return std::chars_format::general;
}

}  // namespace

std::string FormatNumberC(double value, NumberStyle style, int precision) {
  // A negative precision counts as none given, as in printf. Beyond
  // kMostDigits a double has no further digit that is not 0 (its exact
  // decimal form ends within 1074 places), so a larger precision is taken as
  // kMostDigits and the text stays bounded whatever the caller hands in.
  constexpr int kMostDigits = 1100;
  if (precision < 0) precision = 6;
  precision = std::min(precision, kMostDigits);
  // Fixed notation of 1e308 needs 309 digits plus the requested decimals.
  std::string buffer(static_cast<size_t>(330 + precision), '\0');
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, FormatOf(style), precision);
  buffer.resize(static_cast<size_t>(result.ptr - buffer.data()));
  return buffer;
}

std::string FormatNumberShortestC(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<double> ParseDoubleC(std::string_view text) {
  text = WhitespaceTrimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long long> ParseIntegerC(std::string_view text) {
  text = WhitespaceTrimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace brunvel
