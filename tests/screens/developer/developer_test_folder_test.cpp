// The developer test folder: the user's debugging folder by default, the
// profile's setting when given, made when missing.
#include "screens/developer/developer_test_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/app_profile.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

TEST(DeveloperTestFolder, DefaultsToTheDebuggingFolderAndFollowsTheSetting) {
  testing::TempDir dir;
  AppProfile profile((dir / "profile.ini").string());
  std::error_code error;
  // The test has not made the data folder, so this call has to create it as well as the debugging
  // folder inside it.
  const std::string fallback = DeveloperTestFolder(profile, (dir / "data").string(), error);
  EXPECT_FALSE(error);
  EXPECT_EQ(fallback, (dir / "data").string() + "/.Brunvel debugging");
  EXPECT_TRUE(std::filesystem::is_directory(fallback));

  // The setting wins although the same data folder is passed again. Two missing levels, tests and
  // deep, show that parents are created too.
  ASSERT_TRUE(profile.ProfileStringWrite("Developer", "TestFolder", (dir / "tests" / "deep").string()));
  EXPECT_EQ(DeveloperTestFolder(profile, (dir / "data").string(), error), (dir / "tests" / "deep").string());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "tests" / "deep"));

  { std::ofstream((dir / "file").string()) << "x"; }
  // A regular file stands where a parent folder is needed, so creation must fail, and the failure
  // has to arrive in error, not as an exception.
  ASSERT_TRUE(profile.ProfileStringWrite("Developer", "TestFolder", (dir / "file" / "below").string()));
  DeveloperTestFolder(profile, (dir / "data").string(), error);
  EXPECT_TRUE(error);
}

}  // namespace
}  // namespace brunvel
