// Profile values persist in the INI file across instances.
#include "platform/app_profile.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <fstream>
#include <sstream>

#include "tests/support/file_replacement_counter.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

TEST(AppProfile, ValuesSurviveReopening) {
  testing::TempDir dir;
  const std::string ini = (dir / "Brunvel.ini").string();
  {
    AppProfile profile(ini);
    EXPECT_TRUE(profile.ProfileIntWrite("Settings", "MainLeft", -12));
    EXPECT_TRUE(profile.ProfileStringWrite("Users", "User_3\\Path", "/data/lab runs"));
  }
  AppProfile reopened(ini);
  EXPECT_EQ(reopened.ProfileIntGet("Settings", "MainLeft", 0), -12);
  EXPECT_EQ(reopened.ProfileStringGet("Users", "User_3\\Path", ""), "/data/lab runs");
  EXPECT_EQ(reopened.ProfileIntGet("Settings", "Missing", 77), 77);
  EXPECT_EQ(reopened.ProfileStringGet("Users", "User_9\\Path", "none"), "none");

  std::ifstream in(ini);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("[Users]"), std::string::npos);
  EXPECT_NE(text.str().find("User_3\\Path=/data/lab runs"), std::string::npos) << text.str();
}

TEST(AppProfile, ValuesWrittenTogetherReachTheFileInOneWrite) {
  testing::TempDir dir;
  AppProfile profile((dir / "Brunvel.ini").string());
  ASSERT_TRUE(profile.ProfileIntWrite("Settings", "First", 1));
  testing::FileReplacementCounter counter(dir / "Brunvel.ini");
  ASSERT_TRUE(counter.watching());
  EXPECT_TRUE(profile.ProfileWriteTogether([&] {
    for (int k = 0; k < 17; ++k) profile.ProfileIntWrite("Users", "User_" + std::to_string(k), k);
    profile.ProfileStringWrite("Users", "Last", "done");
  }));
  EXPECT_EQ(counter.Replacements(), 1);
  AppProfile reopened((dir / "Brunvel.ini").string());
  EXPECT_EQ(reopened.ProfileIntGet("Users", "User_16", 0), 16);
  EXPECT_EQ(reopened.ProfileStringGet("Users", "Last", ""), "done");
}

// A killed writer's temporaries go when the profile is next opened, and
// nothing else beside it does: not a temporary a writer may still be filling,
// not other files whose names merely begin like the profile's.
TEST(AppProfile, OpeningRemovesOnlyOldTemporariesOfItsOwnFile) {
  testing::TempDir dir;
  auto plant = [&](const std::string& name, bool old) {
    std::ofstream(dir / name) << "[Preferences]\n";
    if (!old) return;
    const timeval hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    utimes((dir / name).c_str(), hourAgo);
  };
  struct Leftover {
    const char* name;
    bool old;
    bool removed;
  };
  const Leftover leftovers[] = {
      {"Brunvel.ini.aB3xYz", true, true},   {"Brunvel.ini.Q9w2Ez", true, true},
      {"Brunvel.ini.fresh1", false, false}, {"Brunvel.ini.bak", true, false},
      {"Brunvel.ini.backup7", true, false}, {"Brunvel.ini.ab-3xy", true, false},
      {"Other.ini.aB3xYz", true, false},    {"Brunvel.ini", true, false},
  };
  for (const Leftover& leftover : leftovers) plant(leftover.name, leftover.old);
  AppProfile profile((dir / "Brunvel.ini").string());
  for (const Leftover& leftover : leftovers)
    EXPECT_EQ(!std::filesystem::exists(dir / leftover.name), leftover.removed) << leftover.name;
}

}  // namespace
}  // namespace brunvel
