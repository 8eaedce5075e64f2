// The core's reads of cell data files: a stored run handed over into the read
// buffers, RUNINFO and CELLDATAXFER; weights, bad scans, the equilibrium blank
// shift, the experiment texts, extents, and a missing file.
#include "files/cell_data_core_read.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "config/preference_set.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/services/cell_data_fetch.h"
#include "core/data/services/progress_services.h"
#include "core/data/services/run_data_services.h"
#include "files/cell_data_core_services.h"
#include "files/cell_data_file_writer.h"
#include "tests/support/scoped_table.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

using CELLDATA::CELLDATAXFER;

TEST(CellDataCoreRead, PointWeightsFromStandardDeviations) {
  auto weights = [](std::vector<float> deviations, bool own = true, double fallback = 0.5) {
    std::vector<ScanPoint> points;
    for (float d : deviations) points.push_back({6.0f, 1.0f, 0.0f, d});
    return PointWeights(points, own, fallback);
  };
  EXPECT_NEAR(weights({0.2f, 0.0f, 0.4f})[1], 1.0 / 0.09, 1e-3);  // between two: their mean
  EXPECT_NEAR(weights({0.0f, 0.0f, 0.5f})[0], 1.0 / 0.25, 1e-4);  // the next positive one
  EXPECT_NEAR(weights({0.3f, 0.0f})[1], 1.0 / 0.09, 1e-3);        // the previous one
  EXPECT_NEAR(weights({0.0f, 0.0f})[1], 1.0 / 0.25, 1e-4);        // the default
  EXPECT_NEAR(weights({0.1f}, false)[0], 4.0, 1e-5);              // the default without point weights
  EXPECT_EQ(weights({0.0f}, true, 0.0)[0], 0.0f);                 // no infinite weights
}

TEST(CellDataCoreRead, ExperimentTextsKeepToTheirList) {
  const std::vector<ExperimentFieldText> fields = {
      {"Buffer", 0, {{3, "PBS"}}}, {"Notes", 0, {}}, {"Density", 3, {}}, {"Protein", 0, {{2, "BSA"}}}};
  ExperimentInfo info;
  auto add = [&info](uint8_t field, int16_t index, double value, std::string text) {
    info.field[info.n] = field;
    info.index[info.n] = index;
    info.value[info.n] = value;
    info.text[info.n] = std::move(text);
    ++info.n;
  };
  add(0, 3, 0.0, "");
  for (int k = 0; k < 12; ++k) add(1, 0, 0.0, std::string(300, static_cast<char>('a' + k)));
  add(2, kExperimentEntryNumber, 1.005, "");
  add(3, -2, 0.5, "");
  std::array<char, 1500> list{};
  ExperimentTextListBuild(info, fields, list);
  std::vector<std::string> items;
  for (size_t at = 0; list[at] != '\0'; at += items.back().size() + 1) items.emplace_back(list.data() + at);
  // Each text is cut to 129 characters; the twelfth note would pass 1,500
  // bytes and is left out, the shorter items after it still fit.
  ASSERT_EQ(items.size(), 14u);
  EXPECT_EQ(items[0], "Buffer: PBS");
  EXPECT_EQ(items[1], "Notes: " + std::string(122, 'a'));
  EXPECT_EQ(items[11].substr(0, 8), "Notes: k");
  EXPECT_EQ(items[12], "Density: 1.005000");
  EXPECT_EQ(items[13], "Protein: 0.500000 mg/ml BSA");
}

