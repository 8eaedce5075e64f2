// Three-point smoothing of a strided profile section.
#include "core/kinetics/profile_smoothing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace KINETICSTEPMODULE;

// Takes y by value, so the smoothing works in place on a copy. The x values are all zero, so the
// expected averages rest on y alone.
std::vector<double> Smoothed(std::vector<double> y) {
  const std::vector<double> x(y.size(), 0.0);
  KINVECTORSTORE({x.data(), static_cast<int64_t>(x.size()), 1}, {y.data(), static_cast<int64_t>(y.size()), 1});
  return y;
}

TEST(ProfileSmoothing, AveragesFromTheValuesOnEntry) {
  EXPECT_EQ(Smoothed({}), std::vector<double>{});
  EXPECT_EQ(Smoothed({4.0}), std::vector<double>{4.0});
  EXPECT_EQ(Smoothed({1.0, 3.0}), (std::vector<double>{1.0, 2.0}));
  // The first value is kept, the middle becomes (3 + 6 + 12) / 3 = 7, and the last (6 + 12) / 2 =
  // 9. Using the already smoothed 7 would give 9.5 instead.
  EXPECT_EQ(Smoothed({3.0, 6.0, 12.0}), (std::vector<double>{3.0, 7.0, 9.0}));
  EXPECT_EQ(Smoothed({5.0, 5.0, 5.0, 5.0}), (std::vector<double>{5.0, 5.0, 5.0, 5.0}));
  // A ramp keeps every value but the last, which moves half a step back.
  EXPECT_EQ(Smoothed({0.0, 3.0, 6.0, 9.0, 12.0}), (std::vector<double>{0.0, 3.0, 6.0, 9.0, 10.5}));
}

TEST(ProfileSmoothing, StridedSectionIsSmoothedInPlaceAndGapsUntouched) {
  std::vector<double> y = {3.0, -1.0, 6.0, -1.0, 12.0, -1.0};
  const std::vector<double> x(6, 0.0);
  // Three elements at stride 2 are indices 0, 2 and 4; the -1 entries between them would show a
  // stray write.
  KINVECTORSTORE({x.data(), 3, 2}, {y.data(), 3, 2});
  EXPECT_EQ(y, (std::vector<double>{3.0, -1.0, 7.0, -1.0, 9.0, -1.0}));
}

}  // namespace
