// The small services of the control data: the default standard deviation of each data type.
#include "files/control/control_file_services.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

TEST(ControlFileServicesTest, StdDevDefaultForDataTypeByLetter) {
  PreferenceValues p;
  p.stdDevAbsorbanceScans = 0.002;
  p.stdDevInterferenceScans = 0.005;
  p.stdDevIntensityScans = 50.0;
  p.stdDevFluorescenceScans = 200.0;
  p.stdDevOtherScans = 1.0;
  const struct {
    int32_t letter;
    double expected;
  } cases[] = {{'R', 0.002}, {'E', 0.005}, {'P', 0.005}, {'I', 50.0}, {'F', 200.0},
               {'r', 1.0},   {'W', 1.0},   {0, 1.0},     {0x100 + 'R', 0.002}};  // only the low byte counts
  for (const auto& k : cases) EXPECT_EQ(StdDevDefaultForDataType(k.letter, p), k.expected) << k.letter;
}

}  // namespace
}  // namespace brunvel
