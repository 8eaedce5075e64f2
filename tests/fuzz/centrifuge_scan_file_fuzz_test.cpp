// The text scan-file reader's fuzz entry over mutated files: bytes flipped,
// overwritten, cut short or doubled, from a fixed seed so a failure repeats.
#include "tests/fuzz/centrifuge_scan_file_fuzz.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace brunvel {
namespace {

TEST(CentrifugeScanFileFuzz, MutatedFilesNeverBreakTheReader) {
  const std::string seed =
      "Sample in PBS\r\nA 1 20.0 48000 6000 2.5123E+10 280 1\r\n5.9000 0.1234 0.0050\r\n"
      "6.0010 0.2345 -0.0010\r\n6.1020 0.3456 0.0100\n6.2 1.5E+00 0\n";
  const std::string alphabet = " \t\r\n.+-eE0123456789AIRWF,";
  std::mt19937 random(20261215);
  for (int32_t trial = 0; trial < 3000; ++trial) {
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
    EXPECT_EQ(CentrifugeScanFileFuzzOne(bytes.data(), bytes.size()), 0);
  }
}

}  // namespace
}  // namespace brunvel
