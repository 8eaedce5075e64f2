// Tests of the folder tree offered for a new control file.
#include "screens/control/new_control_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

namespace fs = std::filesystem;

TEST(NewControlFoldersTest, RunDateNamesAreRecognised) {
  // A run date is six digits with the month first, then the day, then the year. The edges 01 and
  // 12 for the month and 01 and 31 for the day are accepted.
  for (const char* name : {"052326", "123199", "010100"}) EXPECT_TRUE(IsRunDateFolderName(name)) << name;
  // Refused in turn: month 13, month 00, day 32, five digits, seven digits, a plain name and a
  // letter among the digits.
  for (const char* name : {"132326", "003126", "053226", "05232", "0523261", "Run1", "05a326"})
    EXPECT_FALSE(IsRunDateFolderName(name)) << name;
}

TEST(NewControlFoldersTest, TreeLeavesOutRunFoldersLinksAndUnreadableFolders) {
  testing::TempDir dir;
  fs::create_directories(dir / "Run1" / "Sub");
  fs::create_directories(dir / "Run1" / "052326");
  fs::create_directories(dir / "132326");
  fs::create_directories(dir / "Alpha");
  fs::create_directories(dir / "Locked" / "Inner");
  std::ofstream(dir / "file.abc") << "x";
  // The link points back at the folder being scanned. A scan that followed it would descend into
  // itself again and again.
  fs::create_directory_symlink(dir.path(), dir / "Loop");
  ::chmod((dir / "Locked").c_str(), 0);
  // The scan has to run while the folder is locked. The mode is restored before the first check,
  // because a failing ASSERT leaves the test at once and would otherwise leave the folder locked.
  const FolderNode tree = FolderTreeScan(dir.path().string());
  ::chmod((dir / "Locked").c_str(), 0755);
  // The plain file and the link are left out, and four folders remain in name order, digits before
  // letters. The checks below index by that order.
  ASSERT_EQ(tree.children.size(), 4u);
  EXPECT_EQ(tree.children[0].name, "132326") << "13 is no month";
  EXPECT_EQ(tree.children[1].name, "Alpha");
  EXPECT_EQ(tree.children[2].name, "Locked");
  ASSERT_EQ(tree.children[3].name, "Run1");
  ASSERT_EQ(tree.children[3].children.size(), 1u);
  EXPECT_EQ(tree.children[3].children[0].name, "Sub");
  // The superuser can read a folder whatever its mode, so Inner would be found there and the check
  // would fail for no good reason.
  if (::geteuid() != 0) {
    EXPECT_TRUE(tree.children[2].children.empty()) << "an unreadable folder is skipped";
  }
}

}  // namespace
}  // namespace brunvel
