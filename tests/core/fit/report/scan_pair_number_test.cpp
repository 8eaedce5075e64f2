// Scan-pair number codes: the texts of the schedule, their codes and parts.
#include "core/fit/report/scan_pair_number.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

// A plain number is its own code. A text with N stands for p·N/q + r and becomes -((p·1000 +
// q)·2000 + r + 1000), so 2N/3+1 gives -(2003·2000 + 1001) = -4007001. The shown text can differ
// from the typed one: blanks are dropped and 0N comes back as N.
TEST(ScanPairNumber, TextsGiveTheirCodesAndTheCodesTheirTextsAgain) {
  const struct {
    const char* text;
    int32_t code;
    const char* shown;
    ScanPairNumber parts;
  } cases[] = {
      {"12", 12, "12", {0, 1, 12}},
      {"N", -2003000, "N", {1, 1, 0}},
      {"N-3", -2002997, "N-3", {1, 1, -3}},
      {"N/2", -2005000, "N/2", {1, 2, 0}},
      {"2N/3+1", -4007001, "2N/3+1", {2, 3, 1}},
      {"0N", -2003000, "N", {1, 1, 0}},
      {" N / 2 ", -2005000, "N/2", {1, 2, 0}},
      {"", 0, "0", {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ScanPairNumberParse(c.text), c.code);
    std::string text;
    const ScanPairNumber parts = ScanPairNumberFormat(c.code, &text);
    EXPECT_EQ(text, c.shown);
    EXPECT_EQ(parts.p, c.parts.p);
    EXPECT_EQ(parts.q, c.parts.q);
    EXPECT_EQ(parts.r, c.parts.r);
  }
}

// The parser repairs incomplete text, whereas ScanPairNumberCheck refuses these same texts in a
// later test.
TEST(ScanPairNumber, TextsCutShortAreNormalisedToUsableCodes) {
  EXPECT_EQ(ScanPairNumberParse("-5"), 0);                          // a negative plain number: no pair
  EXPECT_EQ(ScanPairNumberParse("N/"), ScanPairNumberParse("N"));   // no divisor
  EXPECT_EQ(ScanPairNumberParse("N/0"), ScanPairNumberParse("N"));  // divisor 0 counts as 1
  EXPECT_EQ(ScanPairNumberParse("N/3+"), ScanPairNumberParse("N/3"));
}

TEST(ScanPairNumber, EveryUsableCodeAndPlainNumberSurvivesTextAndCheck) {
  // Within these bounds r + 1000 runs from 0 to 1999, below its factor 2000, and q stays below
  // 1000. No part carries into the next, so each triple has a code of its own.
  for (int32_t p = 1; p <= 9; ++p)
    for (int32_t q = 1; q <= 999; ++q)
      for (int32_t r = -1000; r <= 999; ++r) {
        const int32_t code = -((p * 1000 + q) * 2000 + r + 1000);
        std::string text;
        const ScanPairNumber parts = ScanPairNumberFormat(code, &text);
        // ASSERT ends the test at the first bad code; the loops visit almost 18 million.
        ASSERT_TRUE(parts.p == p && parts.q == q && parts.r == r) << code;
        const std::optional<int32_t> back = ScanPairNumberCheck(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(*back, code) << text;
      }
  for (int32_t n = 0; n <= 9801; ++n) {
    std::string text;
    ScanPairNumberFormat(n, &text);
    ASSERT_EQ(ScanPairNumberCheck(text), n) << text;
  }
}

TEST(ScanPairNumber, TextsWithoutAUsableCodeAreRefused) {
  // N/1000, N+1000 and N-1001 lie one step outside the ranges of q and r and would spill into a
  // neighbouring part. For 2000N the code would be about -4·10^9, beyond int32_t.
  for (const char* text : {"-5", "N/", "N+", "N-", "N/3+", "N/0", "N/1000", "N+1000", "N-1001", "-2N", "N/3+1x", "N3",
                           "99999999999", "2000N", "N12", "N 12", "N*2", "N-3+1", "N+3/2"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ScanPairNumberCheck(text).has_value());
  }
  EXPECT_EQ(ScanPairNumberCheck(""), 0);
  EXPECT_EQ(ScanPairNumberCheck(" 2N / 3 + 1 "), -4007001);
  EXPECT_EQ(ScanPairNumberCheck("N-1000"), ScanPairNumberParse("N-1000"));
  EXPECT_EQ(ScanPairNumberCheck("N/999+999"), ScanPairNumberParse("N/999+999"));
}

TEST(ScanPairNumber, ValueAgainstTheRunsPairCount) {
  EXPECT_EQ(ScanPairNumberValue(7, 40), 7);
  EXPECT_EQ(ScanPairNumberValue(ScanPairNumberParse("N"), 40), 40);
  EXPECT_EQ(ScanPairNumberValue(ScanPairNumberParse("N/3"), 40), 13);  // truncating
  EXPECT_EQ(ScanPairNumberValue(ScanPairNumberParse("2N/3+1"), 40), 27);
  // The value is not held at zero: 2 - 3 gives -1.
  EXPECT_EQ(ScanPairNumberValue(ScanPairNumberParse("N-3"), 2), -1);
  // A code whose divisor part is 0 (not made by the parser) divides by 1.
  EXPECT_EQ(ScanPairNumberValue(-((1 * 1000 + 0) * 2000 + 1000), 40), 40);
}

}  // namespace
}  // namespace brunvel
