/*
 * Checks small text helpers that cut fields, split, trim, compare, escape, tokenise and strip
 * comments, in char buffers and in std::string. The tests feed short literals and compare the
 * returned number together with the text left behind, because several helpers use the sign of that
 * number to report a cut text, a missing slot or an open quote. Even on such an error the text
 * written so far is checked too, so callers can count on it.
 */
#include "util/text_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Fields count from 1, and both ends are included. The result is the length of the text taken, not
// the number of fields: 2 to 3 of "a,b,c" gives "b,c" and 3.
struct FieldCase {
  const char* text;
  int first;
  int last;
  const char* expected;
  int result;
};

TEST(TextFields, TakesFieldsWithTheirInnerDelimiters) {
  const FieldCase cases[] = {
      {"a,b,c", 2, 2, "b", 1},   {"a,b,c", 4, 4, "", 0},       {"a,b,c", 0, 0, "", 0},
      {"a,b,c", 2, 3, "b,c", 3}, {"a,,c", 2, 2, "", 0},        {"a, b", 2, 2, " b", 2},
      {"a,b,c", 3, 2, "", 0},    {"a,b,c", 1, 99, "a,b,c", 5}, {"", 1, 1, "", 0},
  };
  // A first field of 0, a first field past the end and a reversed range all give empty text, while
  // a last field that is too large stops at the end of the text: 1 to 99 yields all 5 characters.
  for (const auto& c : cases) {
    char out[64];
    EXPECT_EQ(TextFieldsGet(out, sizeof out, c.text, ',', c.first, c.last), c.result) << c.text << c.first;
    EXPECT_STREQ(out, c.expected) << c.text << c.first;
    EXPECT_EQ(CStringFieldsGet(c.text, ',', c.first, c.last), c.expected);
  }
}

TEST(TextFields, CutFieldGivesNegativeLength) {
  // Three bytes hold two characters and the NUL. The result is the full field length negated, so
  // -6 tells the caller both that the text was cut and how long it is.
  char out[3];
  EXPECT_EQ(TextFieldGet(out, sizeof out, "abcdef", ',', 1), -6);
  EXPECT_STREQ(out, "ab");
  EXPECT_EQ(StringFieldGet("abcdef", ',', 1), "abcdef");
  EXPECT_EQ(StringFieldGet("F \"x\" 3 \"m\"", '"', 4), "m");
}

