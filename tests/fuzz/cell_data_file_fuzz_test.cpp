// The cell data file reader's fuzz entry over corrupted files of every kind:
// stored runs with bytes flipped, runs of bytes overwritten, cut short or
// grown, each mutation drawn from a fixed seed so a failure repeats.
#include "tests/fuzz/reader_fuzz_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_seeds.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

// The stored bytes of a small run of each layout, compressed or not.
std::vector<std::vector<uint8_t>> Seeds() {
  testing::TempDir dir;
  std::vector<std::vector<uint8_t>> seeds;
  const std::string path = (dir / "seed.abr").string();
  for (CellScanData2 run : {testruns::SingleWavelengthRun(), testruns::EquilibriumRun(), testruns::Format3Run(),
                            testruns::Format4CountsRun()}) {
    run.scans.resize(2);
    run.cellInfo.numScansTaken = 2;
    run.cellInfo.badScanSet.clear();
    for (ScanRecord& scan : run.scans) {
      for (ScanColumn& column : scan.columns) column.points.resize(std::min<size_t>(column.points.size(), 5));
      scan.deletedMarks.clear();
    }
    testruns::SimulationAndExperimentAdd(run);
    for (const bool compress : {false, true}) {
      CellDataWriteRequest request = testruns::Request(compress);
      request.simulated = true;
      std::string error;
      EXPECT_TRUE(CellDataFileWrite(request, run, run, path, error)) << error;
      seeds.push_back(testruns::FileBytes(path));
    }
  }
  return seeds;
}

TEST(CellDataFileFuzz, CorruptedSeedsGiveACode) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  const std::vector<std::vector<uint8_t>> seeds = Seeds();
  ASSERT_EQ(seeds.size(), 8u);
  std::vector<std::string> corpus;
  for (const std::vector<uint8_t>& seed : seeds) corpus.emplace_back(seed.begin(), seed.end());
  testing::FuzzCorpusKeep("cell_data_file", corpus);
  std::mt19937 random(20261214);
  auto below = [&random](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  for (size_t s = 0; s < seeds.size(); ++s) {
    EXPECT_EQ(CellDataFileFuzzOne(seeds[s].data(), seeds[s].size()), 0);
    for (int round = 0; round < 300; ++round) {
      std::vector<uint8_t> bytes = seeds[s];
      const int mutations = 1 + static_cast<int>(below(4));
      for (int m = 0; m < mutations && !bytes.empty(); ++m) {
        const size_t at = below(bytes.size());
        switch (below(4)) {
          case 0:  // one bit flipped
            bytes[at] ^= static_cast<uint8_t>(1u << below(8));
            break;
          case 1:  // a run of bytes set to an extreme
            for (size_t k = at; k < std::min(bytes.size(), at + 1 + below(8)); ++k) bytes[k] = below(2) ? 0xFF : 0x00;
            break;
          case 2:  // cut short
            bytes.resize(at);
            break;
          default:  // grown by random bytes
            for (size_t k = below(64); k > 0; --k) bytes.push_back(static_cast<uint8_t>(below(256)));
        }
      }
      SCOPED_TRACE("seed " + std::to_string(s) + " round " + std::to_string(round));
      ASSERT_EQ(CellDataFileFuzzOne(bytes.data(), bytes.size()), 0);
    }
  }
  EXPECT_TRUE(answerer.messages().empty());  // the entry parses; it never shows a box
}

}  // namespace
}  // namespace brunvel
