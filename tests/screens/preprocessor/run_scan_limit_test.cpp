// A set of more scans than a run holds is cut to that many scans, and the
// words say which are read and which are left.
#include "screens/preprocessor/run_scan_limit.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace brunvel {
namespace {

// A RunID list of `scans` scans of `wavelengths` files each.
std::vector<ScanFileEntry> RunIdFiles(int scans, int wavelengths) {
  std::vector<ScanFileEntry> files;
  for (int s = 0; s < scans; ++s)
    for (int w = 0; w < wavelengths; ++w)
      files.push_back({fmt::format("RunId001-s0001-c1-s{:04d}-w{}-n1.RA1", s + 1, 260 + 20 * w), 1,
                       static_cast<int16_t>(s), static_cast<int16_t>(s + 1), static_cast<int16_t>(2600 + 200 * w)});
  return files;
}

TEST(RunScanLimit, AListOfMoreScansIsCutAfterTheLastWholeScanAndNamesTheFirstFileLeft) {
  const CFileInfo set;
  std::vector<ScanFileEntry> files = RunIdFiles(9803, 3);
  const std::string told = RunScanLimitApply(set, files);
  ASSERT_EQ(files.size(), 9801u * 3) << "every wavelength of the 9801st scan, none of the 9802nd";
  EXPECT_EQ(files.back().scanIndex, 9800);
  EXPECT_NE(told.find("The 29409 files chosen"), std::string::npos) << told;
  EXPECT_NE(told.find("up to the file RunId001-s0001-c1-s9801-w300-n1.RA1; the 6 files from "
                      "RunId001-s0001-c1-s9802-w260-n1.RA1 on are left out."),
            std::string::npos)
      << told;

  std::vector<ScanFileEntry> whole = RunIdFiles(9801, 2);
  EXPECT_EQ(RunScanLimitApply(set, whole), "");
  EXPECT_EQ(whole.size(), 9801u * 2);
}

TEST(RunScanLimit, AWholeSetCutWhereItWasGroupedSaysWhichScansAreLeft) {
  CFileInfo set;
  set.directory = "/data/long";
  set.ScanRangeSet(1, 9801);
  std::vector<ScanFileEntry> none;
  EXPECT_EQ(RunScanLimitApply(set, none), "");
  set.lastScanInFolder = 10000;
  EXPECT_EQ(RunScanLimitApply(set, none),
            "The folder /data/long holds scans numbered 1 - 10000, and one run takes scans whose numbers span at most "
            "9801.\n\nThe scans numbered 1 - 9801 are read; those numbered above 9801 are left out. To preprocess "
            "them, pick their files with Browse.");
}

}  // namespace
}  // namespace brunvel