// A run of four absorbance scans at 280 nm, points with standard deviations.
CellScanData2 StoredRun() {
  CellScanData2 run;
  run.cellInfo.dataType = 'R';
  run.cellInfo.flags |= kCellStdDev;
  run.cellInfo.cellNum = 2;
  run.cellInfo.scan0Number = 5;
  run.cellInfo.xMeniscus[0] = 5.9f;
  run.cellInfo.xCellBase[0] = 7.2f;
  run.cellInfo.xFitRange0 = 5.95f;
  run.cellInfo.xFitRange1 = 7.1f;
  run.TitleDescriptionSet("Lysozyme run");
  std::memcpy(run.title.centrifugeRunDate, "20261214", 8);
  std::memcpy(run.title.centrifugeRunTime, "101500", 6);
  const uint16_t wavelength = 2800;
  run.WavelengthsSet(1, &wavelength);
  for (int s = 0; s < 4; ++s) {
    ScanRecord& scan = run.ScanAppend();
    scan.params = {
        50000, 50000, 600 * (s + 1), 20.0f + s, 1.0e10f * (s + 1), 280.0f, 1, static_cast<int16_t>(5 + s), 3, 0, 0, 0};
    ScanColumn& column = scan.columns.emplace_back();
    for (int i = 0; i < 3; ++i) column.points.push_back({6.0f + 0.1f * i, 0.1f * (s + 1) + 0.01f * i, 0.0f, 0.1f});
  }
  run.cellInfo.numScansTaken = 4;
  run.cellInfo.nSpeeds = 1;
  run.cellInfo.speedForScans[0] = 50000;
  run.cellInfo.badScanSet = {2};
  return run;
}

class CoreReadFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CELLDATA::R_XL.deallocate();
    CELLDATA::Y_XL.deallocate();
    CELLDATA::W_XL.deallocate();
    ASSERT_EQ(CELLDATA::R_XL.allocate(3, 4), 0);
    ASSERT_EQ(CELLDATA::Y_XL.allocate(3, 1, 4), 0);
    ASSERT_EQ(CELLDATA::W_XL.allocate(3, 1, 4), 0);
    CELLDATAXFER = CELLDATA::CELLDATAXFERTYPE{};
    args.run = 3;
    args.option = -1;
    args.scanSelection = selection;
    args.wavelengths = wavelengths;
    args.settings = &weight;
    args.pointArraysCleared = 1;
    args.radii = &CELLDATA::R_XL;
    args.values = &CELLDATA::Y_XL;
    args.weights = &CELLDATA::W_XL;
    args.words = &words;
    args.multiWavelengthBlock = blank.get();
    weight.type = 3;
    weight.stdDev = 0.2;
    weight.useError = 1;
  }
  void TearDown() override {
    CELLDATA::R_XL.deallocate();
    CELLDATA::Y_XL.deallocate();
    CELLDATA::W_XL.deallocate();
  }

  std::vector<int32_t> selection = std::vector<int32_t>(307, 0);
  std::vector<int32_t> wavelengths = {2800, 2300};
  RUNINFO::CELLWEIGHTTYPE weight;
  CELLDATA::CellDataReaderWords words;
  std::unique_ptr<BlankInfo> blank = std::make_unique<BlankInfo>();
  CELLDATA::CellDataFileReadArgs args;
};

