// The simulation information file's fuzz entry over mutated files that the
// simulation's writer made for a small dimer model.
#include <gtest/gtest.h>

#include <string>

#include "core/claverie/writers/xli_info_write.h"
#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"
#include "tests/support/dimer_model_records.h"

namespace brunvel {
namespace {

TEST(SimInfoFileFuzz, MutatedFilesNeverBreakTheReader) {
  testing::DimerModelRecordsSet();
  const std::string written = SimInfoFileText(40);
  ASSERT_NE(written.find("Model:"), std::string::npos);
  testing::FuzzOverSeeds("sim_info_file", {written}, SimInfoFileFuzzOne, 600);
}

}  // namespace
}  // namespace brunvel
