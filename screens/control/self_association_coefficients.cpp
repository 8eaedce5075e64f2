// Exact reading of the self-association coefficients: a decimal such as 2.3 is
// 23/10 from its digits, never from its nearest binary double.
#include "screens/control/self_association_coefficients.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <numeric>

namespace brunvel {

namespace {

// Reads typed coefficients into reduced 32-bit fractions and shows fractions as text again.
// CoefficientRead sends text with a point or exponent letter to DecimalRead, which works on the
// digits themselves, and other text through LeadingInteger; both routes end in Reduced. Arithmetic
// stays in 64 bits until Reduced narrows it, so its callers must have checked the range. Problems
// come back as error or warning text in the reading. MaxNMersRead shares just the integer reader.
constexpr int kMaxDecimals = 7;
constexpr int64_t kInt32Max = INT32_MAX;

std::string Format(const char* format, int k, double a, double b) {
  char buffer[200];
  std::snprintf(buffer, sizeof buffer, format, k, a, b);
  return buffer;
}

std::string TooLarge(int k, double value) {
  char buffer[200];
  std::snprintf(buffer, sizeof buffer, "The value you gave for the coefficient a%d, %le, is too large", k, value);
  return buffer;
}

std::string BadDenominator(int k) {
  return "The denominator for the coefficient a" + std::to_string(k) + " must be a non-zero integer";
}

bool Fits(int64_t v) { return v >= -kInt32Max - 1 && v <= kInt32Max; }

// A whole number at the start of text after blanks, as "%d" reads it; nothing
// when there is none; out of the 32-bit range reported through tooLarge.
std::optional<int64_t> LeadingInteger(const std::string& text, bool& tooLarge) {
  const char* start = text.c_str();
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
  // otherwise be taken for this number's.
  errno = 0;
  const long long value = std::strtoll(start, &end, 10);
  if (end == start) return std::nullopt;
  // An out-of-range value is still returned so that the caller can quote it; with no number at
  // all, tooLarge is left unchanged.
  tooLarge = errno == ERANGE || !Fits(value);
  return value;
}

// The decimal text split into sign, its significant digits and the power of
// ten they are scaled by: value = ±digits × 10^scale. False when it is no number.
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading or trailing zeros; empty for zero
  int64_t scale = 0;
};
bool DecimalParse(const std::string& text, Decimal& out) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) out.negative = text[i++] == '-';
  std::string digits;
  int64_t fractionDigits = 0;
  bool any = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
      any = true;
      if (point) ++fractionDigits;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!any) return false;
  int64_t exponent = 0;
  // Only a capital E is recognised, so the caller converts the other exponent letters first. An E
  // without digits, as in "2E", leaves the exponent 0.
  if (i < text.size() && text[i] == 'E') {
    size_t j = i + 1;
    bool minus = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) minus = text[j++] == '-';
    size_t first = j;
    // Six digits limit the exponent to 999999, which keeps the later sums of scale and length far
    // from overflow.
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])) && j - first < 6)
      exponent = exponent * 10 + (text[j++] - '0');
    if (j > first) {
      exponent = minus ? -exponent : exponent;
      i = j;
    }
  }
  // Whatever follows the number is ignored, as a formatted read would.
  const size_t lead = digits.find_first_not_of('0');
  // Traced for "-0.0250": the digits 00250 with 4 decimals lose their leading zeros to give 250
  // and scale -4, then the trailing zero to give 25 and scale -3.
  digits = lead == std::string::npos ? std::string() : digits.substr(lead);
  int64_t scale = exponent - fractionDigits;
  while (!digits.empty() && digits.back() == '0') {
    digits.pop_back();
    ++scale;
  }
  out.digits = digits;
  out.scale = scale;
  return true;
}

// The integer formed by the first n digits (0 when n <= 0); n at most 18.
int64_t DigitsValue(const std::string& digits, int64_t n) {
  int64_t v = 0;
  // Positions past the last digit count as zeros, so "23" with n = 4 gives 2300.
  for (int64_t i = 0; i < n; ++i) v = v * 10 + (i < static_cast<int64_t>(digits.size()) ? digits[i] - '0' : 0);
  return v;
}

CoefficientReading Reduced(int64_t numerator, int64_t denominator) {
  // The denominator must not be 0. A zero numerator reduces fully: gcd(0, 100) is 100, which gives
  // 0/1.
  const int64_t divisor = std::gcd(numerator, denominator);
  CoefficientReading reading;
  reading.value = FRACTION_NORMALISE(
      FRACTION{static_cast<int32_t>(numerator / divisor), static_cast<int32_t>(denominator / divisor)});
  return reading;
}