TEST_F(CoreReadFixture, StoredFileFillsTheCoreRecords) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  CellScanData2 run = StoredRun();
  CellDataWriteRequest request;
  request.description = "Lysozyme run";
  std::string error;
  const std::string path = (dir / "cell2.abr").string();
  ASSERT_TRUE(CellDataFileWrite(request, run, run, path, error)) << error;

  selection[0] = 0b1111;  // every scan; scan 2 is marked bad in the cell
  args.path = path;
  std::vector<bool> wavelengthPlotEnabled;
  progressServices().fitToolbarWavelengthPlotEnable = [&](bool enable) { wavelengthPlotEnabled.push_back(enable); };
  CELLDATAFILEREAD(args, {});
  progressServices().fitToolbarWavelengthPlotEnable = nullptr;
  ASSERT_EQ(args.status, 0);
  EXPECT_EQ(wavelengthPlotEnabled, std::vector<bool>{false});  // one wavelength: nothing to choose
  EXPECT_EQ(CELLDATAXFER.NSCANSREAD, 3);
  EXPECT_EQ(CELLDATAXFER.SCANNUMBER(3), 8);
  EXPECT_EQ(CELLDATAXFER.SCANELAPSEDSEC(2), 1200);
  EXPECT_FLOAT_EQ(static_cast<float>(CELLDATAXFER.SCANW2T(3)), 4.0e10f);
  EXPECT_DOUBLE_EQ(CELLDATAXFER.SCANTEMPDEGC(1), 20.0);
  EXPECT_EQ(CELLDATAXFER.SCANNPOINTS(1), 3);
  EXPECT_EQ(CELLDATAXFER.NUMSCANSTAKEN, 4);
  EXPECT_EQ(CELLDATAXFER.CELLNUM, 2);
  EXPECT_EQ(CELLDATAXFER.XF_DATATYPE, 'R');
  EXPECT_EQ(CELLDATAXFER.NWAVELENGTHSFILE, 1);
  EXPECT_FLOAT_EQ(static_cast<float>(CELLDATAXFER.MENISCUSBYSPEED(1)), 5.9f);
  EXPECT_FLOAT_EQ(static_cast<float>(CELLDATAXFER.FITRANGE1READ), 7.1f);
  EXPECT_EQ(CELLDATAXFER.RUNDESCRREAD.trimmed(), "Lysozyme run");
  EXPECT_EQ(words.word13, 4);  // the scans of the stage
  EXPECT_EQ(words.word28, 0);
  EXPECT_EQ(words.word29, 5);
  EXPECT_EQ(words.word30, 8);
  EXPECT_DOUBLE_EQ(weight.stdDev, 0.2);  // the run's default deviation, kind 3: its own
  // Points of the copied scans 0, 1 and 3; the missing wavelength 230 nm gets none.
  EXPECT_FLOAT_EQ(CELLDATA::R_XL(2, 3), 6.1f);
  EXPECT_FLOAT_EQ(CELLDATA::Y_XL(3, 1, 3), 0.42f);
  EXPECT_NEAR(CELLDATA::W_XL(1, 1, 1), 100.0f, 1e-2);
  EXPECT_EQ(CELLDATA::Y_XL(1, 1, 4), 0.0f);
  EXPECT_DOUBLE_EQ(RUNINFO::DENSITY(3), 0.99823);  // defaults without experiment information
  EXPECT_EQ(RUNINFO::ISMULTIWL(3), 0);

  // With the bad scans kept, all four are copied.
  args.readFlag = 1;
  CELLDATAFILEREAD(args, {});
  EXPECT_EQ(CELLDATAXFER.NSCANSREAD, 4);
}

TEST_F(CoreReadFixture, MissingFileLeavesEverythingUntouched) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  testing::TempDir dir;
  CELLDATAXFER.NSCANSREAD = 77;
  CELLDATA::Y_XL(1, 1, 1) = 9.0f;
  words.word28 = 5;
  const std::string path = (dir / "absent.abr").string();
  args.path = path;
  CELLDATAFILEREAD(args, {});
  EXPECT_EQ(args.status, 1);
  EXPECT_EQ(words.word28, 0);
  EXPECT_EQ(CELLDATAXFER.NSCANSREAD, 77);
  EXPECT_EQ(CELLDATA::Y_XL(1, 1, 1), 9.0f);
}

// An equilibrium fit of a run with a blank set: selection bit 0 addresses the
// blank-corrected scan appended after the data and blank scans.
TEST_F(CoreReadFixture, EquilibriumBlankShift) {
  CellScanData2 run = StoredRun();
  run.cellInfo.badScanSet.clear();
  run.cellInfo.flags |= kCellEquilibrium;
  run.blankInfo.nDataScans = 2;
  run.blankInfo.dataScansToAverage[0] = 0b11;
  run.blankInfo.nBlankScans = 2;
  run.blankInfo.nBlankSets = 1;
  run.blankInfo.blankSets[0].nScans = 2;
  run.blankInfo.blankSets[0].scansToAverage[0] = 0b10;  // the second blank scan, scan 3
  ASSERT_EQ(CELLDATA::R_XL.deallocate(), 0);
  ASSERT_EQ(CELLDATA::R_XL.allocate(3, 5), 0);
  selection[0] = 1;
  args.equilibriumFit = 1;
  CellDataRunHandOver(args, run, {});
  ASSERT_EQ(args.status, 0);
  EXPECT_EQ(run.ScanCount(), 5);
  EXPECT_EQ(CELLDATAXFER.NUMSCANSTAKEN, 5);
  ASSERT_EQ(CELLDATAXFER.NSCANSREAD, 1);
  // Mean of scans 0 and 1 less scan 3: (0.1 + 0.2) / 2 - 0.4 at the first point.
  EXPECT_NEAR(CELLDATA::Y_XL(1, 1, 1), -0.25f, 1e-6);
  EXPECT_EQ(reinterpret_cast<BlankInfo*>(blank.get())->nDataScans, 2);
}

