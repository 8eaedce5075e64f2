// The blank protection of a path: the substitute is the first character the
// path lacks, and swapping back restores the path.
#include "core/output/path_blank_texts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathBlankTexts, TheSubstituteIsTheFirstCharacterThePathLacks) {
  struct Case {
    std::string path;
    char substitute;
  };
  std::string everyPrintable;
  for (int c = 33; c <= 126; ++c) everyPrintable += static_cast<char>(c);
  std::string everyCharacter = everyPrintable;
  for (int c = 1; c <= 31; ++c) everyCharacter += static_cast<char>(c);
  for (const Case& c : {Case{"C:/Data/My run.abc", '!'}, Case{"C:/Data/My run!.abc", '"'},
                        Case{everyPrintable + " x", '\x01'}, Case{everyCharacter + " x", ' '}}) {
    std::string text = c.path;
    char substitute = 0;
    TEXT_BLANKSPROTECT(text, substitute);
    EXPECT_EQ(substitute, c.substitute);
    EXPECT_EQ(text.find(' '), c.substitute == ' ' ? c.path.find(' ') : std::string::npos);
    TEXT_REPLACEALL(text, substitute, ' ');
    EXPECT_EQ(text, c.path);
  }
}

}  // namespace
