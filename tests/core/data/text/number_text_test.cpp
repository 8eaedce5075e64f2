// Numbers in text keep the '.' whatever the process locale says.
#include "core/data/text/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace brunvel {
namespace {

// Puts the process into a locale with a decimal comma and checks that numbers are still written
// and read with a point. The locale belongs to the whole process, so the fixture saves it before
// the change and puts it back after each test. The plain tests further down need no special
// locale: they cover round trips and the length of the text for huge values and precisions.
class DecimalCommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // The text setlocale returns may be overwritten by a later call, so it is copied into a string
    // before the locale changes.
    previous_ = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is missing; run scripts/setup";
    // The probe proves that the C library now writes a comma; without it the tests could pass
    // under a locale that changes nothing.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the locale should write a decimal comma";
  }
  // GoogleTest calls this even when SetUp stops at a failed assertion, and by then previous_ is
  // already filled.
  void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

 private:
  std::string previous_;
};

TEST_F(DecimalCommaLocale, FormatsWithPoint) {
  EXPECT_EQ(FormatNumberC(3.25, NumberStyle::Fixed, 2), "3.25");
  // Three places round 1.2345678 to 1.235.
  EXPECT_EQ(FormatNumberC(-1234.5678, NumberStyle::Scientific, 3), "-1.235e+03");
  EXPECT_EQ(FormatNumberC(0.000125, NumberStyle::General, 6), "0.000125");
  EXPECT_EQ(FormatNumberShortestC(0.1), "0.1");
}

TEST_F(DecimalCommaLocale, ParsesPointAndRefusesComma) {
  EXPECT_EQ(ParseDoubleC(" 3.25 "), 3.25);
  EXPECT_EQ(ParseDoubleC("+6.02e23"), 6.02e23);
  // A number must fill the whole text apart from outer blanks, so "3,25" is refused rather than
  // read as 3.
  EXPECT_FALSE(ParseDoubleC("3,25"));
  EXPECT_FALSE(ParseDoubleC("3.25x"));
  EXPECT_FALSE(ParseDoubleC(""));
  EXPECT_FALSE(ParseDoubleC("inf"));
  EXPECT_EQ(ParseIntegerC("-42"), -42);
  EXPECT_FALSE(ParseIntegerC("4.2"));
}

TEST(NumberText, ShortestFormRoundTrips) {
  for (const double value : {1.0 / 3.0, 2.718281828459045, 1e-300, -9.87654e-35, 1.797e308}) {
    EXPECT_EQ(ParseDoubleC(FormatNumberShortestC(value)), value);
  }
}

TEST(NumberText, FixedFormOfHugeValueIsWhole) {
  const std::string text = FormatNumberC(1.7e308, NumberStyle::Fixed, 3);
  // 1.7e308 has 309 digits before the point; the point and three zeros add four.
  EXPECT_EQ(text.size(), 309u + 4u);
  EXPECT_EQ(text.substr(text.size() - 4), ".000");
}

}  // namespace
}  // namespace brunvel

namespace brunvel {
namespace {

// Any precision is sound: 1/3 as a double is exactly
// 0.333333333333333314829616256247390992939472198486328125, so every place
// beyond the 54th is 0; a precision of any size gives a bounded text, and a
// negative one counts as none given (6), as in printf.
TEST(FormatNumberC, AnyPrecisionGivesABoundedText) {
  const std::string exact = "0.333333333333333314829616256247390992939472198486328125";
  const std::string huge = FormatNumberC(1.0 / 3.0, NumberStyle::Fixed, 2147483647);
  // The requested precision is held to 1100 places, after the two characters "0.".
  ASSERT_EQ(huge.size(), 2u + 1100u);
  EXPECT_EQ(huge.substr(0, exact.size()), exact);
  EXPECT_EQ(huge.find_first_not_of('0', exact.size()), std::string::npos);
  // The smallest int is written as a difference because 2147483648 does not fit an int literal.
  EXPECT_EQ(FormatNumberC(1.0 / 3.0, NumberStyle::Fixed, -2147483647 - 1), "0.333333");
  for (const NumberStyle style : {NumberStyle::Scientific, NumberStyle::General}) {
    EXPECT_LE(FormatNumberC(-1.0e308, style, 1000000000).size(), 1110u);
    EXPECT_LE(FormatNumberC(4.9e-324, style, 2147483647).size(), 1110u);
  }
  EXPECT_EQ(FormatNumberC(1.0e308, NumberStyle::Fixed, 2147483647).size(), 309u + 1u + 1100u);
}

}  // namespace
}  // namespace brunvel
