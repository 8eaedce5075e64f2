// Numbers in text keep the '.' whatever the process locale says.
#include "core/data/text/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace brunvel {
namespace {

class DecimalCommaLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is missing; run scripts/setup";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5") << "the locale should write a decimal comma";
  }
  void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

 private:
  std::string previous_;
};

TEST_F(DecimalCommaLocale, FormatsWithPoint) {
  EXPECT_EQ(FormatNumberC(3.25, NumberStyle::Fixed, 2), "3.25");
  EXPECT_EQ(FormatNumberC(-1234.5678, NumberStyle::Scientific, 3), "-1.235e+03");
  EXPECT_EQ(FormatNumberC(0.000125, NumberStyle::General, 6), "0.000125");
  EXPECT_EQ(FormatNumberShortestC(0.1), "0.1");
}

TEST_F(DecimalCommaLocale, ParsesPointAndRefusesComma) {
  EXPECT_EQ(ParseDoubleC(" 3.25 "), 3.25);
  EXPECT_EQ(ParseDoubleC("+6.02e23"), 6.02e23);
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
  EXPECT_EQ(text.size(), 309u + 4u);
  EXPECT_EQ(text.substr(text.size() - 4), ".000");
}

}  // namespace
}  // namespace brunvel
