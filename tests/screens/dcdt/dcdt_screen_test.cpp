// The dc/dt screen without its window: a read's run taken with its solvent
// and units, the dc/dt job from its one input to its one result, the weight
// averages over a typed range, and the report that names the range those
// averages were computed over, on a run of one species of known s.
#include "screens/dcdt/dcdt_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "core/data/services/job_gate.h"
#include "files/cell_data_file_format.h"
#include "files/cell_data_file_reader.h"
#include "files/cell_data_file_writer.h"
#include "files/control/bit_set_text.h"
#include "files/experiment_database.h"
#include "tests/support/files/cell_data_file_test_runs.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

constexpr int kRpm = 50000, kScans = 20, kPoints = 600;
constexpr double kMeniscus = 6.0, kBase = 7.2, kS = 5e-13, kD = 1e-7;

// An interference run of one species with a Faxen boundary, plateau diluted
// radially, scans every 300 s from 600 s.
std::shared_ptr<CellScanData2> BoundaryRun() {
  auto run = std::make_shared<CellScanData2>();
  CellInfo& info = run->cellInfo;
  info.dataType = 'P';
  info.nSpeeds = 1;
  info.speedForScans[0] = kRpm;
  info.xMeniscus[0] = static_cast<float>(kMeniscus);
  info.xCellBase[0] = static_cast<float>(kBase);
  info.viscRatio = 1.0f;
  info.density = static_cast<float>(kWaterDensity);
  info.psv = static_cast<float>(kReferencePartialSpecificVolume);
  const double omegaSq = std::pow(AngularVelocityFromRpm(kRpm), 2);
  for (int k = 0; k < kScans; ++k) {
    const double t = 600.0 + 300.0 * k;
    ScanRecord& scan = run->ScanAppend();
    scan.params.speedRpm = scan.params.speedRpmNominal = kRpm;
    scan.params.elapsedSec = static_cast<int32_t>(t);
    scan.params.w2t = static_cast<float>(omegaSq * t);
    scan.params.scanNum = static_cast<int16_t>(k + 1);
    scan.params.nPoints = kPoints;
    const double boundary = kMeniscus * std::exp(omegaSq * kS * t), width = 2 * std::sqrt(kD * t);
    std::vector<ScanPoint> points;
    for (int i = 0; i < kPoints; ++i) {
      const double r = kMeniscus + (kBase - kMeniscus) * (i + 0.5) / kPoints;
      const double value = 3.0 * std::exp(-2 * omegaSq * kS * t) * 0.5 * std::erfc((boundary - r) / width);
      points.push_back({static_cast<float>(r), static_cast<float>(value), 0.0f, 0.0f});
    }
    scan.columns.emplace_back().points = std::move(points);
  }
  info.numScansTaken = kScans;
  return run;
}

class DcdtScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PreferenceTableInit();
    PreferenceDefaultsSet(PreferencesTable);
  }
  void TearDown() override { DcdtScreen::ResultsRelease(); }

  // The screen with the run read and dc/dt done, as the window runs it.
  DcdtDoneView Analysed(DcdtScreen& screen) {
    EXPECT_EQ(screen.RunTake(0, BoundaryRun(), false), 0);
    screen.DefaultScansChoose(-1);
    screen.AnalysisReset();
    std::string refusal;
    JobGateHold hold = JobGate::begin("The dc/dt computation", kDcdtJob, refusal);
    EXPECT_TRUE(hold) << refusal;
    return screen.DcdtResultTake(DcdtJobExecute(screen.DcdtJobInputOf(path_)));
  }

  testing::TempDir dir_;
  std::string path_ = (dir_.path() / "boundary.abr").string();
  testing::ScriptedAnswerer answerer_;
  testing::ScopedCorePrompt prompts_{answerer_};
};

