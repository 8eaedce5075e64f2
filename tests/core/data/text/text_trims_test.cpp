// The shared trims: which characters each one cuts, and from which end, and
// the record texts that end at a NUL.
#include "core/data/text/blank_trim.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/data/text/record_text.h"

namespace brunvel {
namespace {

using namespace std::string_literals;

TEST(BlankTrim, EachTrimCutsItsOwnCharactersFromItsOwnEnds) {
  const struct {
    std::string text;
    std::string_view trailingBlanks, blanks, trailingWhitespace, whitespace;
  } cases[] = {
      {"", "", "", "", ""},
      {"   ", "", "", "", ""},
      {"  a b  ", "  a b", "a b", "  a b", "a b"},
      // A tab or a line end inside a record text is text to the blank trims.
      {"\tname \r\n", "\tname \r\n", "\tname \r\n", "\tname", "name"},
      {" \t\r\n", " \t\r\n", "\t\r\n", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrailingBlanksTrimmed(c.text), c.trailingBlanks) << '"' << c.text << '"';
    EXPECT_EQ(BlanksTrimmed(c.text), c.blanks) << '"' << c.text << '"';
    EXPECT_EQ(TrailingWhitespaceTrimmed(c.text), c.trailingWhitespace) << '"' << c.text << '"';
    EXPECT_EQ(WhitespaceTrimmed(c.text), c.whitespace) << '"' << c.text << '"';
  }
}

TEST(BlankTrim, RecordTextEndsAtTheFirstNulOrItsBlankPadding) {
  EXPECT_EQ(RecordText("path/run.rc1      "), "path/run.rc1");
  EXPECT_EQ(RecordText("path/run.rc1 \0junk after the end  "s), "path/run.rc1");
  EXPECT_EQ(RecordText("\0name"s), "");
  EXPECT_EQ(RecordText("  lead kept"), "  lead kept");
}

}  // namespace
}  // namespace brunvel