TEST(StringHelpers, SplitReplaceTrimCompare) {
  // Empty pieces are dropped, so leading, doubled and trailing commas leave no entries.
  EXPECT_EQ(StringSplit(",,a,,b,", ','), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(StringSplit(",,,", ',').empty());

  std::string s = "aaa";
  // Inserted text is not searched again: three replacements turn "aaa" into six letters and stop.
  // An empty search text replaces nothing.
  EXPECT_EQ(StringReplaceAll(s, "a", "aa"), 3);
  EXPECT_EQ(s, "aaaaaa");
  EXPECT_EQ(StringReplaceAll(s, "", "x"), 0);

  std::string t = "--x-y--";
  EXPECT_EQ(StringTrimChars(t, "-"), "x-y");
  t = "---";
  EXPECT_EQ(StringTrimChars(t, "-"), "");
  for (const auto& [in, both, right] : {std::tuple{"  \t\n", "", ""}, std::tuple{" ab \n", "ab", " ab"},
                                         std::tuple{"\ta b\t", "a b", "\ta b"}, std::tuple{"", "", ""}}) {
    std::string a = in, b = in;
    EXPECT_EQ(StringTrim(a), both);
    EXPECT_EQ(StringTrimRight(b), right);
  }

  EXPECT_EQ(StringCompareNoCase("Abc", "aBD"), -1);
  EXPECT_EQ(StringCompareNoCase("abc", "ABC"), 0);
  EXPECT_EQ(StringCompareNoCase("abcd", "ABC"), 1);
  // As a signed char 0xE9 would be negative and sort before 'a'.
  EXPECT_EQ(StringCompareNoCase("a", "\xe9"), -1);  // unsigned bytes

  std::string u = "Ab\xc9z";
  StringToUpper(u);
  EXPECT_EQ(u, "AB\xc9Z");
  EXPECT_EQ(StringRight("abcdef", 2), "ef");
  EXPECT_EQ(StringRight("abc", 10), "abc");

  char text[] = " \t x y \t ";
  // Both trims work in place and return the new length: cutting the right end leaves 6 characters,
  // then the left end 3.
  EXPECT_EQ(TextTrimRight(text), 6);
  EXPECT_EQ(TextTrimLeft(text), 3);
  EXPECT_STREQ(text, "x y");
}

TEST(TextEscapes, EscapeAndUnescapeRoundTrip) {
  char text[16] = "a\tb";
  EXPECT_EQ(TextEscape(text, sizeof text), 4);
  EXPECT_STREQ(text, "a\\tb");
  TextUnescape(text);
  EXPECT_STREQ(text, "a\tb");

  char all[32] = "\r\n\\x";
  EXPECT_EQ(TextEscape(all, sizeof all), 7);
  EXPECT_STREQ(all, "\\r\\n\\\\x");
}

TEST(TextEscapes, TooSmallBufferKeepsWhatWasEscaped) {
  // Four characters and the NUL fill 5 of the 6 bytes. The first escape takes the last free byte,
  // and the second would need a seventh.
  char text[6] = "\t\tab";  // each escape needs one more byte
  EXPECT_EQ(TextEscape(text, 6), -1);
  EXPECT_STREQ(text, "\\t\tab");
}

TEST(TextEscapes, UnescapeOfUnknownLetterAndTrailingBackslash) {
  // An unknown letter after a backslash is dropped and the backslash stays, while a doubled
  // backslash becomes one.
  char unknown[] = "a\\xb\\\\";
  TextUnescape(unknown);
  EXPECT_STREQ(unknown, "a\\b\\");
  char trailing[] = "ab\\";
  TextUnescape(trailing);
  EXPECT_STREQ(trailing, "ab\\");
}

// Reads slot i at offset i * width, so a slot must hold a NUL within its width.
std::vector<std::string> Slots(const char* slots, int count, int width) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.emplace_back(slots + i * width);
  return out;
}

TEST(TextTokenise, QuotesGroupAndErrorsNegateTheCount) {
  char slots[3 * 16] = {};
  EXPECT_EQ(TextTokenise("  one \"two three\"  four", slots, 3, 16, ' '), 3);
  EXPECT_EQ(Slots(slots, 3, 16), (std::vector<std::string>{"one", "two three", "four"}));

  char two[2 * 16] = {};
  // The third token has no slot but is still counted, so the caller gets -3 and the first two
  // tokens.
  EXPECT_EQ(TextTokenise("  one \"two three\"  four", two, 2, 16, ' '), -3);
  EXPECT_EQ(Slots(two, 2, 16), (std::vector<std::string>{"one", "two three"}));

  EXPECT_EQ(TextTokenise("\"abc", slots, 3, 16, ' '), -1);
  EXPECT_STREQ(slots, "abc");

  // Text between a closing quote and the next separator is dropped, here "def".
  EXPECT_EQ(TextTokenise("\"abc\"def ghi", slots, 3, 16, ' '), 2);
  EXPECT_EQ(Slots(slots, 2, 16), (std::vector<std::string>{"abc", "ghi"}));

  EXPECT_EQ(TextTokenise("\"\" x", slots, 3, 16, ' '), 2);
  EXPECT_EQ(Slots(slots, 2, 16), (std::vector<std::string>{"", "x"}));

  EXPECT_EQ(TextTokenise("abcdef", slots, 3, 4, ' '), -1);  // cut token
  EXPECT_STREQ(slots, "abc");

  EXPECT_EQ(TextTokenise("", slots, 3, 16, ' '), 0);
  EXPECT_EQ(TextTokenise(" \t ", slots, 3, 16, ' '), 0);
  EXPECT_EQ(TextTokenise("a\"b c", slots, 3, 16, ' '), 2);  // a quote inside a token is ordinary
  EXPECT_STREQ(slots, "a\"b");
}