TEST_F(DcdtScreenTest, AReadRunBringsItsSolventAndUnitsAndAnEquilibriumRunIsRefused) {
  DcdtScreen screen(thePreferences.plotOptions);
  auto equilibrium = BoundaryRun();
  equilibrium->cellInfo.flags |= kCellEquilibrium;
  EXPECT_EQ(screen.RunTake(0, equilibrium, false), kDcdtReadEquilibrium);
  EXPECT_EQ(screen.RunTake(7, nullptr, false), 7);
  EXPECT_EQ(screen.Run(), nullptr);
  auto run = BoundaryRun();
  run->cellInfo.viscRatio = 1.1f;
  ASSERT_EQ(screen.RunTake(0, run, false), 0);
  EXPECT_EQ(screen.ConcUnits(), "fringes");
  EXPECT_FLOAT_EQ(static_cast<float>(screen.ViscosityRatio()), 1.1f);
  // Water and the reference v-bar: the viscosity alone.
  EXPECT_NEAR(screen.DcdtJobInputOf(path_).records.sStarFactor, 1.1, 1e-6);
  EXPECT_EQ(screen.WavelengthMask(), std::vector<bool>{true});
}

TEST_F(DcdtScreenTest, ARunIsAnalysedWithTheSolventItsFileGivesAndWatersWithoutEntries) {
  // The run stored with the solvent typed as experiment information, and
  // without any, read as the screen's read job reads it.
  ExperimentDatabase database;
  database.nFields = static_cast<uint32_t>(ExperimentStandardFieldsFill(database.experimentFields));
  ExperimentFieldKindsFromNames(database);
  const std::vector<int32_t> kinds = ExperimentDatabaseKinds(database);
  const auto storedAndRead = [&](bool withSolvent) {
    auto run = BoundaryRun();
    if (withSolvent) {
      run->ExperimentFieldSet(kFieldKindViscosityRatio, 1, 1.02, false, kinds);
      run->ExperimentFieldSet(kFieldKindDensity, 1, 1.005, false, kinds);
      run->ExperimentFieldSet(kFieldKindPartialSpecificVolume, 1, 0.73, false, kinds);
    }
    std::string error;
    EXPECT_TRUE(CellDataFileWrite(testruns::Request(false), *run, *run, path_, error, database)) << error;
    std::unique_ptr<CellScanData2> read;
    uint32_t tags = 0, status = 0;
    EXPECT_EQ(CellDataFileLoad(path_, true, true, true, false, tags, read, status, nullptr, {}, database), 0);
    return std::shared_ptr<CellScanData2>(std::move(read));
  };
  DcdtScreen screen(thePreferences.plotOptions);
  ASSERT_EQ(screen.RunTake(0, storedAndRead(true), false), 0);
  // The file holds 32-bit values.
  const double viscosity = 1.02f, density = 1.005f, vbar = 0.73f;
  EXPECT_DOUBLE_EQ(screen.ViscosityRatio(), viscosity);
  EXPECT_DOUBLE_EQ(screen.Density(), density);
  EXPECT_DOUBLE_EQ(screen.Vbar(), vbar);
  // s20,w = s* x ηr x 0.27628325 / (1 - v̄ρ): water (ρ 0.99823, v̄ 0.725) makes 1-v̄ρ = 0.27628325.
  EXPECT_NEAR(screen.DcdtJobInputOf(path_).records.sStarFactor, viscosity * 0.27628325 / (1 - vbar * density), 1e-7);

  ASSERT_EQ(screen.RunTake(0, storedAndRead(false), false), 0);
  EXPECT_DOUBLE_EQ(screen.ViscosityRatio(), 1.0);
  EXPECT_FLOAT_EQ(static_cast<float>(screen.Density()), 0.99823f);
  EXPECT_FLOAT_EQ(static_cast<float>(screen.Vbar()), 0.725f);
  EXPECT_NEAR(screen.DcdtJobInputOf(path_).records.sStarFactor, 1.0, 1e-6);
}

