// Reads RTF written by the report document back into its lines.
#include "tests/support/rtf_decode.h"

#include <gtest/gtest.h>

#include <cctype>

namespace brunvel::testing {

std::string RtfDecode(const std::string& rtf) {
  std::string out;
  int depth = 0;
  int skipBelow = 0;  // inside a table group when > 0: the depth at which it ends
  for (size_t i = 0; i < rtf.size(); ++i) {
    const char ch = rtf[i];
    const bool skipping = skipBelow > 0;
    if (ch == '{') {
      ++depth;
      if (!skipping && (rtf.compare(i + 1, 9, "\\fonttbl{") == 0 || rtf.compare(i + 1, 10, "\\colortbl ") == 0))
        skipBelow = depth;
    } else if (ch == '}') {
      if (depth == skipBelow) skipBelow = 0;
      --depth;
      EXPECT_GE(depth, 0) << "a group closes that was never opened";
    } else if (ch == '\\') {
      const char next = rtf[i + 1];
      if (next == '\\' || next == '{' || next == '}') {
        if (!skipping) out += next;
        ++i;
      } else if (next == '\'') {
        if (!skipping) out += static_cast<char>(std::stoi(rtf.substr(i + 2, 2), nullptr, 16));
        i += 3;
      } else {
        size_t end = i + 1;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
        const std::string word = rtf.substr(i + 1, end - i - 1);
        while (end < rtf.size() && (std::isdigit(static_cast<unsigned char>(rtf[end])) || rtf[end] == '-')) ++end;
        if (end < rtf.size() && rtf[end] == ' ') ++end;  // the delimiter belongs to the word
        if (!skipping && word == "par") out += '\n';
        if (!skipping && word == "tab") out += '\t';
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
