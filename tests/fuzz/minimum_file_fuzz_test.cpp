// The minimum-file reader's fuzz entry over mutated minimum files of a
// two-wavelength velocity run, laid out as the minimum-file writer lays them
// out (the writer itself needs a whole fit behind it).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/services/prompt_services.h"
#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"
#include "tests/support/scoped_table.h"

namespace brunvel {
namespace {

std::string MinimumFileText() {
  std::string text = "Brunvel test header\nRun  1         Minimum 1  Iteration 3\nCell data file: x.abr\n";
  text += "*%* StdDev   =  1.0000000000000000E+000 Params:  2.0000000000000000E+000\nParam codes:    1      1\n";
  for (int w = 1; w <= 2; ++w) {
    char line[200];
    std::snprintf(line, sizeof line, "      #   MWL%5d/%5d%6.1f\n", w, 2, 230.0 + 50 * w);
    text += line;
    text +=
        "      #     Radius   delta-C(obs)  delta-C(calc)            DEV  Radius   delta-C(obs)  delta-C(calc)"
        "            DEV\n";
    for (int k = 2; k <= 12; ++k) {
      std::snprintf(line, sizeof line, "   %5d%10.5f%15.5E%15.5E%15.5E%10.5f%15.5E%15.5E%15.5E\n", k, 6.0 + 0.01 * k,
                    k + 0.5, k * 1.0, 0.5, 6.0 + 0.01 * k, k + 100.5, k + 100.0, 0.5);
      text += line;
    }
  }
  return text + "StdDev    =  1.0000000000000000E+000  s  =  2.0000000000000000E+000\n";
}

TEST(MinimumFileFuzz, MutatedMinimumFilesNeverBreakTheReader) {
  testing::ScopedTable<PromptServices> prompts{promptServices()};
  promptServices().message = [](const PromptRequest& request) { return DefaultAnswer(request); };
  testing::FuzzOverSeeds("minimum_file", {MinimumFileText()}, MinimumFileFuzzOne, 400);
  SCANDATA::SCANARRAYSFREE();
  // The entry marks run 1 as multi-wavelength data: a fit later in this
  // process must not inherit the mark.
  RUNINFO::ISMULTIWL(1) = 0;
}

}  // namespace
}  // namespace brunvel