CoefficientReading DecimalRead(int k, const std::string& typed) {
  std::string text = typed;
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A D exponent, as Fortran writes it, becomes E for both DecimalParse and strtod.
    if (c == 'D') c = 'E';
  }
  Decimal d;
  CoefficientReading reading;
  if (!DecimalParse(text, d)) {
    reading.error = "A value for the coefficient a" + std::to_string(k) + " is required (it can be 0)";
    return reading;
  }
  const double f = std::strtod(text.c_str(), nullptr);
  // Zero leaves before the size tests, otherwise its scale alone could make "0E50" too large.
  if (d.digits.empty()) return Reduced(0, 1);
  const int64_t length = static_cast<int64_t>(d.digits.size());
  // Digits before the decimal point: more than ten never fit 32 bits.
  if (length + d.scale > 10) {
    reading.error = TooLarge(k, f);
    return reading;
  }
  const int64_t sign = d.negative ? -1 : 1;
  if (d.scale >= 0) {
    const int64_t whole = sign * DigitsValue(d.digits, length + d.scale);
    if (!Fits(whole)) {
      reading.error = TooLarge(k, f);
      return reading;
    }
    return Reduced(whole, 1);
  }
  const int64_t decimals = -d.scale;
  // Seven decimals keep the denominator at 10000000 or less, and 18 digits is the most DigitsValue
  // can take.
  if (decimals <= kMaxDecimals && length <= 18) {
    int64_t denominator = 1;
    for (int64_t i = 0; i < decimals; ++i) denominator *= 10;
    const int64_t numerator = sign * DigitsValue(d.digits, length);
    const int64_t divisor = std::gcd(numerator, denominator);
    // Tested after division because reducing can bring the numerator into range: 400000000.5 is
    // 4000000005/10, which becomes 800000001/2.
    if (Fits(numerator / divisor)) return Reduced(numerator, denominator);
  }
  // More decimals than the fraction can hold: cut to hundredths, with a warning.
  const int64_t hundredths = sign * DigitsValue(d.digits, length + d.scale + 2);
  // Scaling by 100 narrows the range on this route to about ±21474836.
  if (!Fits(hundredths)) {
    reading.error = TooLarge(k, f);
    return reading;
  }
  reading = Reduced(hundredths, 100);
  reading.warning = Format("Warning: The exact stored value for the coefficient a%d, will be\n   %23.16le, not\n   %23.16le",
                           k, static_cast<double>(hundredths) / 100.0, f);
  return reading;
}

}  // namespace

CoefficientTexts CoefficientShow(const FRACTION& value) {
  // Denominators up to 100 fill both boxes; larger ones become one decimal with six significant
  // digits, so 1234567/1000 is shown as 1234.57.
  if (value.DENOMINATOR <= 100) return {std::to_string(value.NUMERATOR), std::to_string(value.DENOMINATOR)};
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%g", FRACTION_TO_REAL8(value));
  return {buffer, ""};
}

CoefficientReading CoefficientRead(int k, const std::string& numerator, const std::string& denominator) {
  CoefficientReading reading;
  if (numerator.find_first_not_of(" \t") == std::string::npos) {
    reading.error = "A value for the coefficient a" + std::to_string(k) + " is required (it can be 0)";
    return reading;
  }
  // A decimal numerator stands alone: the denominator text is not looked at.
  if (numerator.find_first_of(".DdEe") != std::string::npos) return DecimalRead(k, numerator);
  bool tooLarge = false;
  const std::optional<int64_t> n = LeadingInteger(numerator, tooLarge);
  if (n && tooLarge) {
    reading.error = TooLarge(k, static_cast<double>(*n));
    return reading;
  }
  // A blank denominator means a whole number.
  int64_t d = 1;
  if (denominator.find_first_not_of(" \t") != std::string::npos) {
    const std::optional<int64_t> typed = LeadingInteger(denominator, tooLarge);
    if (!typed || tooLarge || *typed == 0) {
      reading.error = BadDenominator(k);
      return reading;
    }
    d = *typed;
  }
  // Checked after the denominator, so when both are unreadable the message is about the
  // denominator.
  if (!n) {
    reading.error = "The numerator for the coefficient a" + std::to_string(k) + " must be an integer";
    return reading;
  }
  return Reduced(*n, d);
}

NMersReading MaxNMersRead(const std::string& text) {
  bool tooLarge = false;
  const std::optional<int64_t> n = LeadingInteger(text, tooLarge);
  if (!n) return {std::nullopt, "Maximum number of n-mers is required"};
  // The message spells out the lower bound as 10, so it has to be changed together with kMinNMers.
  if (tooLarge || *n < kMinNMers || *n > kMaxNMers)
    return {std::nullopt, "Maximum number of n-mers must be 10 - " + std::to_string(kMaxNMers)};
  return {static_cast<int32_t>(*n), ""};
}

}  // namespace brunvel
