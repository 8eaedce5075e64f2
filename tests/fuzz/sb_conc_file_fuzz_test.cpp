// The concentrations-file reader's fuzz entry over mutated files: bytes
// flipped, overwritten, cut short or doubled, from a fixed seed so a failure
// repeats.
#include "tests/fuzz/sb_conc_file_fuzz.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace brunvel {
namespace {

TEST(SbConcFileFuzz, MutatedFilesNeverBreakTheReader) {
  const std::string seed =
      "Brunvel concentrations v1 // two\r\n5.90 0.0 0.0\r\n6.00 0.5 2.5D-1\r\n6.10 1.0 5e-1\n6.2 1 1\n";
  const std::string alphabet = " \t\r\n/.+-eEdD0123456789ax";
  std::mt19937 random(20261214);
  for (int32_t trial = 0; trial < 5000; ++trial) {
    std::string text = seed;
    const int32_t edits = 1 + static_cast<int32_t>(random() % 6);
    for (int32_t e = 0; e < edits && !text.empty(); ++e) {
      const size_t at = random() % text.size();
      switch (random() % 4) {
        case 0: text[at] = alphabet[random() % alphabet.size()]; break;
        case 1: text[at] = static_cast<char>(random() % 256); break;
        case 2: text.resize(at); break;
        default: text.insert(at, text.substr(at, random() % 40)); break;
      }
    }
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(SbConcFileFuzzOne(bytes.data(), bytes.size()), 0);
  }
}

}  // namespace
}  // namespace brunvel
