// The directory list of reports and the description of scan selections.
#include "core/output/report_texts.h"

#include <gtest/gtest.h>

namespace {

// Packs zero-based scan indices into 32-bit words: index 35 sets bit 3 of word 1. Two words hold
// indices 0 to 63; a larger one would write past the vector.
std::vector<uint32_t> Bits(const std::vector<int32_t>& set) {
  std::vector<uint32_t> words(2, 0u);
  for (int32_t k : set) words[static_cast<size_t>(k / 32)] |= 1u << (k % 32);
  return words;
}

TEST(ScanSelectionText, RegularStridesAndRuns) {
  struct Case {
    std::vector<int32_t> set;
    int32_t first, last;
    const char* text;
  };
  std::vector<int32_t> all, odd, third, fifth;
  // Index k stands for scan k + 1 in the texts, so fifth, with k = 2 to 47, reads as scans 3 to
  // 48.
  for (int32_t k = 0; k < 50; ++k) {
    if (k < 40) all.push_back(k);
    if (k < 40 && k % 2 == 1) odd.push_back(k);
    if (k < 40 && k % 3 == 0) third.push_back(k);
    if (k % 5 == 2) fifth.push_back(k);
  }
  // The two ranges for fifth sit on either side of the stride limit: 50 / 10 admits a stride of 5,
  // while 49 / 10 stops at 4 and the scans are listed singly.
  const std::vector<Case> cases = {
      {all, 1, 40, "Scans 1 - 40"},
      {odd, 1, 40, "Every other scan 2 - 40"},
      {third, 11, 50, "Every third scan 11 - 50"},
      {fifth, 1, 50, "Every 5th scan 3 - 48"},
      {fifth, 1, 49, "Scans 3, 8, 13, 18, 23, 28, 33, 38, 43, 48"},  // strides are looked for up to count / 10
      {{0, 1, 2, 3, 4, 6, 8, 9, 10, 11}, 1, 12, "Scans 1-5, 7, 9-12"},
      {{0, 2, 4}, 1, 6, "Scans 1, 3, 5"},  // fewer than ten scans: no stride is looked for
      {{}, 1, 12, "Scans "},
  };
  for (const Case& c : cases) EXPECT_EQ(SCANSELECTIONTEXT(350, Bits(c.set), c.first, c.last), c.text);
  // The first argument caps the length: "Scans 1 - 40" is cut after nine characters.
  EXPECT_EQ(SCANSELECTIONTEXT(9, Bits(all), 1, 40), "Scans 1 -");
}

TEST(OutputFileList, DirectoriesAreNumberedOnceAndIterated) {
  int32_t index = -1;
  std::string name, ext;
  // Mode 0 empties the list, which persists between calls, so numbering starts at 1.
  OUTPUTFILELIST(0, "", index, name, ext);
  OUTPUTFILELIST(1, "/data/run7/report.txt", index, name, ext);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(name, "report");
  EXPECT_EQ(ext, ".txt");
  OUTPUTFILELIST(1, "C:\\cells\\cell2.abr", index, name, ext);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(name, "cell2");
  // A directory already in the list gives back its first number, and a name without a dot has an
  // empty extension.
  OUTPUTFILELIST(1, "/data/run7/scan", index, name, ext);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(ext, "");
  // Mode 2 steps through the directories by a position of its own: index is 1 before this call and
  // the next, yet they return different entries.
  OUTPUTFILELIST(2, "", index, name, ext);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(name, "/data/run7/");
  OUTPUTFILELIST(2, "", index, name, ext);
  EXPECT_EQ(name, "C:\\cells\\");
  // Past the last directory, index 0 and an empty name mark the end.
  OUTPUTFILELIST(2, "", index, name, ext);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(name, "");
  OUTPUTFILELIST(0, "", index, name, ext);  // a new list numbers from 1 again
  OUTPUTFILELIST(1, "C:\\cells\\cell2.abr", index, name, ext);
  EXPECT_EQ(index, 1);
}

}  // namespace