TEST_F(DcdtScreenTest, TheAveragesOverATypedRangeAreThoseOfTheSpeciesAndTheReportNamesTheirRange) {
  DcdtScreen screen(thePreferences.plotOptions);
  screen.ModeSet(false);
  const DcdtDoneView view = Analysed(screen);
  ASSERT_EQ(screen.DcdtResult().status, 0);
  EXPECT_EQ(view.firstScanSpan.rfind("Scan ", 0), 0u);

  // From 1 to 13 S: the whole boundary, whose weight average is its s.
  screen.AvgRangeSet(1, 13);
  screen.DcdtAveragesCompute();
  const WtAvgListRows list = screen.WtAvgList();
  EXPECT_TRUE(list.enabled);
  EXPECT_NEAR(screen.WtAvgCo(0).sw / kS, 1.0, 0.02);
  EXPECT_EQ(screen.AveragedRange(), (std::array<double, 2>{1, 13}));

  // "Averages" empties the range until a band is dragged; the averages shown
  // keep the range they were computed over, which the report states.
  screen.AvgRangeClear();
  const std::string report = (dir_.path() / "report.txt").string();
  ASSERT_EQ(screen.ReportWrite(path_, report, "", true), 0);
  std::ifstream file(report);
  std::string line, header;
  while (std::getline(file, line))
    if (line.find("Averages computed from") != std::string::npos) header = line;
  EXPECT_NE(header.find("Averages computed from 1.000 to 13.000 S"), std::string::npos) << header;
  // The control file stored now keeps that range too, for Last to show again.
  const DcdtControlValues stored = screen.ControlValuesOf(dir_.path().string(), path_, NO_VALUE, false);
  EXPECT_EQ(stored.xAvgRange0, 1);
  EXPECT_EQ(stored.xAvgRange1, 13);

  // A redraw lists the same averages; a new file has none until a range is chosen.
  EXPECT_EQ(screen.WtAvgList().rows, list.rows);
  EXPECT_EQ(screen.AveragedRange(), (std::array<double, 2>{1, 13}));
  screen.AnalysisReset();
  EXPECT_EQ(screen.WtAvgList().rows.back(), "Select a range for averages");
  EXPECT_EQ(screen.AveragedRange()[0], NO_VALUE);
}

// The default choice of a run of twenty scans is its two middle ones: one
// pair, one dc/dt curve and no spread to take an error from, so the averages
// carry no "±" on the screen and "[none]" in the report. Four scans (two
// pairs, whose curves differ) give each average its error.
TEST_F(DcdtScreenTest, OnePairOfScansGivesAveragesWithoutAnError) {
  DcdtScreen screen(thePreferences.plotOptions);
  screen.ModeSet(false);
  Analysed(screen);
  ASSERT_EQ(screen.DcdtResult().status, 0);
  ASSERT_EQ(screen.ScansTaken(), 2);
  screen.AvgRangeSet(1, 13);
  screen.DcdtAveragesCompute();
  const std::vector<std::string> onePair = screen.WtAvgList().rows;
  ASSERT_GT(onePair.size(), 4u);
  EXPECT_EQ(onePair[2].rfind("Sw  =", 0), 0u) << onePair[2];
  for (const std::string& row : onePair) EXPECT_EQ(row.find("\u00b1"), std::string::npos) << row;
  EXPECT_NEAR(screen.WtAvgCo(0).sw / kS, 1.0, 0.02);
  const std::string report = (dir_.path() / "one_pair.txt").string();
  ASSERT_EQ(screen.ReportWrite(path_, report, "", true), 0);
  std::ifstream file(report, std::ios::binary);
  std::string line, sw;
  while (std::getline(file, line))
    if (line.rfind("Sw   =", 0) == 0 && sw.empty()) sw = line;
  EXPECT_NE(sw.find("[none]"), std::string::npos) << sw;

  // Scans 9 to 12: two pairs.
  std::vector<uint32_t> words(1, 0u);
  for (int k = 8; k < 12; ++k) words[0] |= 1u << k;
  ASSERT_TRUE(screen.StoredScansApply(kScans, BitSetToText(kScans, words)));
  std::string refusal;
  {
    JobGateHold hold = JobGate::begin("The dc/dt computation", kDcdtJob, refusal);
    ASSERT_TRUE(hold) << refusal;
    screen.DcdtResultTake(DcdtJobExecute(screen.DcdtJobInputOf(path_)));
  }
  ASSERT_EQ(screen.ScansTaken(), 4);
  screen.AvgRangeSet(1, 13);
  screen.DcdtAveragesCompute();
  const std::vector<std::string> twoPairs = screen.WtAvgList().rows;
  EXPECT_NE(twoPairs[2].find("\u00b1"), std::string::npos) << twoPairs[2];
  EXPECT_GT(screen.WtAvgCo(0).swError, 0);
  EXPECT_NE(screen.WtAvgCo(0).swError, NO_VALUE);
}

}  // namespace
}  // namespace brunvel
