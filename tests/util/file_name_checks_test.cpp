/*
 * Tables of names and paths with the verdict expected for each. A name may have up to 260
 * characters, whereas a path is measured as a whole and must also end in a file name, so a
 * trailing separator or a bare drive is refused.
 */
#include "util/file_name_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileNameChecks, Names) {
  const struct {
    std::string name;
    bool valid;
  } cases[] = {
      {"", false},
      {std::string(261, 'a'), false},
      {std::string(260, 'a'), true},
      {"what?.abc", false},
      {"a\tb", false},
      {"run1.abc", true},
      {"a/b", false},
      {"a\\b", false},
      {"caf\xe9", true},
      {".", false},
      {"..", false},
      {"...", true},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNameValid(c.name.c_str()), c.valid) << c.name;
}

// The last three cases surround the length limit: 3 + 257 and 3 + 250 + 7 both make 260 characters
// and fail, while 3 + 250 + 6 makes 259 and passes.
TEST(FileNameChecks, Paths) {
  const struct {
    std::string path;
    bool valid;
  } cases[] = {
      {"C:\\data\\run1.abc", true},
      {"1:\\data\\run1.abc", false},
      {"C:\\da|ta\\run1.abc", false},
      {"C:\\data\\", false},
      {"/home/user/data/run1.abc", true},
      {"data//run1", true},
      {"/home/user/../run1.abc", false},
      {"./run1.abc", false},
      {"/home/user/..", false},
      {"", false},
      {"C:", false},
      {"ab:c\\d", false},
      {"a:b\\c", true},
      {"/x/" + std::string(257, 'a'), false},
      {"/x/" + std::string(250, 'a') + ".abcdef", false},
      {"/x/" + std::string(250, 'a') + ".abcde", true},
  };
  for (const auto& c : cases) EXPECT_EQ(FilePathValid(c.path.c_str()), c.valid) << c.path;
}

}  // namespace
