// The moment standard-deviation self-test.
//
// Profile of trial t: y_k = 5 + 0.1 g_k (g_k standard normal, 0.1 g_k rounded
// to single precision), k = 0..1001, on c_k = exp(x_low + k h). Moment of
// order m: M(t, m) = sum_{k=1}^{1001} (y_k c_k^m + y_{k-1} c_{k-1}^m)/2 (c_k - c_{k-1}).
// Each order's 500 moments are counted into 1001 bins spanning their range.
#include "core/analysis/moment_std_dev_test.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "core/data/numerics/normal_deviates.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"

namespace {

constexpr double kXLow = -31.8092075221482;
constexpr double kXHigh = -23.4184228554484;
constexpr double kStep = 0.008390784666699787;
// Must equal the count MOMENTGRID_BUILD derives from the three values above, since the loop over k
// runs to that count through arrays of this size. The quotient is just above 1000, so it rounds up
// to 1001 and gives 1002.
constexpr int32_t kGridPoints = 1002;
constexpr int kTrials = 500;
constexpr int kOrders = 5;
constexpr int kFirstOrder = -1;
constexpr int kBins = 1001;
constexpr int32_t kUnit = 82;
constexpr double kLevel = 5.0;
constexpr double kNoise = 0.1;

// c^m for the integer orders -1..3.
double Power(double c, int m) {
  // Orders from 1 up multiply repeatedly: m = 3 starts at c and multiplies twice. An order below
  // -1 would also reach the default branch and return c.
  switch (m) {
    case -1: return 1.0 / c;
    case 0: return 1.0;
    default: {
      double p = c;
      for (int i = 1; i < m; ++i) p *= c;
      return p;
    }
  }
}

std::string WithoutTrailingBlanks(std::string line) {
  const size_t end = line.find_last_not_of(' ');
  line.erase(end == std::string::npos ? 0 : end + 1);
  return line;
}

}  // namespace

void MOMENTGRID_BUILD(const double& xLow, const double& xHigh, const double& step, int32_t& count,
                      std::span<double> values) {
  // count is the full grid size even if values is shorter; only the part that fits is filled. From
  // 0 to 1 with step 0.3 it is ceil(3.33) + 1 = 5, so the last exponent is 1.2, past xHigh.
  count = static_cast<int32_t>(std::ceil((xHigh - xLow) / step)) + 1;
  const size_t filled = std::min(values.size(), static_cast<size_t>(std::max(count, 0)));
  for (size_t k = 0; k < filled; ++k) values[k] = std::exp(xLow + static_cast<double>(k) * step);
}

namespace brunvel {

int32_t MomentHistogramBin(double value, double lowest, double width) {
  if (width == 0.0) return 0;
  return static_cast<int32_t>(std::lround((value - lowest) / width));
}

}  // namespace brunvel

int32_t MOMENTSTDDEVTEST(const std::string& folder) {
  std::array<double, kGridPoints> c{};
  int32_t count = 0;
  MOMENTGRID_BUILD(kXLow, kXHigh, kStep, count, c);

  std::array<std::array<double, kOrders>, kTrials> moments{};
  std::array<double, kGridPoints> y{};
  for (auto& trial : moments) {
    // One noisy profile serves all five orders, so a trial's moments share the same noise.
    for (double& value : y) {
      float g = 0.0f;
      GAUSSIANDEVIATE(g);
      value = kLevel + static_cast<double>(static_cast<float>(kNoise * static_cast<double>(g)));
    }
    for (int j = 0; j < kOrders; ++j) {
      const int m = kFirstOrder + j;
      double sum = 0.0;
      for (int k = 1; k < count; ++k) {
        sum += 0.5 * (y[k] * Power(c[k], m) + y[k - 1] * Power(c[k - 1], m)) * (c[k] - c[k - 1]);
      }
      trial[j] = sum;
    }
  }

  std::array<double, kOrders> lowest{};
  std::array<double, kOrders> width{};
  std::array<std::array<int32_t, kOrders>, kBins> counts{};
  for (int j = 0; j < kOrders; ++j) {
    double lo = moments[0][j];
    double hi = lo;
    for (const auto& trial : moments) {
      lo = std::min(lo, trial[j]);
      hi = std::max(hi, trial[j]);
    }
    lowest[j] = lo;
    // Dividing by 1000, not 1001, puts the largest moment in the last bin: a range of 10 to 20 has
    // width 0.01, and 20 falls in bin 1000.
    width[j] = (hi - lo) / (kBins - 1);
    for (const auto& trial : moments) {
      const int32_t bin = std::clamp(brunvel::MomentHistogramBin(trial[j], lo, width[j]), 0, kBins - 1);
      ++counts[bin][j];
    }
  }

  const std::string path = (std::filesystem::path(folder) / brunvel::kMomentTestFileName).string();
  const int32_t opened = UNITTABLE::UNIT_OPEN(kUnit, path, "Moment std dev test", "WRITE", "REPLACE", "REWIND");
  if (opened != 0) return opened;
  int32_t failed = UNITTABLE::UnitWrite(
      kUnit, WithoutTrailingBlanks(brunvel::FortranWrite("(A6,5(4X,'u(',I2,')',5X,'Freq',4X))", "iPart", -1, 0, 1,
                                                         2, 3)));
  // Each trial adds one count per order, so after a complete listing every total is 500.
  std::array<int32_t, kOrders> totals{};
  for (int i = 0; i < kBins && failed == 0; ++i) {
    std::array<brunvel::FortranItem, 1 + 2 * kOrders> items{i, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int j = 0; j < kOrders; ++j) {
      // Pairs follow the row number: order index 2 fills items 5 and 6 with the bin's centre and
      // its count.
      items[1 + 2 * j] = brunvel::FortranItem(lowest[j] + i * width[j]);
      items[2 + 2 * j] = brunvel::FortranItem(counts[i][j]);
      totals[j] += counts[i][j];
    }
    failed = UNITTABLE::UnitWrite(
        kUnit, WithoutTrailingBlanks(brunvel::FortranWriteItems("(I6,5(ES15.6,I6,3X))", items)));
  }
  if (failed == 0) {
    failed = UNITTABLE::UnitWrite(
        kUnit, WithoutTrailingBlanks(brunvel::FortranWrite("(A6,5(15X,I6,3X))", "*TOTAL", totals[0], totals[1],
                                                           totals[2], totals[3], totals[4])));
  }
  // Reached after a failed write too, so the unit is closed and the caller still gets the first
  // failure.
  UNITTABLE::UNIT_CLOSE(kUnit);
  return failed;
}
