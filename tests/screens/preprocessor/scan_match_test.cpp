// The developer's scan comparison: sums, root mean square and the largest
// difference against values worked out by hand.
#include "screens/preprocessor/scan_match.h"

#include <gtest/gtest.h>

#include <sstream>

namespace brunvel {
namespace {

const char* kFirst = "Lysozyme\nR 1 20.0 40000 300 1.0E+09 280 1\n6.0 0.1\n6.1 0.2\n6.2 0.3\n";

TEST(ScanMatch, IdenticalFilesDifferNowhere) {
  std::istringstream a(kFirst), b(kFirst);
  const ScanMatchStats s = ScanStreamsCompare(a, b);
  EXPECT_EQ(s.n, 3);
  EXPECT_EQ(s.sumAbsDiff, 0.0);
  EXPECT_EQ(s.maxAbsDiff, 0.0);
  EXPECT_EQ(s.maxAtRadius, 6.0);
  EXPECT_EQ(ScanMatchText(s),
            "n=3    sumAbsDiff=0    sumDiff2=0\r\navg AbsDiff=0    rootMeanDiff2=0\r\nmax absDiff=0 at  r=6");
}

TEST(ScanMatch, LargestDifferenceAndShorterSecondFile) {
  std::istringstream a(kFirst);
  std::istringstream b("x\ny\n6.0 0.1  6.1 -1.8");  // d = -2 at 6.1; the second file ends first
  const ScanMatchStats s = ScanStreamsCompare(a, b);
  EXPECT_EQ(s.n, 2);
  EXPECT_DOUBLE_EQ(s.maxAbsDiff, 2.0);
  EXPECT_DOUBLE_EQ(s.maxAtRadius, 6.1);
  EXPECT_DOUBLE_EQ(s.sumDiff2, 4.0);
  EXPECT_EQ(ScanMatchText(s),
            "n=2    sumAbsDiff=2    sumDiff2=4\r\navg AbsDiff=1    rootMeanDiff2=1.41421\r\nmax absDiff=2 at  r=6.1");
}

TEST(ScanMatch, NothingComparedIsSaid) {
  EXPECT_EQ(ScanMatchText(ScanFilesCompare("/nonexistent/a", "/nonexistent/b")), "no pairs compared");
  std::istringstream a("one line only\n"), b(kFirst);
  EXPECT_EQ(ScanStreamsCompare(a, b).n, 0);
}

}  // namespace
}  // namespace brunvel
