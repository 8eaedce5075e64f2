// The cell data file reader's fuzz entry over corrupted files of every kind:
// stored runs, and files of each older version the reader still reads, with
// bytes flipped, runs of bytes overwritten, cut short or grown, each mutation
// drawn from a fixed seed so a failure repeats.
#include "tests/fuzz/reader_fuzz_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_seeds.h"
#include "files/cell_data_file_reader.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/files/old_cell_data_files.h"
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

// One file of each older version, 13 to 18, as that version lays it out (the
// writer writes only the current one): single-wavelength up to 14, then
// multi-wavelength of the formats the versions knew, compressed from 17 on;
// each with a bad scan and a deleted point.
std::vector<std::vector<uint8_t>> OldVersionSeeds() {
  std::vector<std::vector<uint8_t>> seeds;
  for (int32_t version = 13; version <= 18; ++version) {
    testruns::OldFile file;
    file.version = version;
    file.badScans = {1};
    if (version <= 14) {
      file.scans = {testruns::SingleScan(1, 6), testruns::SingleScan(2, 6)};
      file.deletedPoints = {{0, 2, 0}};
    } else {
      file.multiWavelength = true;
      file.format = version == 15 ? 3 : 4;
      // Whole nanometres up to version 15, tenths after.
      file.wavelengths = version == 15 ? std::vector<uint16_t>{230, 280} : std::vector<uint16_t>{2600, 2800};
      file.scans = {testruns::MultiScan(1, 2, 5), testruns::MultiScan(2, 2, 5)};
      file.deletedPoints = {{1, 3, 1}};
    }
    seeds.push_back(testruns::OldFileBytes(file, version >= 17));
  }
  return seeds;
}

// The old seeds are files the reader reads whole, so that the mutations start
// from every version's sound layout.
TEST(CellDataFileFuzz, OldVersionSeedsAreReadBack) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  const std::vector<std::vector<uint8_t>> seeds = OldVersionSeeds();
  for (size_t s = 0; s < seeds.size(); ++s) {
    const int32_t version = 13 + static_cast<int32_t>(s);
    SCOPED_TRACE("version " + std::to_string(version));
    const CellDataLoadResult read = CellDataFileLoadBytes("old.abr", seeds[s], CellDataReadOptions{});
    ASSERT_EQ(read.code, kCellReadOk);
    ASSERT_NE(read.run, nullptr);
    EXPECT_EQ(read.versions.fileFormatVersion, version);
    ASSERT_EQ(read.run->ScanCount(), 2);
    EXPECT_TRUE(read.run->scans[1].badScan);
    const size_t columns = version <= 14 ? 1u : 2u;
    ASSERT_EQ(read.run->scans[1].columns.size(), columns);
    EXPECT_EQ(read.run->scans[1].columns[0].points.size(), version <= 14 ? 6u : 5u);
    EXPECT_EQ(read.run->scans[version <= 14 ? 0 : 1].deletedMarks.size(), 1u);
  }
  EXPECT_TRUE(answerer.messages().empty());
}

TEST(CellDataFileFuzz, CorruptedSeedsGiveACode) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  std::vector<std::vector<uint8_t>> seeds = Seeds();
  ASSERT_EQ(seeds.size(), 8u);
  for (std::vector<uint8_t>& old : OldVersionSeeds()) seeds.push_back(std::move(old));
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