TEST_F(CoreReadFixture, MultiWavelengthRunOffersTheWavelengthPlot) {
  CellScanData2 run = StoredRun();
  run.mwlFormat = 4;
  std::vector<bool> wavelengthPlotEnabled;
  progressServices().fitToolbarWavelengthPlotEnable = [&](bool enable) { wavelengthPlotEnabled.push_back(enable); };
  selection[0] = 1;
  CellDataRunHandOver(args, run, {});
  progressServices().fitToolbarWavelengthPlotEnable = nullptr;
  EXPECT_EQ(wavelengthPlotEnabled, std::vector<bool>{true});
}

// Points that do not fit the core's arrays are never written past them.
TEST_F(CoreReadFixture, ArraysTooSmallForThePoints) {
  CellScanData2 run = StoredRun();
  ASSERT_EQ(CELLDATA::Y_XL.deallocate(), 0);
  ASSERT_EQ(CELLDATA::Y_XL.allocate(2, 1, 4), 0);
  selection[0] = 1;
  CellDataRunHandOver(args, run, {});
  EXPECT_EQ(args.status, kCellDataPointsDoNotFit);
}

// The core's own fetch through the installed services: the file's counts, then
// its run into RUNINFO.
TEST_F(CoreReadFixture, CoreFetchThroughTheServiceTable) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  CellScanData2 run = StoredRun();
  CellDataWriteRequest request;
  std::string error;
  const std::string path = (dir / "cell2.abr").string();
  ASSERT_TRUE(CellDataFileWrite(request, run, run, path, error)) << error;
  const testing::ScopedTable<RunDataServices> table(runDataServices());
  InstallRunDataServices();
  const RunDataJob job(std::make_shared<const CellDataJobSettings>());
  const RunDataJobBinding running(job);

  std::string padded = path;
  padded.resize(260, ' ');
  int32_t status = -1;
  CELLDATA::CELLDATASUMMARY summary;
  runDataServices().cellDataFileSummaryRead(status, padded.c_str(), 260, summary);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(summary.NTIMES, 4);
  EXPECT_EQ(summary.MAXPOINTS, 3);

  std::vector<double> temperatures(kMaxScans), times(kMaxScans);
  std::vector<int32_t> speeds(kMaxScans), numbers(kMaxScans), elapsed(kMaxScans);
  CELLDATA::CellDataRunValues values;
  values.temperatures = temperatures;
  values.times = times;
  values.speeds = speeds;
  values.scanNumbers = numbers;
  values.elapsedSeconds = elapsed;
  selection[0] = 0b1011;
  // The hand-over arrays start unallocated, whatever an earlier test left.
  RUNINFO::WLFITTEMP_FREE(0);
  RUNINFO::WAVELENGTHFLAGS.deallocate();
  ASSERT_EQ(RUNINFO::WLFITTEMP.allocate(2), 0);
  ASSERT_EQ(RUNINFO::WLFITTEMP(2).WAVELENGTHS.allocate(1), 0);
  RUNINFO::WLFITTEMP(2).WAVELENGTHS(1) = 2800;
  ASSERT_EQ(RUNINFO::WAVELENGTHFLAGS.allocate(1, 2), 0);
  CELLDATA::CELLDATA_FETCH(2, padded, selection, -1, 0, 0, 0, &weight, status, values, words, blank.get());
  RUNINFO::WLFITTEMP_FREE(0);
  RUNINFO::WAVELENGTHFLAGS.deallocate();
  ASSERT_EQ(status, 0);
  EXPECT_EQ(RUNINFO::NSCANS(2), 3);
  EXPECT_EQ(RUNINFO::NPOINTSEXP(3, 2), 3);
  EXPECT_NEAR(RUNINFO::TAVG(2), (20.0 + 21.0 + 23.0) / 3 + 273.15, 1e-9);
  EXPECT_EQ(numbers[2], 8);
  EXPECT_EQ(values.cellNumber, 2);
  EXPECT_FLOAT_EQ(CELLDATA::Y_XL(2, 1, 3), 0.41f);
}

