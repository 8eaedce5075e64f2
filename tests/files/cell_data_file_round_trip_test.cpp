// A run stored by the cell data file writer and loaded by the reader comes
// back equal: single- and multi-wavelength data, compressed and not, with
// deleted points, bad scans, adjustments, extra data, simulation information
// and experiment information; and what the writer refuses or tells the user.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "files/cell_data_file_reader.h"
#include "files/cell_data_file_writer.h"
#include "files/experiment_database.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using testing::ScopedCorePrompt;
using testing::ScriptedAnswerer;
using testing::TempDir;

std::unique_ptr<CellScanData2> Load(const std::string& path, int& code, uint32_t* tagBits = nullptr) {
  std::unique_ptr<CellScanData2> run;
  uint32_t tags = 0, status = 0;
  code = CellDataFileLoad(path, false, false, true, true, tags, run, status, nullptr);
  if (tagBits != nullptr) *tagBits = tags;
  return run;
}

TEST(CellDataFileRoundTrip, RunsReadBackEqual) {
  struct Case {
    const char* name;
    CellScanData2 (*make)();
  };
  const Case cases[] = {{"single wavelength", testruns::SingleWavelengthRun},
                        {"equilibrium with species", testruns::EquilibriumRun},
                        {"format 3", testruns::Format3Run},
                        {"format 4 counts", testruns::Format4CountsRun},
                        {"format 3 counts", [] {
                           // Integer counts in the layout with radii: one layout for writing and reading.
                           CellScanData2 run = testruns::Format3Run();
                           run.cellInfo.flags |= kCellIntensity;
                           run.cellInfo.dataType = 'I';
                           run.fileIndex.fileFormatFlags |= kIndexRawSignalInteger;
                           for (ScanRecord& scan : run.scans) {
                             for (ScanColumn& column : scan.columns) {
                               for (size_t k = 0; k < column.points.size(); ++k) {
                                 column.points[k].SignalCountSet(static_cast<int32_t>(50000 + 7 * k));
                               }
                             }
                           }
                           return run;
                         }}};
  for (int k = 0; k < 8; ++k) theExperimentDatabase.encryptionWords[k] = 0x9E3779B9u * (k + 1);
  for (const Case& c : cases) {
    for (const bool compress : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (compress ? " compressed" : " uncompressed"));
      TempDir dir;
      ScriptedAnswerer answerer;
      ScopedCorePrompt prompt(answerer);
      CellScanData2 run = c.make();
      testruns::SimulationAndExperimentAdd(run);
      CellDataWriteRequest request = testruns::Request(compress);
      request.simulated = true;
      std::string error;
      ASSERT_TRUE(CellDataFileWrite(request, run, run, (dir / "run.abr").string(), error)) << error;
      int code = -1;
      uint32_t tagBits = 0;
      const auto back = Load((dir / "run.abr").string(), code, &tagBits);
      ASSERT_EQ(code, kCellReadOk);
      EXPECT_TRUE(answerer.messages().empty()) << answerer.messages().front().text;
      testruns::ExpectRunsEqual(run, *back);
      EXPECT_EQ(back->experimentalInfo.n, 4);
      EXPECT_EQ(back->simInfo.nSpecies, 2);
      EXPECT_EQ((back->fileIndex.fileFormatFlags & kIndexCompressed) != 0, compress);
      EXPECT_EQ(tagBits,
                (run.cellInfo.flags & kCellEquilibrium ? 1u << 2 : 0u) | (run.nDeconvSpecies > 0 ? 1u << 3 : 0u));
    }
  }
}

