// The stored-report reader's fuzz entry over mutated dc/dt and WDA reports
// laid out as the report writers lay them out.
#include <gtest/gtest.h>

#include <string>

#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"
#include "tests/support/files/report_fixtures.h"

namespace brunvel {
namespace {

TEST(ReportFileFuzz, MutatedReportsNeverBreakTheReader) {
  const testing::ReportRows rows = {{"1.5", "0.2", "0.01", "0.002", "0.19", "0.003", "0.405", "0.3"},
                                    {"2.5", "0.4", "0.02", "0.004", "0.38", "0.005", "0.916", "1.0"}};
  testing::ReportRows wdaRows(2);
  for (int column = 0; column < 20; ++column) {
    wdaRows[0].push_back(std::to_string(1 + column * 0.25));
    wdaRows[1].push_back(std::to_string(2 + column * 0.5));
  }
  testing::FuzzOverSeeds(
      "report_file",
      {testing::DcdtReportText("2026-01-02 03:04:05", "/data/Exp1/report.txt", "/data/Exp1/cell1.abr", rows),
       testing::WdaReportText("2026-01-02 03:04:05", "/data/Exp1/wda.txt", "/data/Exp1/cell1.abr", wdaRows, true,
                              true)},
      ReportFileFuzzOne, 300);
}

}  // namespace
}  // namespace brunvel
