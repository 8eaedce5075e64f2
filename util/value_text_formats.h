// The fixed text forms in which the interface shows and stores values, and the
// conversions that read them back:
// - the general six-digit form with "[none]" for an unset value, written to
//   settings and control files;
// - the compact form (exponents without "+" and leading zeros) with an empty
//   text for an unset value, shown in edit fields and lists;
// - integers with optional thousands grouping, and "TRUE" / "FALSE";
// plus a few small value helpers. All conversions ignore the process locale.
#pragma once

#include <cstdint>
#include <string>

#include "core/data/values/core_capacities.h"

// NO_VALUE (core_capacities.h) marks an unset double everywhere in the system;
// an unset float holds the float nearest to it. Compared by exact equality. An
// unset integer is -1.
inline constexpr float NO_VALUE_FLOAT = static_cast<float>(NO_VALUE);

// Number to text, general form ("%.*g"); "[none]" for the unset mark.
std::string FloatText(float x);
std::string DoubleText(double x);
std::string DoubleTextPrecision(double x, int digits);
std::string DoubleString(double x, int digits);

// Compact form: "%.*g" with the exponent's "+" and leading zeros removed
// (1.23457e8, 1.23e-5); empty for the unset mark.
std::string DoubleTextCompact(double x, int digits);
std::string DoubleTextCompact6(double x);
std::string FloatTextCompact(float x);
std::string FloatTextCompactPrecision(float x, int digits);

// "%g" with the exponent rewritten as a plain integer (1.5e7, 2.5e-5); the
// unset mark is not treated specially.
std::string DoubleTextShortExponent(double x);

// grouped: IntegerGroupedText (also of -1); else empty for -1, otherwise decimal.
std::string IntText(int v, bool grouped);
std::string IntTextNone(int v);  // "[none]" for -1
std::string Int64Text(int64_t v, bool grouped);
std::string Int64TextNone(int64_t v);

// v with "," between groups of three digits: -1,234,567.
std::string IntegerGroupedText(int64_t v);
// The same into a caller's buffer (27 bytes hold any value); returns its length.
int IntegerGroupedFormat(int64_t v, char* buffer, int bufferSize);

std::string BoolText(bool b);  // "TRUE" or "FALSE"

// Text to number. TextToDouble: NO_VALUE for an empty text or exactly "[none]";
// otherwise the longest valid number after leading white space, 0 when there is
// none (so "[none] " gives 0 and "  2.5e3x" gives 2500). It also serves for the
// texts of edit fields.
double TextToDouble(const std::string& text);
// True when a box's text is blank, "[none]" or one finite decimal number and
// nothing else (blanks around it aside): what TextToDouble reads without
// dropping anything the user typed. "abc", "2x", "nan" and "inf" are not.
bool NumberTextReadable(const std::string& text);
// -1 for an empty text; else the longest valid integer prefix (0 when none, so
// "[none]" gives 0), limited to the 32-bit range.
int CStringToInt(const std::string& text);

// False when a == b (so +0 against -0); else true when the two lie more than 30
// units in the last place apart.
bool FloatsDiffer(float a, float b);

// Euclid's algorithm with the truncating remainder; the divisor of 0 and b is b.
int GreatestCommonDivisor(int a, int b);

bool IntArrayContains(const int* values, int count, int value);

// A calendar time as the system clock reports it.
struct SystemTime {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;  // 1..12
  uint16_t wDayOfWeek = 0;
  uint16_t wDay = 0;  // 1..31
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};

// Elapsed seconds from first to second (negative when second is earlier),
// counted on the calendar, so month and year ends count their true length.
// Day of week and milliseconds are not used.
int32_t SystemTimeDiffSeconds(const SystemTime& first, const SystemTime& second);

// Centres text in a field of width characters (odd blank to the left) and
// terminates it at width; returns 0, or -1 with the text unchanged when it is
// longer than width. The buffer holds at least width + 1 bytes.
int TextCentre(char* text, int width);

// Turns a blank-padded fixed field of fieldSize bytes into a text of at most
// fieldSize - 1 characters, in place (trailing blanks, not tabs, become zeros).
void TextTrimTrailingBlanks(char* field, int fieldSize);

// Copies count characters of text to the start of a fixed field without a
// terminator; copies nothing when count exceeds fieldSize.
void TextCopyPadded(char* field, int fieldSize, const char* text, int count);
