// The committing thread of the minimum files: the newest text of a file is
// the one left in place, every file is in place once settled, and a file
// that cannot be put in place comes back as a failure of its run.
#include "core/fit/report/minimum_file_committer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

MinimumFileProducer Written(const std::string& text) {
  return [text](WholeFileWriter& file) { return file.write(text); };
}

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(MinimumFileCommitter, TheNewestTextOfEveryFileIsInPlaceOnceSettled) {
  testing::TempDir dir;
  for (int minimum = 1; minimum <= 20; ++minimum) {
    for (int run = 1; run <= 3; ++run) {
      const auto target = dir / ("cell_0" + std::to_string(run) + ".min");
      MinimumFileCommitLater(run, target.string(),
                             Written("Run " + std::to_string(run) + " Minimum " + std::to_string(minimum)));
    }
  }
  EXPECT_TRUE(MinimumFilesSettle().empty());
  for (int run = 1; run <= 3; ++run)
    EXPECT_EQ(Contents(dir / ("cell_0" + std::to_string(run) + ".min")), "Run " + std::to_string(run) + " Minimum 20");
  // Only the three files: every temporary file was renamed or discarded.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 3);
}

TEST(MinimumFileCommitter, AFileThatCannotReplaceItsTargetIsAFailureOfItsRun) {
  testing::TempDir dir;
  const auto target = dir / "cell_02.min";
  std::filesystem::create_directories(target / "in the way");  // a folder cannot be replaced by a file
  MinimumFileCommitLater(2, target.string(), Written("Run 2"));
  const std::vector<MinimumFileFailure> failures = MinimumFilesSettle();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].run, 2);
  EXPECT_EQ(failures[0].name, target.string());
  EXPECT_NE(failures[0].errorNumber, 0);
  EXPECT_TRUE(MinimumFileFailuresTake().empty()) << "each failure is named once";
  EXPECT_TRUE(std::filesystem::is_directory(target));
}

}  // namespace
}  // namespace brunvel
