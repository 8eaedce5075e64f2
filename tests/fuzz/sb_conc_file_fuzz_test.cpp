// The concentrations-file reader's fuzz entry over mutated files: bytes
// flipped, overwritten, cut short or doubled, from a fixed seed so a failure
// repeats.
#include "tests/fuzz/reader_fuzz_entries.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fuzz/fuzz_seeds.h"

namespace brunvel {
namespace {

TEST(SbConcFileFuzz, MutatedFilesNeverBreakTheReader) {
  const std::string seed =
      "Brunvel concentrations v1 // two\r\n5.90 0.0 0.0\r\n6.00 0.5 2.5D-1\r\n6.10 1.0 5e-1\n6.2 1 1\n";
  const std::string alphabet = " \t\r\n/.+-eEdD0123456789ax";
  testing::FuzzOverSeeds("sb_conc_file", {seed}, SbConcFileFuzzOne, 5000, alphabet, 20261214);
}

}  // namespace
}  // namespace brunvel
