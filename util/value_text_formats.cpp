// Value text forms of the interface and their conversions back, locale-free.
#include "util/value_text_formats.h"

#include <locale.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/data/text/number_text.h"
#include "util/text_helpers.h"

namespace {

// Turns doubles, floats and integers into the interface's fixed texts and reads such texts back.
// Number printing converges on General, with most callers first testing for the unset mark by
// exact equality, and the double texts pass on through exponent clean-up where a compact form is
// wanted. Parsing goes through the C locale object, so a decimal comma in the process locale
// changes nothing. The remaining helpers stand alone: float distance, calendar difference, and
// in-place work on fixed-width fields.
const char kNone[] = "[none]";

// "%.*g" in the C locale; to_chars with a precision is specified to give
// printf's text. As in printf, a negative precision means the default of 6.
std::string General(double x, int digits) {
  return brunvel::FormatNumberC(x, brunvel::NumberStyle::General, digits < 0 ? 6 : digits);
}

// Created on first use and shared by the parsers for the life of the process, so callers must not
// free it.
locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

uint32_t FloatBits(float x) {
  uint32_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// Float bit patterns mapped so that integer order follows the order of the values.
int64_t OrderedFloat(float x) {
  const uint32_t bits = FloatBits(x);
  if ((bits & 0x80000000u) == 0) return static_cast<int32_t>(bits);
  // Unsigned subtraction folds the negative half below zero: -0 (0x80000000) becomes 0, the same
  // as +0, and 0x80000001 becomes -1.
  return static_cast<int32_t>(0x80000000u - bits);
}

time_t CalendarSeconds(const SystemTime& t) {
  std::tm parts{};
  parts.tm_year = t.wYear - 1900;
  parts.tm_mon = t.wMonth - 1;
  parts.tm_mday = t.wDay;
  parts.tm_hour = t.wHour;
  parts.tm_min = t.wMinute;
  parts.tm_sec = t.wSecond;
  // timegm reads the parts as UTC, so no daylight-saving shift enters a difference of two times.
  return timegm(&parts);
}

}  // namespace

std::string FloatText(float x) { return x == NO_VALUE_FLOAT ? kNone : General(x, 6); }

std::string DoubleText(double x) { return DoubleTextPrecision(x, 6); }

std::string DoubleTextPrecision(double x, int digits) { return x == NO_VALUE ? kNone : General(x, digits); }

std::string DoubleString(double x, int digits) { return DoubleTextPrecision(x, digits); }

std::string DoubleTextCompact(double x, int digits) {
  if (x == NO_VALUE) return {};
  std::string text = General(x, digits);
  // One pass removes only one zero per exponent, because replacements are not searched again;
  // hence the loop until nothing is found. The plus sign must go last, since this pattern needs
  // it: 1e+08 becomes 1e+8, then 1e8.
  while (StringReplaceAll(text, "e+0", "e+") > 0) {
  }
  while (StringReplaceAll(text, "e-0", "e-") > 0) {
  }
  StringReplaceAll(text, "e+", "e");
  return text;
}

std::string DoubleTextCompact6(double x) { return DoubleTextCompact(x, 6); }

std::string FloatTextCompact(float x) { return FloatTextCompactPrecision(x, 6); }

std::string FloatTextCompactPrecision(float x, int digits) {
  // The float mark is tested here because, widened to double, it need not equal NO_VALUE and would
  // then be printed as a number.
  return x == NO_VALUE_FLOAT ? std::string() : DoubleTextCompact(x, digits);
}

std::string DoubleTextShortExponent(double x) {
  std::string text = General(x, 6);
  const size_t e = text.find('e');
  if (e == std::string::npos) return text;
  // strtol takes the sign and drops leading zeros: "+07" gives 7, "-05" gives -5.
  const long exponent = std::strtol(text.c_str() + e + 1, nullptr, 10);
  return text.substr(0, e + 1) + std::to_string(exponent);
}

std::string IntText(int v, bool grouped) { return Int64Text(v, grouped); }

std::string IntTextNone(int v) { return Int64TextNone(v); }

std::string Int64Text(int64_t v, bool grouped) {
  if (grouped) return IntegerGroupedText(v);
  return v == -1 ? std::string() : std::to_string(v);
}

std::string Int64TextNone(int64_t v) { return v == -1 ? std::string(kNone) : std::to_string(v); }

std::string IntegerGroupedText(int64_t v) {
  // Negating in unsigned arithmetic keeps the lowest int64_t value, whose magnitude does not fit
  // the signed type, from overflowing.
  const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  const std::string digits = std::to_string(magnitude);
  std::string text = v < 0 ? "-" : "";
  size_t firstGroup = digits.size() % 3;
  // Six digits leave remainder 0; without this the text would start with a comma. Seven digits,
  // 1234567, give a first group of 1, then 234 and 567.
  if (firstGroup == 0) firstGroup = 3;
  text += digits.substr(0, firstGroup);
  for (size_t i = firstGroup; i < digits.size(); i += 3) text += "," + digits.substr(i, 3);
  return text;
}

int IntegerGroupedFormat(int64_t v, char* buffer, int bufferSize) {
  const std::string text = IntegerGroupedText(v);
  const size_t copied = std::min(text.size(), static_cast<size_t>(std::max(bufferSize - 1, 0)));
  if (bufferSize > 0) {
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
  }
  return static_cast<int>(copied);
}

std::string BoolText(bool b) { return b ? "TRUE" : "FALSE"; }

double TextToDouble(const std::string& text) {
  if (text.empty() || text == kNone) return NO_VALUE;
  return strtod_l(text.c_str(), nullptr, CLocale());
}

bool NumberTextReadable(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos || text == kNone) return true;
  const size_t last = text.find_last_not_of(" \t");
  const std::string number = text.substr(first, last - first + 1);
  // strtod also takes "nan", "inf" and hexadecimal forms; a box holds none of them.
  if (number.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
  char* end = nullptr;
  const double value = strtod_l(number.c_str(), &end, CLocale());
  // The character filter still lets "1-2" and "1e999" through; the first fails because parsing
  // stops after 1, the second because it overflows to infinity.
  return end == number.c_str() + number.size() && std::isfinite(value);
}

int CStringToInt(const std::string& text) {
  if (text.empty()) return -1;
  const long value = strtol_l(text.c_str(), nullptr, 10, CLocale());
  // Clamping before the cast makes "3000000000" give 2147483647 instead of a wrapped value.
  return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

bool FloatsDiffer(float a, float b) {
  if (a == b) return false;
  // Held in 64 bits, as the distance between a large positive and a large negative float exceeds
  // 32.
  const int64_t distance = OrderedFloat(a) - OrderedFloat(b);
  return distance > 30 || distance < -30;
}

// For 12 and 18 the pair (a, b) runs (12, 18), (6, 12), (0, 6), giving 6. Negative input can give
// a negative result.
int GreatestCommonDivisor(int a, int b) {
  while (a != 0) {
    const int remainder = b % a;
    b = a;
    a = remainder;
  }
  return b;
}

bool IntArrayContains(const int* values, int count, int value) {
  return std::find(values, values + std::max(count, 0), value) != values + std::max(count, 0);
}

int32_t SystemTimeDiffSeconds(const SystemTime& first, const SystemTime& second) {
  return static_cast<int32_t>(CalendarSeconds(second) - CalendarSeconds(first));
}

int TextCentre(char* text, int width) {
  const int length = static_cast<int>(std::strlen(text));
  if (length > width) return -1;
  const int after = (width - length) / 2;
  const int before = width - length - after;
  // The text moves before the blanks are written, which would otherwise overwrite its start;
  // memmove is needed as the ranges can overlap. Width 7 and length 4 give two blanks before and
  // one after.
  std::memmove(text + before, text, static_cast<size_t>(length));
  std::memset(text, ' ', static_cast<size_t>(before));
  std::memset(text + before + length, ' ', static_cast<size_t>(after));
  text[width] = '\0';
  return 0;
}

void TextTrimTrailingBlanks(char* field, int fieldSize) {
  if (fieldSize <= 0) return;
  // The last byte is given up to the terminator, so a completely filled field loses its final
  // character.
  field[fieldSize - 1] = '\0';
  for (int i = fieldSize - 2; i >= 0 && field[i] == ' '; --i) field[i] = '\0';
}

void TextCopyPadded(char* field, int fieldSize, const char* text, int count) {
  if (count > fieldSize || count <= 0) return;
  // Bytes of the field beyond count keep what they held.
  std::memcpy(field, text, static_cast<size_t>(count));
}
