// The version index's form and storing, on small local fixtures.
#include "platform/update_index.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

// One unfit line spoils the whole index, and a body with no entry at all is refused too. CRLF
// endings, blank lines, runs of spaces and a missing final newline are allowed. A version needs
// two digits after its point, so 7.94 passes and 7.9 does not.
TEST(UpdateIndexTest, AcceptsOnlyLinesOfVersionAndDate) {
  const struct {
    std::string body;
    bool valid;
  } cases[] = {
      {"7.94 2024-10-22\n", true},
      {"7.94RC1   22 October 2024\r\n7.93 2024-06-01\r\n\r\n", true},
      {"7.94 2024-10-22", true},
      {"", false},
      {"\n\n", false},
      {"<html><body>Not found</body></html>\n", false},
      {"7.94\n", false},
      {"7.94 \n", false},
      {"7.9 2024-10-22\n", false},
      {"7.94 2024-10-22\nrm -rf /\n", false},
      {"7.94 2024\x01-10-22\n", false},
      {"7.94RC1234567 2024-10-22\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(UpdateIndexValid(c.body), c.valid) << c.body;
  // Each line added is valid and 16 bytes long, so the body ends at most 16 bytes over the limit
  // and only its size can get it refused.
  std::string large;
  while (large.size() <= kUpdateIndexMaxBytes) large += "7.94 2024-10-22\n";
  EXPECT_FALSE(UpdateIndexValid(large));
}

TEST(UpdateIndexTest, StoresAGoodIndexAndOtherwiseAnEmptyFile) {
  testing::TempDir folder;
  const std::string path = (folder / kUpdateIndexFileName).string();
  // Reads the file afresh at each call. A missing file also gives an empty string, which is why
  // existence is checked separately below.
  auto text = [&] {
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
  };
  EXPECT_EQ(UpdateIndexStore(path, true, "7.94 2024-10-22\n"), kUpdateIndexWritten);
  EXPECT_EQ(text(), "7.94 2024-10-22\n");
  // The good index stored just before must not survive a refused body: the file is emptied, not
  // left as it was.
  EXPECT_EQ(UpdateIndexStore(path, true, "<html>"), kUpdateNothingReceived);
  EXPECT_EQ(text(), "");
  EXPECT_EQ(UpdateIndexStore(path, false, "7.94 2024-10-22\n"), kUpdateNothingReceived);
  EXPECT_TRUE(std::filesystem::exists(path));
  // A folder that is a file cannot hold the index.
  std::ofstream(folder / "plain") << "x";
  // The path runs through a plain file, so opening it fails whatever the user's permissions.
  EXPECT_EQ(UpdateIndexStore((folder / "plain" / kUpdateIndexFileName).string(), true, "7.94 2024-10-22\n"),
            kUpdateIndexOpenFailed);
}

}  // namespace
}  // namespace brunvel
