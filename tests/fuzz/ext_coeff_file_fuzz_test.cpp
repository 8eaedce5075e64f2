// The extinction-coefficient reader's fuzz entry over mutated files. The
// program writes no such files: the seeds are laid out as users and
// spectrometers write them.
#include <gtest/gtest.h>

#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {
namespace {

TEST(ExtCoeffFileFuzz, MutatedFilesNeverBreakTheReader) {
  testing::FuzzOverSeeds("ext_coeff_file",
                         {"// BSA in PBS\r\n230.0 12345.6\r\n230.5 12001.0\r\n231 1.18E+04\r\n280\t43824\r\n",
                          "wavelength coefficient\n250 1e4\n260.1 2e4\n260.15 2.1e4\n"},
                         ExtCoeffFileFuzzOne, 1000);
}

}  // namespace
}  // namespace brunvel
