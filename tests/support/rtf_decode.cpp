// Reads RTF written by the report document back into its lines.
#include "tests/support/rtf_decode.h"

#include <gtest/gtest.h>

#include <cctype>

namespace brunvel::testing {

namespace {

void Utf8Append(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// A UTF-16 unit of "\uN": a high surrogate waits for its low one.
void UnicodeUnitAppend(std::string& out, char32_t& pendingHigh, char32_t unit) {
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    pendingHigh = unit;
    return;
  }
  if (unit >= 0xDC00 && unit <= 0xDFFF) {
    EXPECT_NE(pendingHigh, 0u) << "a low surrogate without its high one";
    // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = U+1F600.
    Utf8Append(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (unit - 0xDC00));
  } else {
    EXPECT_EQ(pendingHigh, 0u) << "a high surrogate without its low one";
    Utf8Append(out, unit);
  }
  pendingHigh = 0;
}

}  // namespace

// One pass over the bytes. Each branch leaves i on the last byte it used, since the loop's own
// step moves past it. Groups are counted even inside a skipped table, so that its end is found and
// the balance check holds.
std::string RtfDecode(const std::string& rtf) {
  std::string out;
  char32_t pendingHigh = 0;
  int depth = 0;
  int skipBelow = 0;  // inside a table group when > 0: the depth at which it ends
  for (size_t i = 0; i < rtf.size(); ++i) {
    const char ch = rtf[i];
    const bool skipping = skipBelow > 0;
    if (ch == '{') {
      ++depth;
      // Called with the depth already raised: in "{\rtf1{\fonttbl{\f0 Arial;}}" the table opens at
      // depth 2, the font inside it closes at 3 and leaves the skipping on, and the next brace
      // closes at 2 and ends it.
      if (!skipping && (rtf.compare(i + 1, 9, "\\fonttbl{") == 0 || rtf.compare(i + 1, 10, "\\colortbl ") == 0))
        skipBelow = depth;
    } else if (ch == '}') {
      // Compared before the depth drops, because skipBelow holds the depth inside the table's
      // group.
      if (depth == skipBelow) skipBelow = 0;
      --depth;
      EXPECT_GE(depth, 0) << "a group closes that was never opened";
    } else if (ch == '\\') {
      const char next = rtf[i + 1];
      if (next == '\\' || next == '{' || next == '}') {
        if (!skipping) out += next;
        ++i;
      } else if (next == '\'') {
        // The byte goes out as it stands, not converted to UTF-8: "\'41" gives "A".
        if (!skipping) out += static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else {
        size_t end = i + 1;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
        const std::string word = rtf.substr(i + 1, end - i - 1);
        const size_t numberStart = end;
        while (end < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[end])) || rtf[end] == '-')) ++end;
        if (end < rtf.size() && rtf[end] == ' ') ++end;  // the delimiter belongs to the word
        if (!skipping && word == "par") out += '\n';
        if (!skipping && word == "tab") out += '\t';
        if (word == "u") {
          const int unit = std::stoi(rtf.substr(numberStart, end - numberStart));
          // RTF writes the unit as a signed 16-bit number: -10179 stands for 55357, which is
          // 0xD83D.
          if (!skipping) UnicodeUnitAppend(out, pendingHigh, static_cast<char32_t>(unit < 0 ? unit + 0x10000 : unit));
          ++end;  // the one fallback character of "\uc1"
        }
        i = end - 1;
      }
    } else if (ch != '\n' && !skipping && depth > 0) {
      out += ch;
    }
  }
  EXPECT_EQ(depth, 0) << "groups do not balance";
  return out;
}

}  // namespace brunvel::testing
