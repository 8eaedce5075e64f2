// The general numeric form of listed wavelengths.
#include "core/data/text/number_to_text.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using brunvel::NUMBERTOTEXT;

// Checks the general numeric form, which keeps four significant digits and leaves four blanks
// after a number written without an exponent. Text too wide for its columns becomes asterisks.
TEST(NumberToText, GeneralFormInNineColumns) {
  struct Case {
    double x;
    const char* text;
  };
  // In nine columns, -280.0 needs six of the five left before the blanks; 9999.5 rounds up to
  // 10000 and needs the exponent form, which is too wide.
  const Case cases[] = {
      {280.0, "280.0    "},  {1234.0, "1234.    "},  {0.5, ".5000    "},   {0.05, "*********"},
      {-280.0, "*****    "}, {0.0, "0.000    "},   {2800 / 10.0, "280.0    "}, {9999.4, "9999.    "},
      {9999.5, "*********"},  {123456.0, "*********"}, {0.1, ".1000    "},
  };
  for (const Case& c : cases) EXPECT_EQ(NUMBERTOTEXT(1, 9, 4, c.x), c.text) << c.x;
}

TEST(NumberToText, WiderFieldsShowTheExponentForm) {
  EXPECT_EQ(NUMBERTOTEXT(1, 12, 4, 0.05), "  5.0000E-02");
  EXPECT_EQ(NUMBERTOTEXT(1, 12, 4, 123456.0), "  1.2346E+05");
  EXPECT_EQ(NUMBERTOTEXT(1, 12, 4, -280.0), "  -280.0    ");
  EXPECT_EQ(NUMBERTOTEXT(1, 0, 4, 1.0), "");
  EXPECT_THROW(NUMBERTOTEXT(2, 9, 4, 1.0), std::invalid_argument);
}

}  // namespace
