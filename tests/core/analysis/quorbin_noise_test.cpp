// The sliding-window noise estimate: zero for quadratics, invariant under
// added constants and quadratics in r^2/2, proportional to |factor|, about
// 0.94 sigma for white Gaussian noise, and its listing in the tables file.
#include "core/analysis/quorbin_noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "core/analysis/quorbin_data.h"
#include "core/analysis/quorbin_listings.h"
#include "core/data/services/unit_table.h"
#include "tests/support/temp_dir.h"

namespace QUORBIN {
namespace {

// Evaluates y at the stored single-precision abscissa, not at the double it came from, so rounding
// of x adds no false noise. Filling starts at index 1, as the fit arrays are used throughout.
void Profile(int n, double (*y)(double x)) {
  for (int i = 1; i <= n; ++i) {
    const double r = 6.9 + 0.002 * i;
    FITX(i) = static_cast<float>(r * r / 2);
    FITY(i) = static_cast<float>(y(FITX(i)));
  }
}

float Noise(int n) {
  // Zero is a valid result, so the start value is negative: an estimate that was never set shows
  // as -1.
  float noise = -1.0f;
  QUORBIN_NOISE(0, n, noise);
  return noise;
}

TEST(QuorbinNoise, QuadraticProfileHasNoNoise) {
  Profile(60, [](double x) { return 0.3 + 0.8 * (x - 24.0) + 0.5 * (x - 24.0) * (x - 24.0); });
  // Not exactly zero, because FITX and FITY are floats: near 24 neighbouring values lie about 2e-6
  // apart.
  EXPECT_NEAR(Noise(60), 0.0f, 2e-5f);
}

TEST(QuorbinNoise, UnchangedByAddedQuadraticsAndScaledByTheFactor) {
  std::mt19937 random(7);
  std::normal_distribution<double> normal(0.0, 0.01);
  // One element more than the points, so that indices 1 to 60 fit; element 0 goes unused. The
  // ripple is drawn once and shared by all loads, which leaves the factor and the added quadratic
  // as the sole differences.
  std::vector<double> ripple(61);
  for (double& v : ripple) v = normal(random);
  auto load = [&](double factor, double a, double b, double c) {
    for (int i = 1; i <= 60; ++i) {
      const double r = 6.9 + 0.002 * i;
      const double x = r * r / 2;
      FITX(i) = static_cast<float>(x);
      FITY(i) = static_cast<float>(factor * (std::exp(x - 24.0) + ripple[i]) + a + b * (x - 24.0) +
                                   c * (x - 24.0) * (x - 24.0));
    }
  };
  load(1.0, 0, 0, 0);
  const float base = Noise(60);
  // The tolerances below are fractions of base, so a base near zero would make them meaningless.
  // Half the ripple's sigma is the floor.
  ASSERT_GT(base, 0.005f);
  load(1.0, 0.7, 0, 0);
  EXPECT_NEAR(Noise(60), base, 0.01f * base);
  load(1.0, 0.2, -0.4, 0.9);
  EXPECT_NEAR(Noise(60), base, 0.01f * base);
  // The sign must vanish and the size remain: a factor of -3 gives three times the base, not minus
  // three times.
  load(-3.0, 0, 0, 0);
  EXPECT_NEAR(Noise(60), 3.0f * base, 0.01f * base);
}

TEST(QuorbinNoise, WhiteNoiseGivesTheExpectedRmsOfFourDegreesOfFreedom) {
  // E sqrt(chi2_4 / 4) = sqrt(2) Gamma(5/2) / (2 Gamma(2)) = 0.9400.
  std::mt19937 random(11);
  std::normal_distribution<double> normal(0.0, 0.02);
  double sum = 0;
  const int profiles = 60;
  for (int k = 0; k < profiles; ++k) {
    for (int i = 1; i <= 40; ++i) {
      const double r = 6.9 + 0.002 * i;
      FITX(i) = static_cast<float>(r * r / 2);
      FITY(i) = static_cast<float>(0.5 + normal(random));
    }
    // One profile's estimate scatters too much to test, so 60 are averaged. The mean must lie
    // within 15 % of 0.0188, that is from about 0.0160 to 0.0216.
    sum += Noise(40);
  }
  EXPECT_NEAR(sum / profiles, 0.9400 * 0.02, 0.15 * 0.9400 * 0.02);
}

TEST(QuorbinNoise, TooFewPointsGiveZero) {
  // A cubic would leave a residual in a quadratic fit, so the zero expected here has to come from
  // the point count.
  Profile(7, [](double x) { return x * x * x; });
  EXPECT_EQ(Noise(7), 0.0f);
}

TEST(QuorbinNoise, ListsEveryWindowTenToALineAndTheMeanOfTheFirstThirty) {
  brunvel::testing::TempDir dir;
  const std::string path = (dir / "tables.txt").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(kTablesUnit, path, "test", "WRITE", "REPLACE", "REWIND"), 0);
  std::mt19937 random(3);
  std::normal_distribution<double> normal(0.0, 0.01);
  for (int i = 1; i <= 40; ++i) {
    const double r = 6.9 + 0.002 * i;
    FITX(i) = static_cast<float>(r * r / 2);
    FITY(i) = static_cast<float>(1.0 + normal(random));
  }
  float listed = 0;
  QUORBIN_NOISE(1, 40, listed);
  // The tables must be closed before the file is read back, or buffered lines could be absent.
  QuorbinTablesClose();
  // Exact equality: turning the listing on must not alter the estimate.
  EXPECT_EQ(listed, Noise(40));

  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 9u);  // header, 3 empty, 4 value lines, closing
  EXPECT_EQ(lines[0], std::string(19, ' ') + " STANDARD DEVIATION AROUND EACH POINT");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "");
  for (int k = 4; k <= 6; ++k) EXPECT_EQ(lines[k].size(), 80u) << k;
  EXPECT_EQ(lines[7].size(), 24u);  // 33 windows: 10, 10, 10, 3
  const std::string& closing = lines[8];
  ASSERT_EQ(closing.rfind("Average std deviation over first 30 points=", 0), 0u);
  // The label takes 43 characters, the mean 10, the sign with its blank 2 and the last number 10,
  // 65 in all. The sign is the single byte B1; as UTF-8 it would take two and shift the rest.
  EXPECT_EQ(closing.size(), 43u + 10u + 2u + 10u);
  EXPECT_EQ(closing.substr(53, 2), " \xB1");
  EXPECT_NEAR(std::stod(closing.substr(43, 10)), listed, 1e-5);
  // The mean covers the windows centred on points 4..33, the first 30 listed.
  double mean = 0;
  for (int k = 4; k <= 6; ++k) {
    for (int v = 0; v < 10; ++v) mean += std::stod(lines[k].substr(8 * v, 8));
  }
  // The windows are listed in thousandths, eight characters each, so an entry of 9.4 means 0.0094.
  // Dividing by 30 takes the mean and by 1000 restores the unit.
  EXPECT_NEAR(mean / 30 / 1000, listed, 1e-5);
}

}  // namespace
}  // namespace QUORBIN
