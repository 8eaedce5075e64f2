#include "core/dcdt/dcdt_accessors.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "core/dcdt/dcdt_arrays.h"
#include "tests/core/dcdt/synthetic_run.h"

namespace {

// A run whose dc/dt wavelength selection is the given list of columns.
class SelectedColumns : public brunvel::testing::SyntheticRun {
 public:
  explicit SelectedColumns(std::vector<int32_t> columns) : columns_(std::move(columns)) {}
  int32_t WavelengthColumns() const override { return 3; }
  int32_t MaxPoints() const override { return 0; }
  int32_t SelectedScanCount() const override { return 0; }
  int32_t NextSelectedWavelength(int32_t after) const override {
    for (int32_t c : columns_)
      if (c > after) return c;
    return -1;
  }

 private:
  std::vector<int32_t> columns_;
};

class DcdtAccessors : public ::testing::Test {
 protected:
  void TearDown() override { DcdtArraysFree(); }
};

TEST_F(DcdtAccessors, ZeroBasedIndicesAddressTheColumnsOfTheArrays) {
  ASSERT_EQ(ScansAllocate(10, 4, 2), 0);
  ASSERT_EQ(DcdtAllocate(20, 2, 2), 0);
  ASSERT_EQ(GHatGAllocate(20, 3, 2), 0);
  ASSERT_EQ(DcdtAvgAllocate(20, 2), 0);
  EXPECT_EQ(ScansGet(3, 1), &DCDT::scans(1, 4, 2));
  EXPECT_EQ(DcdtGet(1, 0), &DCDT::dcdt(1, 1, 2));
  EXPECT_EQ(DcdtAvgGet(1), &DCDT::dcdtAvg(1, 2));
  double *gHat = nullptr, *g = nullptr;
  GHatGet(0, 2, gHat, g);
  EXPECT_EQ(gHat, &DCDT::gHat(1, 3, 1));
  EXPECT_EQ(g, &DCDT::g(1, 3, 1));
  // Outside the arrays, or before a WDA has built them: null.
  EXPECT_EQ(DcdtGet(2, 0), nullptr);
  EXPECT_EQ(ScansGet(-1, 0), nullptr);
  EXPECT_EQ(CAvgGet(0, 0), nullptr);
  double *grid = &DCDT::dcdtAvg(1, 1), *curve = grid, *other = grid;
  GridCurvesGet(0, 0, grid, curve, other);
  EXPECT_EQ(grid, nullptr);
  EXPECT_EQ(curve, nullptr);
}

TEST_F(DcdtAccessors, TheGridFollowsTheWdaSetting) {
  DCDT::nDcdtSGridPoints = 20;
  ASSERT_EQ(DcdtAllocate(20, 1, 1), 0);
  ASSERT_EQ(SStarGridAllocate(1001, 1, 1), 0);
  int32_t count = 0;
  double* grid = nullptr;
  SStarGridGet(0x100, count, grid);  // only the low byte counts
  EXPECT_EQ(count, 20);
  EXPECT_EQ(grid, DCDT::sStarDcdtGrid.data());
  SStarGridGet(1, count, grid);
  EXPECT_EQ(count, 1001);
  EXPECT_EQ(grid, DCDT::sStarGrid.data());
}

TEST_F(DcdtAccessors, TheDcdtRangeCoversSelectedWavelengthsAndSkipsNaN) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  ASSERT_EQ(DcdtAllocate(5, 2, 3), 0);
  for (int32_t w = 1; w <= 3; ++w)
    for (int32_t k = 1; k <= 2; ++k)
      for (int32_t i = 1; i <= 5; ++i) DCDT::dcdt(i, k, w) = 100.0 * w + 10.0 * k + i;
  DCDT::dcdt(2, 1, 3) = std::nan("");
  double xMin, xMax, yMin, yMax;
  DcdtRangeGet(std::make_unique<SelectedColumns>(std::vector<int32_t>{0, 2}).get(), 1, 3, xMin, xMax, yMin, yMax);
  EXPECT_EQ(yMin, 112.0);  // wavelength 1, pair 1, point 2
  EXPECT_EQ(yMax, 324.0);  // wavelength 3, pair 2, point 4
  EXPECT_EQ(xMin, kLargest);
  EXPECT_EQ(xMax, -kLargest);

  DcdtRangeGet(std::make_unique<SelectedColumns>(std::vector<int32_t>{}).get(), 0, 4, xMin, xMax, yMin, yMax);
  EXPECT_EQ(yMin, kLargest);
  EXPECT_EQ(yMax, -kLargest);
  DcdtRangeGet(std::make_unique<SelectedColumns>(std::vector<int32_t>{1}).get(), 3, 2, xMin, xMax, yMin, yMax);
  EXPECT_EQ(yMin, kLargest);
  EXPECT_EQ(yMax, -kLargest);
}

TEST_F(DcdtAccessors, SStarGetWaitsForTheWdaAndNeverForEver) {
  int32_t status = -1;
  double* address = nullptr;
  SStarGet(0, status, address);  // no WDA has run: at once, without an address
  EXPECT_EQ(status, brunvel::kSStarNotBuilt);
  EXPECT_EQ(address, nullptr);

  SStarWaitArm();
  std::thread wda([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    SStarAllocate(7, 3);
    SStarWaitRelease();
  });
  SStarGet(2, status, address);
  wda.join();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(address, &DCDT::sStar(1, 3));

  SStarFree();
  SStarWaitArm();
  std::thread failed([] { SStarWaitRelease(); });  // the WDA ends without sStar
  SStarGet(0, status, address);
  failed.join();
  EXPECT_EQ(status, brunvel::kSStarNotBuilt);
  EXPECT_EQ(address, nullptr);
}

}  // namespace
