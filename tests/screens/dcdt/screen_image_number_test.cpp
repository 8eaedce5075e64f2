// The next screen image number: after the largest, per mode and extension,
// names without digits and numbers that overflow.
#include "screens/dcdt/screen_image_number.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

TEST(ScreenImageNumber, FollowsTheLargestOfItsModeAndFormat) {
  const std::vector<std::string> names = {"R1_dcdt_1.PNG", "R1_dcdt_7.PNG", "R1_WDA_3.PNG", "R1_dcdt_9.jpg",
                                          "R1.abr",        "R2_dcdt_12.PNG"};
  EXPECT_EQ(NextScreenImageNumber(names, "R1_dcdt_", ".PNG"), 8);
  EXPECT_EQ(NextScreenImageNumber(names, "R1_WDA_", ".PNG"), 4);
  EXPECT_EQ(NextScreenImageNumber(names, "R1_dcdt_", ".jpg"), 10);
  EXPECT_EQ(NextScreenImageNumber(names, "R1_dcdt_", ".bmp"), 1);
  EXPECT_EQ(NextScreenImageNumber({}, "R1_dcdt_", ".PNG"), 1);
}

TEST(ScreenImageNumber, NamesWithoutDigitsCountAsZeroAndOverflowsAreIgnored) {
  EXPECT_EQ(NextScreenImageNumber({"R1_dcdt_.PNG", "R1_dcdt_x.PNG"}, "R1_dcdt_", ".PNG"), 1);
  EXPECT_EQ(NextScreenImageNumber({"R1_dcdt_99999999999999999999.PNG", "R1_dcdt_2.PNG"}, "R1_dcdt_", ".PNG"), 3);
  EXPECT_EQ(NextScreenImageNumber({"R1_dcdt_2147483647.PNG"}, "R1_dcdt_", ".PNG"), 1);
}

}  // namespace
}  // namespace brunvel
