// The text scan-file reader's fuzz entry over mutated files: bytes flipped,
// overwritten, cut short or doubled, from a fixed seed so a failure repeats.
// The seeds: a small hand-written file with every column form, and a step
// scan shaped as the instrument writes it (CR LF, irregular radial steps).
#include "tests/fuzz/reader_fuzz_entries.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fuzz/fuzz_seeds.h"
#include "tests/support/file_text.h"
#include "tests/support/files/instrument_scans.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

TEST(CentrifugeScanFileFuzz, MutatedFilesNeverBreakTheReader) {
  const std::string seed =
      "Sample in PBS\r\nA 1 20.0 48000 6000 2.5123E+10 280 1\r\n5.9000 0.1234 0.0050\r\n"
      "6.0010 0.2345 -0.0010\r\n6.1020 0.3456 0.0100\n6.2 1.5E+00 0\n";
  const std::string alphabet = " \t\r\n.+-eE0123456789AIRWF,";
  testing::TempDir folder;
  testing::InstrumentAbsorbanceRun run;
  run.lastRadius = 6.05;
  run.times = {1200};
  run.absorbance = testing::MovingBoundary{};
  const std::string instrument = testing::FileText(testing::InstrumentAbsorbanceScansWrite(folder.path(), run).at(0));
  ASSERT_NE(instrument.find("\r\n"), std::string::npos);
  testing::FuzzOverSeeds("centrifuge_scan_file", {seed, instrument}, CentrifugeScanFileFuzzOne, 2000, alphabet,
                         20261215);
}

}  // namespace
}  // namespace brunvel
