// The moment standard-deviation self-test: the grid, the bins, the file's
// layout, and the statistics of its histograms against the noise-free moments
// and the spread the noise must give (sigma_m = 0.1 sqrt(sum a_k^2 c_k^2m), a_k
// the trapezoid weights).
#include "core/analysis/moment_std_dev_test.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/data/numerics/normal_deviates.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

using brunvel::testing::FileLines;

namespace {

constexpr double kXLow = -31.8092075221482;
constexpr double kXHigh = -23.4184228554484;
constexpr double kStep = 0.008390784666699787;

// Bin value and count of order j (0..4) on a bin line.
std::pair<double, int> BinOf(const std::string& line, int j) {
  // Six characters of bin number come first, then 24 for each order: 15 of value, 6 of count and 3
  // blanks. Order 2 therefore starts at 54.
  const size_t at = 6 + 24 * static_cast<size_t>(j);
  return {std::strtod(line.substr(at, 15).c_str(), nullptr), std::atoi(line.substr(at + 15, 6).c_str())};
}

TEST(MomentGridBuild, CountsCeilingPlusOneAndFillsTheExponentials) {
  std::array<double, 1002> values{};
  int32_t count = 0;
  MOMENTGRID_BUILD(kXLow, kXHigh, kStep, count, values);
  EXPECT_EQ(count, 1002);  // (x_high - x_low)/h is 1000.0000000000013 in doubles
  EXPECT_DOUBLE_EQ(values[0], std::exp(kXLow));
  // The last node lies about one step past the upper limit. The values are near 1e-10, so they are
  // divided by exp(kXHigh) to make the tolerance a relative one.
  EXPECT_NEAR(values[1001] / std::exp(kXHigh), std::exp(kXLow + 1001 * kStep - kXHigh), 1e-12);

  std::array<double, 5> small{};
  MOMENTGRID_BUILD(0.0, 1.0, 0.3, count, small);
  // 1/0.3 = 3.33 is rounded up to 4, plus one gives 5 nodes, the last at 1.2 and so beyond the
  // limit of 1.0.
  EXPECT_EQ(count, 5);
  EXPECT_DOUBLE_EQ(small[4], std::exp(1.2));
}

TEST(MomentHistogramBin, RoundsHalvesUpAndPutsEverythingInBinZeroForAZeroWidth) {
  EXPECT_EQ(brunvel::MomentHistogramBin(2.5, 0.0, 1.0), 3);
  EXPECT_EQ(brunvel::MomentHistogramBin(2.49, 0.0, 1.0), 2);
  EXPECT_EQ(brunvel::MomentHistogramBin(1000.0, 0.0, 1.0), 1000);
  // When all values are equal the width is 0, and the division must be avoided.
  EXPECT_EQ(brunvel::MomentHistogramBin(7.0, 7.0, 0.0), 0);
}

TEST(MomentStdDevTest, WritesTheHistogramFileInItsLayout) {
  brunvel::testing::TempDir dir;
  brunvel::SeedUniformRandom(20261214);
  ASSERT_EQ(MOMENTSTDDEVTEST(dir.path().string()), 0);
  const std::vector<std::string> lines = FileLines(dir / "MomentStdDevTest.txt");
  // One header, bins 0 to 1000 and the total line make 1003.
  ASSERT_EQ(lines.size(), 1003u);
  std::string header = " iPart";
  for (const char* order : {"-1", " 0", " 1", " 2", " 3"}) header += std::string("    u(") + order + ")     Freq    ";
  header.erase(header.find_last_not_of(' ') + 1);
  EXPECT_EQ(lines[0], header);
  EXPECT_EQ(lines[0].size(), 112u);
  for (size_t i = 1; i < 1003; ++i) ASSERT_EQ(lines[i].size(), 123u) << i;
  EXPECT_EQ(lines[1].substr(0, 6), "     0");
  EXPECT_EQ(lines[1001].substr(0, 6), "  1000");
  std::string total = "*TOTAL";
  for (int j = 0; j < 5; ++j) total += std::string(15, ' ') + "   500   ";
  total.erase(total.find_last_not_of(' ') + 1);
  EXPECT_EQ(lines[1002], total);
  for (int j = 0; j < 5; ++j) {
    // Bins 0 and 1000 stand for the two ends of the range, so each order must have at least one
    // moment in both.
    EXPECT_GE(BinOf(lines[1], j).second, 1) << j;
    EXPECT_GE(BinOf(lines[1001], j).second, 1) << j;
    EXPECT_EQ(lines[1].substr(6 + 24 * static_cast<size_t>(j) + 11, 4).front(), 'E') << lines[1];
  }

  // A second run draws other profiles and replaces the file.
  ASSERT_EQ(MOMENTSTDDEVTEST(dir.path().string()), 0);
  const std::vector<std::string> again = FileLines(dir / "MomentStdDevTest.txt");
  ASSERT_EQ(again.size(), 1003u);
  EXPECT_NE(again, lines);
}

TEST(MomentStdDevTest, HistogramsCentreOnTheNoiseFreeMomentsWithTheNoiseSpread) {
  brunvel::testing::TempDir dir;
  brunvel::SeedUniformRandom(7);
  ASSERT_EQ(MOMENTSTDDEVTEST(dir.path().string()), 0);
  const std::vector<std::string> lines = FileLines(dir / "MomentStdDevTest.txt");
  ASSERT_EQ(lines.size(), 1003u);

  std::array<double, 1002> c{};
  int32_t count = 0;
  MOMENTGRID_BUILD(kXLow, kXHigh, kStep, count, c);
  for (int j = 0; j < 5; ++j) {
    const int m = j - 1;
    double exact = 0.0;
    double variance = 0.0;
    for (int k = 0; k < count; ++k) {
      // A node's trapezoid weight is half the sum of its two neighbouring intervals; the first and
      // last nodes have only one interval, so the missing one counts as 0.
      const double left = k > 0 ? c[k] - c[k - 1] : 0.0;
      const double right = k + 1 < count ? c[k + 1] - c[k] : 0.0;
      const double weight = 0.5 * (left + right) * std::pow(c[k], m);
      // The noise-free profile is 5 at every node. The noise has deviation 0.1 and is independent
      // from node to node, so the variances add up with 0.1 squared = 0.01.
      exact += 5.0 * weight;
      variance += 0.01 * weight * weight;
    }
    const double sigma = std::sqrt(variance);
    double sum = 0.0;
    int n = 0;
    for (size_t i = 1; i <= 1001; ++i) {
      const auto [value, counted] = BinOf(lines[i], j);
      // The single moments are not in the file, so each counts with the value of its bin; 1000
      // steps across the range keep that error small.
      sum += value * counted;
      n += counted;
    }
    ASSERT_EQ(n, 500);
    const double mean = sum / n;
    double squares = 0.0;
    for (size_t i = 1; i <= 1001; ++i) {
      const auto [value, counted] = BinOf(lines[i], j);
      squares += (value - mean) * (value - mean) * counted;
    }
    const double spread = std::sqrt(squares / (n - 1));
    // The mean of 500 moments scatters by sigma / 22.4, and four times that is allowed. The spread
    // itself is uncertain by about 1 / sqrt(998), or 3 percent, so 15 percent leaves ample room.
    EXPECT_LT(std::abs(mean - exact), 4.0 * sigma / std::sqrt(500.0)) << "order " << m;
    EXPECT_NEAR(spread / sigma, 1.0, 0.15) << "order " << m;
  }
}

TEST(MomentStdDevTest, AFolderThatCannotBeWrittenGivesAnErrorCode) {
  brunvel::testing::TempDir dir;
  // Neither folder exists, and the call must report that with a nonzero code.
  EXPECT_NE(MOMENTSTDDEVTEST((dir / "missing" / "deeper").string()), 0);
}

}  // namespace