TEST(CellDataFileRoundTrip, InstrumentRadiiReadBackAsTheFloatsWritten) {
  // Scans from each first radius to each last one on the 0.0001 cm grid: the
  // last radius (a "Fit to" limit typed as that number) reads back exactly,
  // where a sum in single precision lands one float step away.
  struct Case {
    double first, last;
  };
  const Case cases[] = {{5.9, 7.1}, {5.8, 7.1}, {5.8, 6.85}, {5.95, 6.8}, {5.7, 7.15}, {6.1, 6.8}, {5.85, 6.9},
                        {5.9, 7.0}, {5.8123, 7.1234}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " to " + std::to_string(c.last));
    CellScanData2 run = testruns::SingleWavelengthRun();
    for (ScanRecord& scan : run.scans) {
      std::vector<ScanPoint>& points = scan.columns.front().points;
      points.front().radius = static_cast<float>(c.first);
      for (size_t k = 1; k < points.size(); ++k)
        points[k].radius = static_cast<float>(
            std::round(10000.0 * (c.first + (c.last - c.first) * static_cast<double>(k) / (points.size() - 1))) /
            10000.0);
      points.back().radius = static_cast<float>(c.last);
    }
    TempDir dir;
    std::string error;
    ASSERT_TRUE(CellDataFileWrite(testruns::Request(false), run, run, (dir / "r.abr").string(), error)) << error;
    int code = -1;
    const auto back = Load((dir / "r.abr").string(), code);
    ASSERT_EQ(code, kCellReadOk);
    const std::vector<ScanPoint>& read = back->scans.front().columns.front().points;
    EXPECT_EQ(read.front().radius, static_cast<float>(c.first));
    EXPECT_EQ(read.back().radius, static_cast<float>(c.last));
  }
}

TEST(CellDataFileRoundTrip, SummaryCountsTheFile) {
  TempDir dir;
  CellScanData2 run = testruns::EquilibriumRun();
  std::string error;
  ASSERT_TRUE(CellDataFileWrite(testruns::Request(true), run, run, (dir / "e.abr").string(), error)) << error;
  CellDataSummary summary;
  ASSERT_EQ(CellDataFileSummaryRead((dir / "e.abr").string(), summary), kCellReadOk);
  EXPECT_EQ(summary.nTimes, run.ScanCount());
  EXPECT_EQ(summary.nWavelengths, 1);
  EXPECT_EQ(summary.maxPoints, run.MaxPointCount());
  EXPECT_EQ(summary.nDataScans, run.blankInfo.nDataScans);
  EXPECT_EQ(summary.nBlankSets, run.blankInfo.nBlankSets);
  EXPECT_EQ(summary.nBlankScans, run.blankInfo.nBlankScans);
  EXPECT_EQ(summary.flags, run.cellInfo.flags);
  // Meniscus 6.0 and base 6.0 + 40 x 0.0007 cm nearest points 0 and 40.
  EXPECT_EQ(summary.meniscusToBasePoints, 41);
}

