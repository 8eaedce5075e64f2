#include "core/data/text/windows_1252.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

TEST(Windows1252FromUtf8, GivesTheFilesBytesForEachKindOfCharacter) {
  struct Case {
    const char* utf8;
    const char* bytes;
  } const cases[] = {
      {"s*g(s*)", "s*g(s*)"},
      {"s*\u00B7g(s*)/Co (1/svedberg)", "s*\xB7g(s*)/Co (1/svedberg)"},
      {"w\u00B2t", "w\xB2t"},
      {"Density (g/cm\u00B3) for run ", "Density (g/cm\xB3) for run "},
      {"\u00B1 \u00B9 \u00C5 \u00FF", "\xB1 \xB9 \xC5 \xFF"},
      {"\u011D", "?"},          // ĝ has no byte in the file's code page
      {"a\U0001F600b", "a?b"},  // four-byte sequence
      {"\xB7", "?"},            // a lone continuation byte
      {"x\xC3", "x?"},          // a sequence cut by the end
  };
  for (const Case& c : cases) EXPECT_EQ(Windows1252FromUtf8(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
}  // namespace brunvel
