// A list in a box: what a person reads, the rest counted and kept in the session log.
#include "util/box_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brunvel {
namespace {

size_t LinesOf(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1; }

TEST(BoxListText, AShortListIsShownWhole) {
  EXPECT_EQ(BoxListText({"one", "two\nthree"}), "one\ntwo\nthree");
  EXPECT_EQ(BoxListText({}), "");
}

// 100,000 refusals of about a hundred characters each: the box holds the
// first lines and the count of the others, never the 9.8 million characters.
TEST(BoxListText, ALongListIsCutToTheFirstLinesAndACount) {
  std::vector<std::string> lines;
  for (int n = 1; n <= 100000; ++n)
    lines.push_back("Line " + std::to_string(n + 1) + ", key \"eqnX\": \"" + std::string(70, 'x') +
                    "\" is not a number; the line is not loaded");
  const std::string text = BoxListText(lines);
  EXPECT_EQ(LinesOf(text), kBoxListLines + 1);
  EXPECT_EQ(text.rfind("Line 2, key", 0), 0u);
  const std::string last = text.substr(text.rfind('\n') + 1);
  EXPECT_EQ(last, "… and " + std::to_string(100000 - kBoxListLines) +
                      " more (all are listed in this session's log in the user data folder)");
  EXPECT_LT(text.size(), 10000u);
  BoxListPendingWrite();  // no log is open: nothing is left for a later session of this process
}

// A line of any length is cut, between whole UTF-8 characters.
TEST(BoxListText, ALongLineIsCut) {
  std::string utf8 = "a";
  for (int k = 0; k < 1000; ++k) utf8 += "é";
  const std::string cut = BoxListText({utf8});
  EXPECT_LE(cut.size(), kBoxListLineChars + 3);
  EXPECT_EQ(cut.substr(cut.size() - 3), "…");
  EXPECT_EQ(cut.substr(1, 2), "é");
  EXPECT_EQ((cut.size() - 1 - 3) % 2, 0u) << "no character cut in half";
}

// A quoted text: whole up to one line, broken into lines of 80 bytes up to
// five, past that its first four lines, its length and its last line; a
// line break never falls inside a UTF-8 character.
TEST(BoxQuotedText, LongTextsShowTheirHeadTheirLengthAndTheirTail) {
  const std::string five(400, 'x');
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {std::string(80, 'a'), std::string(80, 'a')},
      {five, std::string(80, 'x') + "\n" + std::string(80, 'x') + "\n" + std::string(80, 'x') + "\n" +
                 std::string(80, 'x') + "\n" + std::string(80, 'x')},
      {std::string(320, 'y') + std::string(100, 'z') + "end",
       std::string(80, 'y') + "\n" + std::string(80, 'y') + "\n" + std::string(80, 'y') + "\n" +
           std::string(80, 'y') + "\n[... 423 characters in all ...]\n" + std::string(20, 'z') + "end"},
  };
  for (const auto& c : cases) EXPECT_EQ(BoxQuotedText(c.text), c.quoted);

  std::string utf8 = "a";
  for (int k = 0; k < 100; ++k) utf8 += "é";  // 201 bytes
  const std::string quoted = BoxQuotedText(utf8);
  std::string joined = quoted;
  std::erase(joined, '\n');
  EXPECT_EQ(joined, utf8);
  size_t start = 0;
  for (size_t end = quoted.find('\n'); start < quoted.size(); end = quoted.find('\n', start)) {
    const std::string line = quoted.substr(start, end == std::string::npos ? std::string::npos : end - start);
    EXPECT_LE(line.size(), 80u);
    EXPECT_NE(static_cast<unsigned char>(line.front()) & 0xC0, 0x80u) << "a line starts inside a character";
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

}  // namespace
}  // namespace brunvel
