// The best-fit listing reader's fuzz entry over mutated heads of minimum
// files, laid out as the minimum-file writer lays them out.
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {
namespace {

TEST(BestFitListingFuzz, MutatedListingsNeverBreakTheReader) {
  testing::FuzzOverSeeds(
      "best_fit_listing",
      {"Brunvel 7.94\r\nRun  1         Minimum 1  Iteration 3\r\n*%* StdDev   =  1.0E-002 Params:  "
       "4.5000000000000000E+000"
       "  1.2000000000000000E+001 -3.0000000000000000E-001\r\n  2.0E+000  5.0E-001\r\nParam codes:    5   1001    6"
       "   1002    6   1003  100000  2001\r\n",
       "Params: 1 2 3\nParam codes: 300002 500001 7 8\n"},
      BestFitListingFuzzOne, 800);
}

}  // namespace
}  // namespace brunvel
