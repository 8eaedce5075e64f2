// The parameter ordering key and the nearest-element search, the latter
// against a brute-force search over arrays with ties.
#include "core/fit/core_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

TEST(CellKey, FittedFirstThenTypeThenIdentifier) {
  PARAMETERDATATYPE record{};
  record.PTYPE = 7;
  record.ID = 2003;
  record.FIT = 0;
  EXPECT_EQ(CELLKEY(record), 1072003);
  record.FIT = 1;
  EXPECT_EQ(CELLKEY(record), 72003);
}

struct NearestCase {
  std::vector<double> a;
  double x;
  int32_t expected;
};

TEST(NearestIndex, ListedCases) {
  const std::vector<NearestCase> cases = {
      {{1, 2, 3, 4}, 2.4, 2}, {{1, 2, 3, 4}, 2.5, 2}, {{1, 2, 3, 4}, 2.6, 3}, {{1, 2, 3, 4}, -5, 1},
      {{1, 2, 3, 4}, 9, 4},   {{1, 2, 2, 3}, 2, 3},   {{1, 2, 2, 3}, 1.9, 3}, {{7}, 0, 1},
      {{}, 0, 0},             {{2, 2, 2}, 5, 3},
  };
  for (const NearestCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x = " << c.x << ", n = " << c.a.size());
    const auto n = static_cast<int32_t>(c.a.size());
    EXPECT_EQ(NEAREST_INDEX_R8(c.a.data(), c.x, n, 0), c.expected);
    const std::vector<float> single(c.a.begin(), c.a.end());
    EXPECT_EQ(NEAREST_INDEX_R4(single.data(), static_cast<float>(c.x), n, 0), c.expected);
  }
  const double a[] = {1, 2};
  EXPECT_EQ(NEAREST_INDEX_R8(a, 0.0, -3, 0), -3);
}

// The nearest element by looking at every one: the smallest distance, the
// lowest index that has it, then the last of that index's equal values.
template <class Real>
int32_t BruteNearest(const std::vector<Real>& a, Real x) {
  size_t best = 0;
  for (size_t i = 1; i < a.size(); ++i)
    if (std::abs(a[i] - x) < std::abs(a[best] - x)) best = i;
  while (best + 1 < a.size() && a[best + 1] == a[best]) ++best;
  return static_cast<int32_t>(best) + 1;
}

template <class Real>
void CompareWithBruteForce(int32_t (*nearest)(const Real*, const Real&, const int32_t&, const int32_t&)) {
  std::mt19937 random(20261214);
  std::uniform_int_distribution<int> size(1, 30), value(-20, 20);
  for (int trial = 0; trial < 2000; ++trial) {
    // Values on a grid of quarters, so that ties and exact midpoints are common.
    std::vector<Real> a(static_cast<size_t>(size(random)));
    for (Real& v : a) v = static_cast<Real>(value(random)) / 4;
    std::sort(a.begin(), a.end());
    const Real x = static_cast<Real>(value(random)) / 8;
    const auto n = static_cast<int32_t>(a.size());
    ASSERT_EQ(nearest(a.data(), x, n, 0), BruteNearest(a, x)) << "trial " << trial << ", x = " << x;
  }
}

TEST(NearestIndex, AgreesWithABruteForceSearchInBothPrecisions) {
  CompareWithBruteForce<double>(NEAREST_INDEX_R8);
  CompareWithBruteForce<float>(NEAREST_INDEX_R4);
}

TEST(NearestIndex, ANotANumberEndsNoComparison) {
  // A NaN distance never ends the scan: past a NaN element the search starts
  // again from the next one (3 is then nearer than 4); a NaN x takes the last.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double a[] = {1, nan, 3, 4};
  EXPECT_EQ(NEAREST_INDEX_R8(a, 1.0, 4, 0), 3);
  const double b[] = {1, 2, 3};
  EXPECT_EQ(NEAREST_INDEX_R8(b, nan, 3, 0), 3);
}

}  // namespace
