/*
 * Pins the exact wording of the program's fixed texts, since other output is built from them. The
 * version text starts the identification line, the host details in the global HostInfo complete
 * it, and the core title is that line behind the program name, cut or padded to a fixed field. The
 * keyword and name lookups are checked with known codes and with codes outside their tables, which
 * must give a fallback text.
 */
#include "util/program_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "util/system_information.h"

namespace {

TEST(ProgramTexts, VersionTexts) {
  EXPECT_EQ(VersionText(), "v7.94RC1");
  // The last two digits are the decimals, so 105 gives 1.05. 100000 is still a plain number, while
  // 100794 loses 100000 and gains a trailing d.
  const struct {
    int n;
    const char* text;
  } cases[] = {{0, "v7.94"}, {1234, "v12.34"}, {105, "v1.05"}, {100000, "v1000.00"}, {100794, "v7.94d"}};
  for (const auto& c : cases) EXPECT_EQ(VersionNumberText(c.n), c.text);
}

TEST(ProgramTexts, IdentificationLineAndCoreTitle) {
  HostInfo.platformText = "unk platform";
  HostInfo.archText = "x64";
  HostInfo.osText = "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)";
  const std::string line = "v7.94RC1.29531 unk platform x64 2024-10-22 Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)";
  EXPECT_EQ(DateStampText(), line);

  // The field is filled to its last byte without a terminator, so it is compared by length.
  char shortField[10];
  ProgramTitleForCore(shortField, sizeof shortField);
  EXPECT_EQ(std::string(shortField, sizeof shortField), "Brunvel v7");

  char longField[120];
  ProgramTitleForCore(longField, sizeof longField);
  const std::string title = "Brunvel " + line;
  EXPECT_EQ(std::string(longField, sizeof longField), title + std::string(sizeof longField - title.size(), ' '));
  EXPECT_EQ(StringLengthGet("abc"), 3);
}

TEST(ProgramTexts, KeywordsAndNames) {
  EXPECT_EQ(ControlKeywordText(true, true), "CONST");
  EXPECT_EQ(ControlKeywordText(false, true), "FITLOG");
  EXPECT_EQ(ControlKeywordText(false, false), "FIT");
  EXPECT_EQ(ConcUnitsKeyword(1), "MolPerL");
  EXPECT_EQ(ConcUnitsKeyword(9), "UnknownC");
  EXPECT_STREQ(ConcUnitsName(2), "scan units");
  EXPECT_EQ(ConcUnitsShortName(2), "unknown");
  EXPECT_STREQ(ConcUnitsName(-1), "unknown");
  EXPECT_EQ(ConcUnitsShortName(-1), "???");
  EXPECT_EQ(ValueSourceText(3), "ratio");
  EXPECT_EQ(ValueSourceText(1), "???");
  EXPECT_EQ(IsodesmicModelKeyword(3), "ISOENLR");
  EXPECT_EQ(IsodesmicModelKeyword(5), "???");
  EXPECT_EQ(ScanFileFormatName(3), "Beckman Optima (3)");
  EXPECT_EQ(ScanFileFormatName(7), "Unknown (7)");
  // 255 comes out as -1, the value of that byte when read as signed.
  EXPECT_EQ(ScanFileFormatName(255), "Unknown (-1)");
  EXPECT_EQ(HelpTopicTitle(0), "Preprocess centrifuge data");
  EXPECT_EQ(HelpTopicTitle(9), "Exit Brunvel");
  EXPECT_EQ(HelpTopicTitle(10), "");
}

}  // namespace
