// The scaled exponent form of the XL-I omega-squared-t text.
#include "core/data/text/xli_real_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(int32_t k, int32_t w, int32_t d, double value, int32_t length = 12) {
  std::string buffer(static_cast<size_t>(length), '?');
  XLIREALTEXT(k, w, d, value, buffer.data(), length);
  return buffer;
}

TEST(XliRealText, ScaledExponentForms) {
  EXPECT_EQ(Text(6, 12, 5, 1.2345678e10), " 123457.E+05");
  EXPECT_EQ(Text(5, 12, 4, 12345.6), "  12346.E+00");
  EXPECT_EQ(Text(6, 12, 5, 12345.6), " 123456.E-01");
  EXPECT_EQ(Text(1, 12, 4, -0.000123456), " -1.2346E-04");
  EXPECT_EQ(Text(2, 10, 3, 999.96), " 10.00E+02  ");   // rounding carries into a new digit
  EXPECT_EQ(Text(6, 12, 5, 1.0e150), " 100000.+145");  // three exponent digits take the E's place
  EXPECT_EQ(Text(6, 8, 5, 1.0e10), "********    ");    // too wide for w; the rest of the buffer blank
}

}  // namespace
