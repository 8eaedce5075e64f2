// The developer tables: fixed row widths, the number prefix of every caption
// row, the wording of sample rows, and the two parameter-label rows.
#include "core/data/text/developer_option_info.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace DeveloperOptionInfo {
namespace {

// Walks the caption tables row by row and compares each row's first four characters with the
// number built here, so a missing or swapped row shows up at its own index. Widths are checked on
// the untrimmed view, wording on the trimmed text. Sample rows pin exact spellings, odd ones
// included, and parameter labels are expected for two options only.
std::string Prefix(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%03d ", n);
  return text;
}

TEST(DeveloperOptionInfo, EveryCaptionRowStartsWithItsNumberAndFillsItsWidth) {
  for (int n = 1; n <= kDeveloperOptions; ++n) {
    EXPECT_EQ(DEVELOPEROPTION_CAPTIONS(n).view().size(), 90u);
    EXPECT_EQ(DEVELOPEROPTION_CAPTIONS(n).str().substr(0, 4), Prefix(n)) << n;
  }
  for (int n = 1; n <= kDebugOutputs; ++n) {
    EXPECT_EQ(DEBUGOUTPUT_CAPTIONS(n).view().size(), 80u);
    EXPECT_EQ(DEBUGOUTPUT_CAPTIONS(n).str().substr(0, 4), Prefix(n)) << n;
  }
  // A number just outside a table, below the first option or above the last debug output, gives a
  // blank row.
  EXPECT_TRUE(DEVELOPEROPTION_CAPTIONS(0).blank());
  EXPECT_TRUE(DEBUGOUTPUT_CAPTIONS(31).blank());
}

TEST(DeveloperOptionInfo, RowsReadAsGiven) {
  // Option 8 holds a backslash and an n, never a line break.
  EXPECT_EQ(DEVELOPEROPTION_CAPTIONS(8).trimmed(),
            "008 USe 16-byte precision for equilibrium calculations\\nwas Limit eta=1-D/D0 for species k");
  EXPECT_EQ(DEVELOPEROPTION_CAPTIONS(33).trimmed(),
            "033 Disable use of non-ideality at meniscus (\"upsilon\") for SE");
  // Seventeen characters cover the number, the bracketed note and the dash after it, so the rest
  // of the caption is left open.
  EXPECT_EQ(DEVELOPEROPTION_CAPTIONS(27).trimmed().substr(0, 17), "027 [not in use]-");
  EXPECT_EQ(DEBUGOUTPUT_CAPTIONS(8).trimmed(), "008 Kin int SEulEx dumps Jac at each step (WARNING: creates huge file)");
  EXPECT_EQ(DEBUGOUTPUT_CAPTIONS(12).trimmed(), "012 ClavSim GZ dump (cf 018); params 5,6 t limits");
  EXPECT_EQ(DEBUGOUTPUT_CAPTIONS(27).trimmed(), "027 EqRunSIm: Verification of correctness");
  EXPECT_EQ(DEBUGOUTPUT_CAPTIONS(30).trimmed(), "030 [not in use]");
}

TEST(DeveloperOptionInfo, OnlyOptions25And28HaveParameterLabels) {
  for (int n = 1; n <= kDeveloperOptions; ++n) {
    // These two rows are checked by their wording below; the loop demands a blank row for each
    // other option.
    if (n == 25 || n == 28) continue;
    EXPECT_TRUE(DEVELOPEROPTION_PARAMLABELS(n).blank()) << n;
  }
  EXPECT_EQ(DEVELOPEROPTION_PARAMLABELS(25).trimmed(), "Rel tolerance;Abs tolerance;Max steps");
  // One row holds several labels separated by semicolons, here three.
  EXPECT_EQ(DEVELOPEROPTION_PARAMLABELS(28).trimmed(), "Seed array size;seed 1;seed2");
  // A label row keeps the full 90 characters, padding included, like an option caption.
  EXPECT_EQ(DEVELOPEROPTION_PARAMLABELS(28).view().size(), 90u);
}

}  // namespace
}  // namespace DeveloperOptionInfo
