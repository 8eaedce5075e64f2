// The total amount, the scan-pair store, the debug radii, the index lists and
// the date and time texts of the listings.
#include "core/claverie/clavsim_subs.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>
#include <vector>

#include "core/claverie/debug_radii.h"
#include "tests/core/claverie/claverie_world.h"

namespace brunvel::testing {
namespace {

// Checks the helper routines of the simulation against values worked out by hand: the mass
// integral, the store of scan differences, the choice of debug radii, evenly spread index lists
// and clock texts. The scan store and the radii table keep state between calls, so the order of
// calls inside those tests matters. The other helpers are judged by their results and the buffers
// they fill.
TEST(TotalMass, IsTheTrapezoidOfRadiusTimesConcentrationOverSpecies) {
  constexpr int32_t n = 5;
  // Species columns lie kColumnStride apart and use slots 1 to n, leaving slot 0 unused, while the
  // radii start at index 0.
  std::vector<double> conc(2 * CLAVSIM_SUBS::kColumnStride, 0.0);
  const std::array<double, n> r{6.0, 6.1, 6.3, 6.4, 7.0};
  for (int32_t i = 1; i <= n; ++i) {
    conc[static_cast<size_t>(i)] = 2.0;                                                          // species 1: constant
    conc[static_cast<size_t>(CLAVSIM_SUBS::kColumnStride + i)] = r[static_cast<size_t>(i) - 1];  // species 2: c = r
  }
  // Constant: exact (r·c is linear). c = r: the trapezoid of r² over each interval.
  double trapezoid = 0.0;
  // The four intervals give 3.6605 + 7.69 + 4.0325 + 26.988 = 42.371. The exact integral of r² is
  // 42.333, so the tolerance tells the trapezoid rule from a better one.
  for (int32_t i = 0; i + 1 < n; ++i) {
    trapezoid += (r[i + 1] - r[i]) * (r[i] * r[i] + r[i + 1] * r[i + 1]) / 2.0;
  }
  EXPECT_NEAR(CLAVSIM_SUBS::TOTALMASS(n, 1, conc.data(), r.data()), 2.0 * (49.0 - 36.0) / 2.0, 1e-12);
  EXPECT_NEAR(CLAVSIM_SUBS::TOTALMASS(n, 2, conc.data(), r.data()), 13.0 + trapezoid, 1e-12);
  // No species, or a single point without any interval, gives a total of zero.
  EXPECT_EQ(CLAVSIM_SUBS::TOTALMASS(n, 0, conc.data(), r.data()), 0.0);
  EXPECT_EQ(CLAVSIM_SUBS::TOTALMASS(1, 1, conc.data(), r.data()), 0.0);
}

// With ten scans, scan j pairs with scan j + 5. The second index of the store follows the order of
// ENTRIES, so pair 3 is in column 1, pair 2 in column 2 and pair 5 in column 3.
TEST(ScanPairSave, FirstScanOfAPairStoresAndTheSecondSubtracts) {
  ClaverieRunSpec p;
  p.points = 4;
  p.species = 2;
  p.scanTimes.assign(10, 1.0);  // h = 5
  ClaverieWorld world(p);
  SCANDATA::DCDTINMIN.COUNT = 3;
  SCANDATA::DCDTINMIN.ENTRIES(1) = 3;
  SCANDATA::DCDTINMIN.ENTRIES(2) = -1;  // pair 2 (scans 2 and 7)
  SCANDATA::DCDTINMIN.ENTRIES(3) = -2;  // pair 5 (scans 5 and 10)
  SCANDATA::DCDTSAVECONC.deallocate();
  SCANDATA::DCDTSAVECONC.allocate(3, 3, 2, 1);  // fewer points than the grid: only 3 stored
  SCANDATA::DCDTSAVECONC.fill(99.0);
  const auto set = [](double v) {
    for (int32_t k = 1; k <= 2; ++k) {
      for (int32_t i = 1; i <= 4; ++i) CLAVERIEINFO::CM(i, k, 1) = v * k + i;
    }
  };
  set(10.0);
  CLAVSIM_SUBS::DCDTSAVE(1, 3);
  set(1.0);
  // Scan 3 stored 10k + i and scan 8 takes away k + i, which leaves 9k: 9 for species 1 and 18 for
  // species 2.
  CLAVSIM_SUBS::DCDTSAVE(1, 8);
  CLAVSIM_SUBS::DCDTSAVE(1, 4);  // no pair listed: nothing
  for (int32_t k = 1; k <= 2; ++k) {
    for (int32_t i = 1; i <= 3; ++i) EXPECT_DOUBLE_EQ(SCANDATA::DCDTSAVECONC(i, 1, k, 1), 9.0 * k);
  }
  set(2.0);
  CLAVSIM_SUBS::DCDTSAVE(1, 2);
  EXPECT_DOUBLE_EQ(SCANDATA::DCDTSAVECONC(1, 2, 1, 1), 3.0);
  CLAVSIM_SUBS::DCDTSAVE(1, 10);
  // Scan 5 was never saved, so scan 10 subtracts its 3 from the fill value 99. The subtraction
  // does not check that a first half exists.
  EXPECT_DOUBLE_EQ(SCANDATA::DCDTSAVECONC(1, 3, 1, 1), 99.0 - 3.0);
  SCANDATA::DCDTINMIN.COUNT = 0;
  CLAVSIM_SUBS::DCDTSAVE(1, 3);
  EXPECT_DOUBLE_EQ(SCANDATA::DCDTSAVECONC(1, 1, 1, 1), 9.0);
}

TEST(DebugRadii, TableOfAThousandPointsAndSmallGrids) {
  bool beforeAnyTable = true;
  // The question is asked on a new thread that has built no table itself. Joining it first makes
  // the captured result ready to read.
  std::thread([&beforeAnyTable] { beforeAnyTable = CLAVSIM_SUBS::ISDEBUGRADIUS(1); }).join();
  EXPECT_FALSE(beforeAnyTable);
  CLAVSIM_SUBS::DEBUGRADIITABLE(1000);
  EXPECT_TRUE(CLAVSIM_SUBS::ISDEBUGRADIUS(500));
  EXPECT_TRUE(CLAVSIM_SUBS::ISDEBUGRADIUS(986));
  EXPECT_FALSE(CLAVSIM_SUBS::ISDEBUGRADIUS(503));
  EXPECT_FALSE(CLAVSIM_SUBS::ISDEBUGRADIUS(985));
  EXPECT_EQ(CLAVSIM_SUBS::DebugRadiiWithin(1000).size(), 25u);
  CLAVSIM_SUBS::DEBUGRADIITABLE(8);
  const std::vector<int32_t> within = CLAVSIM_SUBS::DebugRadiiWithin(8);
  // A grid with fewer points than the usual 25 radii lists each point once, in order and without
  // any index beyond the grid.
  EXPECT_EQ(within, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(IndexRanges, FillEndsAndSpreadTheRest) {
  std::array<int32_t, 10> v{};
  EXPECT_EQ(CLAVSIM_SUBS::INDEXRANGESFILL(1, 100, 10, 2, v), 10);
  // Two indices are kept at each end, and the six between them run from 16 to 81 in steps of 13.
  EXPECT_EQ(v, (std::array<int32_t, 10>{1, 2, 16, 29, 42, 55, 68, 81, 99, 100}));
  std::array<int32_t, 4> ends{};
  EXPECT_EQ(CLAVSIM_SUBS::INDEXRANGESFILL(1, 50, 4, 2, ends), 4);
  EXPECT_EQ(ends, (std::array<int32_t, 4>{1, 2, 49, 50}));
  std::array<int32_t, 19> shortList{};
  // Twenty indices do not fit into 19 places, so the call returns -1 and leaves the list
  // untouched.
  EXPECT_EQ(CLAVSIM_SUBS::INDEXRANGESFILL(1, 100, 20, 3, shortList), -1);
  EXPECT_EQ(shortList, (std::array<int32_t, 19>{}));
  EXPECT_TRUE(CLAVSIM_SUBS::INLIST(29, 10, v));
  // The value 1 stands first in v, but a count of zero means that no entry is looked at.
  EXPECT_FALSE(CLAVSIM_SUBS::INLIST(1, 0, v));
}

// tm counts years from 1900 and months from zero, so month 2 is March. A tm_isdst of -1 lets
// mktime decide on daylight saving time, and the expected text is the same local time again.
TEST(DateTimeText, DateWithHyphensTimeWithColonsAndMilliseconds) {
  std::tm local{};
  local.tm_year = 2024 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 7;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 3;
  local.tm_isdst = -1;
  const auto moment = std::chrono::system_clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(250);
  std::string date, time;
  CLAVSIM_SUBS::DateTimeTextAt(moment, date, time);
  EXPECT_EQ(date, "2024-03-07");
  EXPECT_EQ(time, "09:05:03.250");
}

}  // namespace
}  // namespace brunvel::testing
