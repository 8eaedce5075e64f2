// Rewriting a control file's paths: only the identification line's path and
// the values of the path keys change, and nothing else of the text.
#include "files/control/control_file_paths.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

// Every file path becomes "/new" followed by it, a folder "/dir" followed by it.
std::optional<std::string> Moved(const std::string& path, bool folder) {
  if (path == "/keep.abr") return std::nullopt;
  return (folder ? "/dir" : "/new") + path;
}

TEST(ControlFilePathsTest, OnlyThePathsOfThePathKeysChange) {
  const struct {
    const char* title;
    const char* text;
    const char* expected;
  } cases[] = {
      {"identification line, CR LF kept", "Brunvel 5 794 E \"/old/fit.abc\"  Last modified 01/02/25 10:00:00\r\n//\r\n",
       "Brunvel 5 794 E \"/self.abc\"  Last modified 01/02/25 10:00:00\r\n//\r\n"},
      {"path keys, blanks or TABs before the value",
       "x\ncellDataFile\t\"/a.abr\"\tcomment\nextCoeffPath(2,3)  \"/e.txt\"\nsyntheticBoundaryInit\t\"/s.abr\"\n"
       "experimentPath\t\"/exp\"",
       "x\ncellDataFile\t\"/new/a.abr\"\tcomment\nextCoeffPath(2,3)  "
       "\"/new/e.txt\"\nsyntheticBoundaryInit\t\"/new/s.abr\"\n"
       "experimentPath\t\"/dir/exp\""},
      {"other keys, comments, unquoted or unterminated values and kept paths stay",
       "x\ndescription\t\"/a.abr\"\n// cellDataFile\t\"/a.abr\"\ncellDataFile\t/a.abr\ncellDataFile\t\"/a.abr\n"
       "cellDataFile\t\"/keep.abr\"\ncellDataFileX\t\"/a.abr\"\n",
       "x\ndescription\t\"/a.abr\"\n// cellDataFile\t\"/a.abr\"\ncellDataFile\t/a.abr\ncellDataFile\t\"/a.abr\n"
       "cellDataFile\t\"/keep.abr\"\ncellDataFileX\t\"/a.abr\"\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ControlFilePathsReplace(c.text, "/self.abc", Moved), c.expected) << c.title;
}

// A path the format cannot carry leaves the old one, which still reads back.
TEST(ControlFilePathsTest, APathTheFormatCannotCarryIsNotWritten) {
  const std::string text = "Brunvel 5 794 E \"/old.abc\"\ncellDataFile\t\"/a.abr\"\n";
  for (const char* bad : {"/x\".abr", "/x\t.abr", "/x\n.abr", "/x\r.abr"}) {
    EXPECT_EQ(ControlFilePathsReplace(text, bad, [bad](const std::string&, bool) { return std::string(bad); }), text)
        << bad;
  }
}

}  // namespace
}  // namespace brunvel
