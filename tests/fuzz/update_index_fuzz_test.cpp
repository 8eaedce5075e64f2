// The version index's fuzz entry over mutated indexes as the update site
// serves them.
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {
namespace {

TEST(UpdateIndexFuzz, MutatedIndexesAreStoredOnlyWhenTheyAreIndexes) {
  testing::FuzzOverSeeds("update_index", {"7.94RC1  2026-01-15\r\n7.93    2025-11-02\r\n\r\n7.9  2025-01-01\n"},
                         UpdateIndexFuzzOne, 2000);
}

}  // namespace
}  // namespace brunvel