// The services read with the settings of the job the core is running, on
// whichever thread reads for it (its own or one of its parallel region), and
// a preference committed while the job runs does not reach them. Two jobs on
// one pool of threads each read with their own; outside a job nothing is read.
TEST_F(CoreReadFixture, EachJobReadsWithItsOwnSettingsOnEveryThreadItUses) {
  testing::TempDir dir;
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  CellScanData2 run = StoredRun();
  CellDataWriteRequest request;
  std::string error;
  const std::string path = (dir / "cell2.abr").string();
  ASSERT_TRUE(CellDataFileWrite(request, run, run, path, error)) << error;
  const testing::ScopedTable<RunDataServices> table(runDataServices());
  InstallRunDataServices();

  const auto jobOf = [](double stdDev, double compressibility) {
    PreferenceSet preferences;
    preferences.stdDevAbsorbanceScans = stdDev;
    preferences.ComprChoiceSV = 2;
    preferences.ComprValueSV = compressibility;
    return RunDataJob(std::make_shared<const CellDataJobSettings>(
        CellDataJobSettingsFromPreferences(preferences, ExperimentDatabase{})));
  };
  const struct {
    RunDataJob job;
    double stdDev;
    double compressibility;
  } jobs[] = {{jobOf(0.004, 3.5e-5), 0.004, 3.5e-5}, {jobOf(0.007, 1.5e-5), 0.007, 1.5e-5}};
  const auto read = [&] {
    selection[0] = 1;
    args.path = path;
    args.status = -1;
    weight.type = 1;  // the default deviation of the data type
    weight.stdDev = 0.0;
    words.word33 = 4;  // a velocity analysis
    runDataServices().cellDataFileRead(args);
  };

  const PreferenceSet before = thePreferences;
  thePreferences.stdDevAbsorbanceScans = 0.5;
  thePreferences.ComprValueSV = 9.0;
  for (const auto& k : jobs) {
    SCOPED_TRACE(k.stdDev);
    std::thread worker([&] {
      const RunDataJobBinding running(k.job);
      read();
      ASSERT_EQ(args.status, 0);
      EXPECT_DOUBLE_EQ(weight.stdDev, k.stdDev);
      EXPECT_DOUBLE_EQ(RUNINFO::RUNCOMPRESSIBILITY(3), k.compressibility);
      // A thread the job starts reads with the same settings.
      std::thread([&] { read(); }).join();
      EXPECT_DOUBLE_EQ(weight.stdDev, k.stdDev);
    });
    worker.join();
  }
  thePreferences = before;
  EXPECT_NEAR(CELLDATA::W_XL(1, 1, 1), 1.0 / (0.1 * 0.1), 1e-2);  // the points' own deviations

  read();
  EXPECT_EQ(args.status, CELLDATA::kFetchNoReader) << "no job runs: nothing is read with settings nobody chose";
}

TEST(CellDataCoreRead, ExperimentFieldsOfTheDatabase) {
  auto database = std::make_unique<ExperimentDatabase>();
  database->nFields = 2;
  database->experimentFields[0].name = "Buffer";
  database->experimentFields[0].nChoices = 2;
  database->experimentFields[0].code[0] = 4;
  database->experimentFields[0].description[0] = "Tris";
  database->experimentFields[0].code[1] = ExperimentField::kUnusedCode;
  database->experimentFields[1].name = "Density";
  database->experimentFields[1].kind = 3;
  const std::vector<ExperimentFieldText> texts = ExperimentFieldTexts(*database);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].name, "Buffer");
  EXPECT_EQ(texts[0].choices, (std::map<int32_t, std::string>{{4, "Tris"}}));
  EXPECT_EQ(texts[1].kind, 3);
}

}  // namespace
}  // namespace brunvel
