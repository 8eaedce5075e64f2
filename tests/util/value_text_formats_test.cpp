/*
 * Fixes the exact output of the number formatting and parsing helpers, and of small helpers for
 * comparing floats, time differences and fixed-width fields. Unset numbers are marked by a special
 * value, and the forms differ in how they show it: as empty text, as "[none]" or as an ordinary
 * number. Parsing has its own rules for the empty text and "[none]", so the tests cover both
 * directions.
 */
#include "util/value_text_formats.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>

namespace {

// Copying the bytes gives the exact pattern without breaking the aliasing rules, as a pointer cast
// would.
uint64_t Bits(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}
uint32_t Bits(float x) {
  uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}
// Each step moves to the neighbouring float, so the tests can state distances in units in the last
// place: 31 steps from -1 end slightly below -1.
float FloatSteps(float x, int steps) {
  // Away from zero: towards the infinity of the sign of x.
  for (int i = 0; i < steps; ++i) x = std::nextafter(x, std::copysign(INFINITY, x));
  return x;
}

TEST(ValueTexts, UnsetMarksHaveTheirBitPatterns) {
  EXPECT_EQ(Bits(NO_VALUE), 0xB8E06903F87A9732ull);
  EXPECT_EQ(Bits(NO_VALUE_FLOAT), 0x87034820u);
}

TEST(ValueTexts, CompactForm) {
  // Six significant digits, with no plus sign or leading zero in the exponent. The exponent form
  // starts when the exponent reaches the precision: 100000 has exponent 5 and stays plain, 1000000
  // has 6 and becomes "1e6".
  const struct {
    double x;
    const char* text;
  } cases[] = {{123456789, "1.23457e8"}, {0.0000123, "1.23e-5"}, {1e100, "1e100"}, {-2.5e-100, "-2.5e-100"},
               {100000, "100000"},       {1000000, "1e6"},       {0, "0"},         {NO_VALUE, ""},
               {-1.5e-7, "-1.5e-7"}};
  for (const auto& c : cases) EXPECT_EQ(DoubleTextCompact6(c.x), c.text) << c.x;
  // Rounded to one digit, 9.5 becomes 10, whose exponent 1 reaches the precision 1.
  EXPECT_EQ(DoubleTextCompact(9.5, 1), "1e1");
  EXPECT_EQ(FloatTextCompact(NO_VALUE_FLOAT), "");
  EXPECT_EQ(FloatTextCompactPrecision(0.25f, 2), "0.25");
}

TEST(ValueTexts, GeneralAndShortExponentForms) {
  EXPECT_EQ(DoubleText(NO_VALUE), "[none]");
  EXPECT_EQ(DoubleText(0.1), "0.1");
  EXPECT_EQ(DoubleText(1234567), "1.23457e+06");
  EXPECT_EQ(DoubleTextPrecision(1234567, 8), "1234567");
  EXPECT_EQ(DoubleString(M_PI, 3), "3.14");
  // A precision of 0 works like 1, and a negative one falls back to six digits.
  EXPECT_EQ(DoubleString(M_PI, 0), "3");
  EXPECT_EQ(DoubleTextPrecision(M_PI, -1), "3.14159");
  EXPECT_EQ(FloatText(NO_VALUE_FLOAT), "[none]");
  EXPECT_EQ(FloatText(0.5f), "0.5");
  EXPECT_EQ(DoubleTextShortExponent(1.5e7), "1.5e7");
  EXPECT_EQ(DoubleTextShortExponent(2.5e-5), "2.5e-5");
  EXPECT_EQ(DoubleTextShortExponent(123.5), "123.5");
  // This form has no special case for the unset mark and prints it as a number.
  EXPECT_EQ(DoubleTextShortExponent(NO_VALUE), "-9.87654e-35");
}

TEST(ValueTexts, FormsIgnoreTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // The name is copied because a later setlocale call may overwrite the string returned.
  const std::string saved = previous ? previous : "C";
  // German writes a decimal comma, so a form that followed the locale would print "0,1" and read
  // "2.5" as 2.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
  EXPECT_EQ(DoubleText(0.1), "0.1");
  EXPECT_EQ(TextToDouble("2.5"), 2.5);
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ValueTexts, Integers) {
  const struct {
    int64_t v;
    const char* text;
  } grouped[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {-1234567, "-1,234,567"}, {INT64_MIN, "-9,223,372,036,854,775,808"}};
  for (const auto& c : grouped) EXPECT_EQ(IntegerGroupedText(c.v), c.text);
  // The longest case needs a minus sign, 19 digits, 6 commas and the NUL, which makes 27 bytes.
  char buffer[27];
  EXPECT_EQ(IntegerGroupedFormat(INT64_MIN, buffer, sizeof buffer), 26);
  EXPECT_STREQ(buffer, "-9,223,372,036,854,775,808");

  // The flag decides whether -1 counts as unset and gives empty text, or is printed as a number.
  EXPECT_EQ(IntText(-1, false), "");
  EXPECT_EQ(IntText(-1, true), "-1");
  EXPECT_EQ(IntText(12345, false), "12345");
  EXPECT_EQ(IntTextNone(-1), "[none]");
  EXPECT_EQ(Int64Text(-1, false), "");
  EXPECT_EQ(Int64TextNone(5000000000), "5000000000");
  EXPECT_EQ(BoolText(true), "TRUE");
  EXPECT_EQ(BoolText(false), "FALSE");
}

TEST(ValueTexts, TextToNumber) {
  EXPECT_EQ(TextToDouble(""), NO_VALUE);
  EXPECT_EQ(TextToDouble("[none]"), NO_VALUE);
  // Only the exact text is the unset mark; with a blank after it, it is text without a number and
  // reads as 0.
  EXPECT_EQ(TextToDouble("[none] "), 0.0);
  EXPECT_EQ(TextToDouble("  2.5e3x"), 2500.0);
  // For integers the empty text gives -1, but "[none]" gets no special treatment and reads as 0.
  EXPECT_EQ(CStringToInt(""), -1);
  EXPECT_EQ(CStringToInt("[none]"), 0);
  EXPECT_EQ(CStringToInt("12abc"), 12);
  EXPECT_EQ(CStringToInt("99999999999"), INT32_MAX);
}

TEST(ValueHelpers, FloatsDifferCountsUnitsInTheLastPlace) {
  EXPECT_FALSE(FloatsDiffer(1.0f, FloatSteps(1.0f, 1)));
  // Thirty steps still count as equal and 31 do not. Across zero, 15 + 15 is within the limit and
  // 15 + 16 is beyond it.
  EXPECT_FALSE(FloatsDiffer(1.0f, FloatSteps(1.0f, 30)));
  EXPECT_TRUE(FloatsDiffer(1.0f, FloatSteps(1.0f, 31)));
  EXPECT_TRUE(FloatsDiffer(FloatSteps(-1.0f, 31), -1.0f));
  EXPECT_FALSE(FloatsDiffer(0.0f, -0.0f));
  // Across zero the distance is the sum of the steps on both sides.
  const float tiny = FloatSteps(0.0f, 15);
  EXPECT_FALSE(FloatsDiffer(tiny, -FloatSteps(0.0f, 15)));
  EXPECT_TRUE(FloatsDiffer(tiny, -FloatSteps(0.0f, 16)));
}

TEST(ValueHelpers, SmallHelpers) {
  EXPECT_EQ(GreatestCommonDivisor(12, 18), 6);
  EXPECT_EQ(GreatestCommonDivisor(0, 7), 7);
  EXPECT_EQ(GreatestCommonDivisor(7, 0), 7);
  const int values[] = {3, 5, 8};
  EXPECT_TRUE(IntArrayContains(values, 3, 8));
  EXPECT_FALSE(IntArrayContains(values, 2, 8));
}

TEST(ValueHelpers, SystemTimeDiffIsTrueElapsedTime) {
  // The third value, the weekday, plays no part: both dates carry 0 and still lie one day apart.
  SystemTime a{2024, 3, 0, 5, 10, 0, 0, 0};
  SystemTime b{2024, 3, 0, 6, 10, 0, 0, 0};
  EXPECT_EQ(SystemTimeDiffSeconds(a, b), 86400);
  EXPECT_EQ(SystemTimeDiffSeconds(b, a), -86400);
  const SystemTime endJanuary{2024, 1, 3, 31, 12, 0, 0, 0};
  const SystemTime startFebruary{2024, 2, 4, 1, 12, 0, 0, 0};
  EXPECT_EQ(SystemTimeDiffSeconds(endJanuary, startFebruary), 86400);
  const SystemTime leapDay{2024, 2, 4, 29, 0, 0, 0, 0};
  const SystemTime march{2024, 3, 5, 1, 0, 0, 1, 999};
  // From 29 February to 1 March is 86400 seconds, plus 1; the 999 milliseconds are dropped.
  EXPECT_EQ(SystemTimeDiffSeconds(leapDay, march), 86401);
  const SystemTime newYearsEve{2023, 12, 0, 31, 23, 59, 59, 0};
  const SystemTime newYear{2024, 1, 1, 1, 0, 0, 0, 0};
  EXPECT_EQ(SystemTimeDiffSeconds(newYearsEve, newYear), 1);
}

TEST(ValueHelpers, FixedFields) {
  char centred[16] = "abc";
  // Of the 5 spare blanks the odd one goes to the left, 3 before and 2 after. A text longer than
  // the width is left untouched.
  EXPECT_EQ(TextCentre(centred, 8), 0);
  EXPECT_STREQ(centred, "   abc  ");
  char tooLong[16] = "abcdefghi";
  EXPECT_EQ(TextCentre(tooLong, 8), -1);
  EXPECT_STREQ(tooLong, "abcdefghi");

  char field[25];
  std::memset(field, ' ', sizeof field);
  std::memcpy(field, "abc", 3);
  TextTrimTrailingBlanks(field, sizeof field);
  EXPECT_STREQ(field, "abc");
  // With no blank to remove, the last byte gives way to the NUL, leaving 24 characters.
  std::memset(field, 'x', sizeof field);
  TextTrimTrailingBlanks(field, sizeof field);
  EXPECT_EQ(std::strlen(field), 24u);

  char padded[8];
  std::memset(padded, ' ', sizeof padded);
  TextCopyPadded(padded, sizeof padded, "abc", 3);
  EXPECT_EQ(std::string(padded, sizeof padded), "abc     ");
  // Nine characters do not fit in eight bytes, so nothing is copied and the field keeps its
  // earlier content.
  TextCopyPadded(padded, sizeof padded, "abcdefghi", 9);
  EXPECT_EQ(std::string(padded, sizeof padded), "abc     ");
}

}  // namespace
