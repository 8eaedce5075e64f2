// Developer test 1: the samples match their patterns (the RunID one without
// regard to case), and a pattern that fails to compile ends the steps quietly.
#include "screens/developer/scan_file_name_match.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

TEST(ScanFileNameMatch, BothSamplesMatchTheCombinedPatternAndRunIdIgnoresCase) {
  const ScanFileNameMatchResult result = ScanFileNameMatchRun(ScanFileNamePatternsFixed());
  EXPECT_TRUE(result.error.empty());
  EXPECT_EQ(result.found, (std::vector<bool>{true, true, true, true}));
  ScanFileNameMatch();  // the test as the selection runs it returns quietly
}

TEST(ScanFileNameMatch, AMalformedPatternStopsTheRemainingSteps) {
  ScanFileNamePatterns patterns = ScanFileNamePatternsFixed();
  patterns.extension = "(\\.((IP|RA";  // unbalanced: only the combined pattern fails
  const ScanFileNameMatchResult result = ScanFileNameMatchRun(patterns);
  EXPECT_EQ(result.found, (std::vector<bool>{true}));
  EXPECT_EQ(result.error.rfind("what(): ", 0), 0u);
  EXPECT_NE(result.error.find(" code(): "), std::string::npos);

  patterns = ScanFileNamePatternsFixed();
  patterns.runId = "[[:digit:]";
  EXPECT_TRUE(ScanFileNameMatchRun(patterns).found.empty());
}

}  // namespace
}  // namespace brunvel
