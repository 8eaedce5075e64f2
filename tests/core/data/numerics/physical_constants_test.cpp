// The shared constants against their definitions, and the angular velocity
// against the 2 pi rpm / 60 that stored times were computed with.
#include "core/data/numerics/physical_constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace brunvel {
namespace {

TEST(PhysicalConstants, SvedbergConversionsMatchTheirDefinitions) {
  EXPECT_DOUBLE_EQ(kLnSvedbergsPerSecond, std::log(1e13));
  EXPECT_DOUBLE_EQ(kSvedbergsPerSecond * kSecondsPerSvedberg, 1.0);
  EXPECT_EQ(kPi, 3.141592653589793);
}

TEST(PhysicalConstants, AngularVelocityIsTwoPiRpmOverSixtyBitForBit) {
  const double pi = 3.141592653589793;
  EXPECT_DOUBLE_EQ(AngularVelocityFromRpm(60000), 2000 * pi);
  EXPECT_EQ(AngularVelocityFromRpm(0), 0.0);
  // Every whole speed a rotor reports, and the negative ones a bad file may hold.
  int64_t differing = 0;
  for (int32_t rpm = -200000; rpm <= 200000; ++rpm) differing += AngularVelocityFromRpm(rpm) != 2 * pi * rpm / 60;
  EXPECT_EQ(differing, 0);
  // Fractional speeds too (the simulated runs hold the speed as a double).
  for (const double rpm : {0.5, 1234.56789, 39999.999, 1e-3, 123456.789})
    EXPECT_EQ(AngularVelocityFromRpm(rpm), 2 * pi * rpm / 60) << rpm;
}

}  // namespace
}  // namespace brunvel
