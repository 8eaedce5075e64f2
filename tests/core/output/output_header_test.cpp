// The two header lines of the run's output files.
#include "core/output/output_header.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>

#include "core/data/services/log_services.h"
#include "tests/support/temp_dir.h"

namespace {

// Installs a fixed title for each test and afterwards clears the hook and the line count, both of
// which are global and would carry over into other tests.
class OutputHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    brunvel::logServices().programTitleForCore = [](char* buffer, int size) {
      const std::string title = "Brunvel 1.0 test";
      // The buffer is blank-padded to its full size without a terminating null, and a longer title
      // would be cut.
      std::fill(buffer, buffer + size, ' ');
      std::copy_n(title.begin(), std::min<size_t>(title.size(), static_cast<size_t>(size)), buffer);
    };
  }
  void TearDown() override {
    brunvel::logServices().programTitleForCore = nullptr;
    OUTPUTHEADERDATA::NOUTPUTHEADERLINES = 0;
  }
};

TEST_F(OutputHeaderTest, TitleDateAndComputerThenTheDescribedFile) {
  const brunvel::testing::TempDir dir;
  const auto file = dir / "run.abr";
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // header looks up its date.
  std::ofstream(file) << "x";
  OUTPUTHEADER(file.string(), "Control");
  ASSERT_EQ(OUTPUTHEADERDATA::NOUTPUTHEADERLINES, 2);
  const std::string line1 = OUTPUTHEADERDATA::OUTPUTHEADERLINES(1).str();
  const std::string line2 = OUTPUTHEADERDATA::OUTPUTHEADERLINES(2).str();
  ASSERT_EQ(line1.size(), 296u);
  // The title has 16 characters, and 53 blanks fill it to column 69. The time stamp takes the next
  // 22, and everything from offset 123 on must be blank.
  EXPECT_EQ(line1.substr(0, 69), "Brunvel 1.0 test" + std::string(53, ' '));
  EXPECT_TRUE(std::regex_match(line1.substr(69, 22), std::regex(R"(\d{4}-\d\d-\d\d  \d\d:\d\d:\d\d  )")))
      << line1.substr(69, 22);
  EXPECT_EQ(line1.substr(123).find_first_not_of(' '), std::string::npos);
  EXPECT_TRUE(std::regex_match(
      OUTPUTHEADERDATA::OUTPUTHEADERLINES(2).trimmed(),
      std::regex("Control file: " + dir.path().string() + R"(/run\.abr +\d{4}-[ \d]\d-[ \d]\d +[ \d]\d:\d\d:\d\d)")))
      << line2;
}

TEST_F(OutputHeaderTest, BlankPathNamesNoControlFile) {
  OUTPUTHEADER("", "Control");
  EXPECT_EQ(OUTPUTHEADERDATA::OUTPUTHEADERLINES(2).trimmed(), "Control file: [no control file]");
  EXPECT_EQ(OUTPUTHEADERDATA::NOUTPUTHEADERLINES, 2);
}

}  // namespace
