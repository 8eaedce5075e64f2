// The preferences keep their profile values under "Preferences" with '\' as a
// level separator: a name a\b\c lives in section Preferences\a\b under key c,
// however the caller splits it.
#include <gtest/gtest.h>

#include "platform/app_profile.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ProfileSectionRule, ANameWithBackslashesIsSplitAtItsLastOne) {
  brunvel::testing::TempDir dir;
  brunvel::AppProfile profile((dir / "Brunvel.ini").string());
  ASSERT_TRUE(profile.ProfileIntWrite("Preferences\\a\\b", "c", 17));
  EXPECT_EQ(profile.ProfileIntGet("Preferences", "a\\b\\c", 0), 17);
  ASSERT_TRUE(profile.ProfileStringWrite("Preferences", "User_2\\Name", "Ada"));
  EXPECT_EQ(profile.ProfileStringGet("Preferences\\User_2", "Name", ""), "Ada");
  EXPECT_EQ(profile.ProfileIntGet("Preferences\\a", "c", -1), -1);
}

}  // namespace
