// The concentrations-file reader's fuzz entry over mutated files: bytes
// flipped, overwritten, cut short or doubled, from a fixed seed so a failure
// repeats.
#include "tests/fuzz/sb_conc_file_fuzz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fuzz/text_mutations.h"

namespace brunvel {
namespace {

TEST(SbConcFileFuzz, MutatedFilesNeverBreakTheReader) {
  const std::string seed =
      "Brunvel concentrations v1 // two\r\n5.90 0.0 0.0\r\n6.00 0.5 2.5D-1\r\n6.10 1.0 5e-1\n6.2 1 1\n";
  const std::string alphabet = " \t\r\n/.+-eEdD0123456789ax";
  testing::ForEachTextMutation(seed, alphabet, 20261214, 5000, [](const std::string& text) {
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(SbConcFileFuzzOne(bytes.data(), bytes.size()), 0);
  });
}

}  // namespace
}  // namespace brunvel