TEST(TextTokenise, OtherSeparators) {
  char slots[4 * 16] = {};
  // With a comma as separator, blanks around a token are trimmed and neighbouring commas enclose
  // an empty token, whereas runs of blanks merge when the blank itself separates.
  EXPECT_EQ(TextTokenise(" a ,,\"b,c\" x, d", slots, 4, 16, ','), 4);
  EXPECT_EQ(Slots(slots, 4, 16), (std::vector<std::string>{"a", "", "b,c", "d"}));
  EXPECT_EQ(TextTokenise("a, ", slots, 4, 16, ','), 2);
  EXPECT_EQ(Slots(slots, 2, 16), (std::vector<std::string>{"a", ""}));
}

TEST(TextComments, StripsCommentsOutsideQuotes) {
  struct Case {
    const char* source;
    bool trim;
    const char* expected;
    int result;
  };
  // The result is the length of the output. An unclosed quote runs to the end of the text, so the
  // slashes after it are kept.
  const Case cases[] = {
      {"key value   // note\r\n", true, "key value", 9},
      {"key value   // note\r\n", false, "key value   ", 12},
      {"a / b", true, "a / b", 5},
      {"k \"a//b\" // c", true, "k \"a//b\"", 8},
      {"k \"open // x", true, "k \"open // x", 12},
      {"//all\n", true, "", 0},
  };
  for (const auto& c : cases) {
    char out[64];
    EXPECT_EQ(TextCommentStripCopy(c.source, out, c.trim, false), c.result) << c.source;
    EXPECT_STREQ(out, c.expected) << c.source;
  }
  std::string s = "x  // y\n";
  EXPECT_EQ(CStringCommentStrip(s), 1);
  EXPECT_EQ(s, "x");
  char inPlace[] = "v\t// r\r\n";
  EXPECT_EQ(TextCommentStrip(inPlace), 1);
  EXPECT_STREQ(inPlace, "v");
}

TEST(TextComments, EscapeChecking) {
  char out[64];
  EXPECT_EQ(TextCommentStripCopy("\"a\\\"b // c\" // d", out, true, true), 11);
  EXPECT_STREQ(out, "\"a\\\"b // c\"");
  // An unknown escape gives -2 and leaves the comment in the output. A quote still open at the end
  // gives -1, as the last quote below is escaped.
  EXPECT_EQ(TextCommentStripCopy("\"a\\qb\" // c\n", out, true, true), -2);
  EXPECT_STREQ(out, "\"a\\qb\" // c");
  EXPECT_EQ(TextCommentStripCopy("\"abc\\\"", out, true, true), -1);
  // Without escape checking the backslash is ordinary and the quote closes.
  EXPECT_EQ(TextCommentStripCopy("\"a\\\" // c", out, true, false), 4);
}

TEST(TextHelpers, LeadingNumberReadsDigitsFromAPosition) {
  // Leading zeros do not make the number octal, and a value too large for 32 bits stops at
  // INT32_MAX.
  EXPECT_EQ(LeadingNumber("00012.RA1"), 12);
  EXPECT_EQ(LeadingNumber("A00034", 1), 34);
  EXPECT_EQ(LeadingNumber("RA1", 2), 1);
  EXPECT_EQ(LeadingNumber("x12"), 0);
  EXPECT_EQ(LeadingNumber("12", 5), 0) << "a start past the end reads nothing";
  EXPECT_EQ(LeadingNumber("99999999999"), INT32_MAX);
  EXPECT_EQ(StringUpper("RunId.mwrs"), "RUNID.MWRS");
}

}  // namespace