TEST(CellDataFileRoundTrip, WriterRefusesWhatItsReaderWouldMisread) {
  TempDir dir;
  const std::string path = (dir / "keep.abr").string();
  {
    std::ofstream old(path, std::ios::binary);
    old << "old contents";
  }
  struct Case {
    const char* name;
    void (*spoil)(CellScanData2&);
  };
  const Case cases[] = {
      {"scan count", [](CellScanData2& run) { run.cellInfo.numScansTaken = 99; }},
      {"blank sets", [](CellScanData2& run) { run.blankInfo.nBlankSets = 4; }},
      {"extra data size", [](CellScanData2& run) { run.blankInfo.nDataScans = 40000; }},
      {"deconvolution text", [](CellScanData2& run) { run.deconvText.assign(261, 'x'); }},
      {"radius before r0", [](CellScanData2& run) { run.scans[1].columns[0].points[3].radius = 1.0f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedAnswerer answerer;
    ScopedCorePrompt prompt(answerer);
    CellScanData2 run = testruns::EquilibriumRun();
    c.spoil(run);
    std::string error;
    EXPECT_FALSE(CellDataFileWrite(testruns::Request(true), run, run, path, error));
    EXPECT_FALSE(error.empty());
    ASSERT_EQ(answerer.messages().size(), 1u);
    EXPECT_EQ(answerer.messages()[0].icon, PromptIcon::Error);
    std::ifstream kept(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old contents");
  }
  // Simulation or experiment information beyond what the file can hold.
  const Case beyond[] = {
      {"simulation counts", [](CellScanData2& run) { run.simInfo.nRxns = 96; }},
      {"experiment text", [](CellScanData2& run) { run.experimentalInfo.text[3].assign(1025, 't'); }},
  };
  for (const Case& c : beyond) {
    SCOPED_TRACE(c.name);
    ScriptedAnswerer answerer;
    ScopedCorePrompt prompt(answerer);
    CellScanData2 run = testruns::SingleWavelengthRun();
    testruns::SimulationAndExperimentAdd(run);
    c.spoil(run);
    CellDataWriteRequest request = testruns::Request(false);
    request.simulated = true;
    std::string error;
    EXPECT_FALSE(CellDataFileWrite(request, run, run, path, error));
    EXPECT_FALSE(error.empty());
    std::ifstream kept(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old contents");
  }

  // A multi-wavelength scan that lacks a column of the run's wavelengths.
  ScriptedAnswerer answerer;
  ScopedCorePrompt prompt(answerer);
  CellScanData2 run = testruns::Format3Run();
  run.scans[2].columns.pop_back();
  std::string error;
  EXPECT_FALSE(CellDataFileWrite(testruns::Request(false), run, run, path, error));
  EXPECT_NE(error.find("column"), std::string::npos) << error;
}

// A failed store says that an earlier file is unchanged only when there was one.
TEST(CellDataFileRoundTrip, AFailedStoreNamesAnEarlierFileOnlyWhenThereWasOne) {
  TempDir dir;
  const std::string kept = (dir / "kept.abr").string();
  std::ofstream(kept, std::ios::binary) << "old contents";
  const std::string sentence = "An earlier file of that name is unchanged.";
  for (const auto& [path, earlier] : {std::pair{kept, true}, std::pair{(dir / "new.abr").string(), false}}) {
    SCOPED_TRACE(path);
    ScriptedAnswerer answerer;
    ScopedCorePrompt prompt(answerer);
    CellScanData2 run = testruns::EquilibriumRun();
    run.cellInfo.numScansTaken = 99;
    std::string error;
    EXPECT_FALSE(CellDataFileWrite(testruns::Request(true), run, run, path, error));
    ASSERT_EQ(answerer.messages().size(), 1u);
    const std::string text = answerer.messages()[0].text;
    EXPECT_EQ(text.find(sentence) != std::string::npos, earlier) << text;
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_EQ(std::filesystem::exists(path), earlier);
  }
}

TEST(CellDataFileRoundTrip, MoreThan255DeletedPointsKeepTheFirst255AndSaySo) {
  TempDir dir;
  ScriptedAnswerer answerer;
  ScopedCorePrompt prompt(answerer);
  CellScanData2 run = testruns::SingleWavelengthRun();
  for (int s = 0; s < run.ScanCount(); ++s) {
    for (int i = 0; i < 60; ++i) run.ScanMarkAdd(s, 0, i);
  }
  std::string error;
  ASSERT_TRUE(CellDataFileWrite(testruns::Request(false), run, run, (dir / "d.abr").string(), error)) << error;
  ASSERT_EQ(answerer.messages().size(), 1u);
  EXPECT_EQ(answerer.messages()[0].icon, PromptIcon::Warning);
  EXPECT_NE(answerer.messages()[0].text.find("are not stored"), std::string::npos);
  int code = -1;
  const auto back = Load((dir / "d.abr").string(), code);
  ASSERT_EQ(code, kCellReadOk);
  size_t marks = 0;
  for (const ScanRecord& scan : back->scans) marks += scan.deletedMarks.size();
  EXPECT_EQ(marks, 255u);
  EXPECT_EQ(back->cellInfo.nDeletedScanPoints, 255);
  EXPECT_EQ(back->scans[0].deletedMarks, run.scans[0].deletedMarks);  // scan by scan, the first ones kept
}

TEST(CellDataFileRoundTrip, EmptyRunHasOnlyTheClosingTableEntry) {
  TempDir dir;
  CellScanData2 run = testruns::SingleWavelengthRun();
  run.scans.clear();
  run.cellInfo.numScansTaken = 0;
  run.cellInfo.badScanSet.clear();
  std::string error;
  ASSERT_TRUE(CellDataFileWrite(testruns::Request(true), run, run, (dir / "z.abr").string(), error)) << error;
  const std::vector<uint8_t> bytes = testruns::FileBytes((dir / "z.abr").string());
  ByteReader in(bytes);
  CellFileIndex index;
  ASSERT_TRUE(CellFileIndexGet(in, index));
  const int64_t raw = index.sectionOffset[static_cast<int>(CellFileSection::raw)];
  const int64_t adjustments = index.sectionOffset[static_cast<int>(CellFileSection::adjustments)];
  EXPECT_EQ(adjustments, raw + 8 + 2 + 24);  // head, one wavelength, the closing entry
  EXPECT_EQ(index.sectionLength[static_cast<int>(CellFileSection::adjustments)], 0);
  EXPECT_EQ(static_cast<int64_t>(bytes.size()), adjustments);
  EXPECT_EQ(index.sectionOffset[static_cast<int>(CellFileSection::additionalScanFilenames)], -1);
  EXPECT_EQ(index.sectionLength[static_cast<int>(CellFileSection::additionalScanFilenames)], -1);
  int code = -1;
  const auto back = Load((dir / "z.abr").string(), code);
  EXPECT_EQ(code, kCellReadOk);
  EXPECT_EQ(back->ScanCount(), 0);
}

TEST(CellDataFileRoundTrip, ProgressAndDeconvolutionSpeciesFile) {
  TempDir dir;
  CellScanData2 run = testruns::Format3Run();
  std::vector<std::pair<int, int>> progress;
  CellDataWriteRequest request = testruns::Request(false);
  request.progress = [&progress](int word, int count) { progress.emplace_back(word, count); };
  request.speciesIndex = 0;
  request.speciesValues = [](int scan, std::vector<float>& values, std::vector<float>& radii) {
    values = {0.1f * scan, 0.2f, static_cast<float>(-9.87654e-35), static_cast<float>(-9.87654e-35)};
    radii.clear();
  };
  std::string error;
  ASSERT_TRUE(CellDataFileWrite(request, run, run, (dir / "s.abr").string(), error)) << error;
  const int n = run.ScanCount();
  ASSERT_EQ(progress.size(), static_cast<size_t>(n) + 2);
  EXPECT_EQ(progress.front(), std::make_pair(-1, n));
  EXPECT_EQ(progress[1], std::make_pair(0, n));
  EXPECT_EQ(progress.back(), std::make_pair(-2, 0));

  int code = -1;
  const auto back = Load((dir / "s.abr").string(), code);
  ASSERT_EQ(code, kCellReadOk);
  EXPECT_EQ(back->mwlFormat, 0);
  EXPECT_EQ(back->cellInfo.flags & (kCellMultiWavelength | kCellMwlDeconvolved), kCellMwlDeconvolved);
  EXPECT_TRUE(back->cellInfo.badScanSet.empty());
  EXPECT_EQ(back->columnWavelengths, (std::map<uint16_t, uint16_t>{{0, 0}}));
  EXPECT_EQ(back->nDeconvSpecies, 0);
  ASSERT_EQ(back->ScanCount(), n);
  const auto& points = back->scans[2].columns[0].points;
  ASSERT_EQ(points.size(), 2u);  // the trailing no-value marks are dropped
  EXPECT_FLOAT_EQ(points[0].signal, 0.2f);
  EXPECT_FLOAT_EQ(points[0].radius, run.scans[2].columns[0].points[0].radius);
  EXPECT_EQ(back->scans[2].columns[0].jitterAdjust, 0.0f);
}

}  // namespace
}  // namespace brunvel
