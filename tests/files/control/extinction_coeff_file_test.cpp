// Reading extinction-coefficient files: data lines, comments, duplicate
// wavelengths, empty and missing files, the table's capacity.
#include "files/control/extinction_coeff_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/data/values/core_capacities.h"
#include "core/data/services/log_services.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

class ExtCoeffFileTest : public ::testing::Test {
 protected:
  // Each call replaces the same file; binary mode keeps the line ends just as the test spells
  // them.
  std::string Write(const std::string& contents) {
    const auto path = (dir / "coeffs.txt").string();
    std::ofstream(path, std::ios::binary) << contents;
    return path;
  }
  void SetUp() override {
    saved = logServices().trace;
    // The replacement captures this fixture, so TearDown must put the saved function back before
    // the fixture is gone.
    logServices().trace = [this](std::string_view line) { traces.emplace_back(line); };
  }
  void TearDown() override { logServices().trace = saved; }

  testing::TempDir dir;
  std::vector<std::string> traces;
  std::function<void(std::string_view)> saved;
  ExtCoeffTable table{};
  // -7 is a marker that no successful read gives, so a test can tell an untouched output from a
  // written one.
  int32_t count = -7;
  int32_t minimum = -7;
};

TEST_F(ExtCoeffFileTest, DataLinesInFileOrderAfterHeadersAndComments) {
  const auto path = Write("Wavelength  Coefficient\r\n260 1.6e4 // peak\r\n\r\n// note\r\n250 1.5e4\r\n");
  ASSERT_EQ(ExtCoeffFileRead(path, count, table, minimum), 0);
  EXPECT_EQ(count, 2);
  // The smallest key, not the first: 250 nm stands second in the file.
  EXPECT_EQ(minimum, 2500);
  EXPECT_EQ(table[0].wavelengthKey, 2600);
  EXPECT_DOUBLE_EQ(table[0].coefficient, 1.6e4);
  EXPECT_EQ(table[1].wavelengthKey, 2500);
  EXPECT_DOUBLE_EQ(table[1].coefficient, 1.5e4);
  // The entry behind the last one read is marked as having no value.
  EXPECT_EQ(table[2].coefficient, NO_VALUE);
  EXPECT_EQ(traces.back(), "\nExtCoeffFileRead: nValidLines=2");
}

TEST_F(ExtCoeffFileTest, RefusedFilesLeaveCountAndMinimum) {
  struct Case {
    std::string contents;
    int32_t status;
  };
  // Wavelengths are rounded to tenths before they are compared: 2500.4 and 2499.6 both become key
  // 2500, and the duplicate gives -1. A file without a single data line gives -2.
  const Case cases[] = {
      {"250.04 1\n249.96 2\n", -1},            // both the same tenth of a nanometre
      {"// only a comment\nheader\n\n", -2},
      {"nan 3\n-5 2\n0 1\n100000 4\n", -2},     // wavelengths outside (0, 100000) nm are not data
  };
  for (const Case& c : cases) {
    // Set again for each file so that a write by an earlier one cannot hide.
    count = minimum = -7;
    EXPECT_EQ(ExtCoeffFileRead(Write(c.contents), count, table, minimum), c.status) << c.contents;
    EXPECT_EQ(count, -7);
    EXPECT_EQ(minimum, -7);
  }
  EXPECT_EQ(table[1].coefficient, NO_VALUE);
}

TEST_F(ExtCoeffFileTest, MissingFileGivesTheOpenError) {
  const auto path = (dir / "absent.txt").string();
  const int32_t status = ExtCoeffFileRead(path, count, table, minimum);
  EXPECT_NE(status, 0);
  ASSERT_FALSE(traces.empty());
  // The trace carries the same error number that is returned.
  EXPECT_EQ(traces.front(), "\nExtCoeffFileRead: path=" + path + " err=" + std::to_string(status));
  EXPECT_EQ(count, -7);
}

TEST_F(ExtCoeffFileTest, KeepsTheFirst2500Entries) {
  std::string contents;
  // The keys run from 2000 upwards in ones. Computing each from i avoids a growing rounding error.
  for (int i = 0; i < 2600; ++i) contents += std::to_string(200 + i * 0.1) + " " + std::to_string(i) + "\n";
  // Lines beyond the capacity are dropped without an error; the last key kept is 4499, or 449.9
  // nm.
  ASSERT_EQ(ExtCoeffFileRead(Write(contents), count, table, minimum), 0);
  EXPECT_EQ(count, kExtCoeffEntries);
  EXPECT_EQ(minimum, 2000);
  EXPECT_EQ(table[2499].wavelengthKey, 2000 + 2499);
}

}  // namespace
}  // namespace brunvel
