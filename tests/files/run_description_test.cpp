// Run descriptions and simulation addenda as exact texts: scan counts, speed
// stages and the tolerance between them, optics, the solvent line, the
// species' texts of the screen, and the addendum of a simulated run.
#include <gtest/gtest.h>

#include <cstring>

#include "core/data/values/core_capacities.h"
#include "files/cell_scan_data.h"
#include "files/run_description.h"

namespace brunvel {
namespace {

// A run of scans numbered from 1 at the given speeds.
CellScanData2 RunAtSpeeds(const std::vector<int>& speeds) {
  // Scan s gets number s + 1 and its own speed, while the header describes just one speed. The
  // tests with several stages show that stages are worked out from the scans and not from nSpeeds.
  CellInfo info;
  info.scan0Number = 1;
  info.cellNum = 2;
  info.dataType = 'R';
  info.waveLengthNm = 280.0f;
  info.tempDegC = 20.0f;
  info.density = 0.99823f;
  info.viscRatio = 1.0f;
  info.nSpeeds = 1;
  // An empty list of speeds has no first element to read, hence the 0.
  info.speedForScans[0] = speeds.empty() ? 0 : speeds[0];
  CellScanData2 run(info);
  for (size_t s = 0; s < speeds.size(); ++s) {
    ScanRecord& scan = run.ScanAppend();
    scan.params.scanNum = static_cast<int16_t>(s + 1);
    scan.params.speedRpm = speeds[s];
  }
  // With an empty source name the description has no "Scans from" line, so the exact texts below
  // can end with the solvent line.
  run.sourceName.clear();
  return run;
}

// The text for the density and viscosity set in RunAtSpeeds. Changing those values there means
// changing this text too.
const std::string kSolvent = ".  Density = 0.99823  Viscosity ratio = 1  Compressibility = [none]";

TEST(RunDescription, OneStageRunsNameTheirSpeedAndCount) {
  // A single scan is written as "1 scan", more as "30 scans". When one stage covers the run, its
  // speed stands in this sentence and no list of stages follows.
  EXPECT_EQ(RunDescriptionBuild(RunAtSpeeds({50000}), "Test run", 0, {}, {}),
            "Test run\nFirst scan is 1; 1 scan taken at 50000 RPM.  Sedimentation velocity run.\nCell 2, absorbance, "
            "280.0 nm  Temp = 20.0 deg C" + kSolvent);
  EXPECT_EQ(RunDescriptionBuild(RunAtSpeeds(std::vector<int>(30, 42000)), "Test run", 0, {}, {}),
            "Test run\nFirst scan is 1; 30 scans taken at 42000 RPM.  Sedimentation velocity run.\nCell 2, absorbance, "
            "280.0 nm  Temp = 20.0 deg C" + kSolvent);
}

TEST(RunDescription, SeveralStagesAreListedOnTheSecondLine) {
  std::vector<int> speeds(10, 50000);
  // resize keeps the first ten speeds and adds twenty of 40000, which gives the stages 1-10 and
  // 11-30.
  speeds.resize(30, 40000);
  CellScanData2 run = RunAtSpeeds(speeds);
  run.cellInfo.flags = kCellEquilibrium | kCellMwlDeconvolved;
  run.cellInfo.dataType = 'P';
  // For this interference run with wavelength 0, neither wavelength nor temperature appears in the
  // text, although the temperature is still 20.
  run.cellInfo.waveLengthNm = 0.0f;
  // The blanks at both ends must be trimmed, while the one inside the path stays.
  run.sourceName = "  /data/run 7/  ";
  EXPECT_EQ(RunDescriptionBuild(run, "Eq", 0, {}, {}),
            "Eq\nFirst scan is 1; 30 scans taken.  Equilibrium run. Scans deconvolved from MWL input\nCell 2, "
            "interference" + kSolvent + "\nScans  1-10: 50000 RPM  11-30: 40000 RPM\nScans from /data/run 7/");

  // Every third stage begins a new line.
  const std::string four = RunDescriptionBuild(RunAtSpeeds({10000, 20000, 30000, 40000}), "x", 0, {}, {});
  EXPECT_NE(four.find("\nScans  1-1: 10000 RPM  2-2: 20000 RPM  3-3: 30000 RPM\n  4-4: 40000 RPM"), std::string::npos)
      << four;
}

TEST(RunDescription, SpeedToleranceDecidesWhereAStageBegins) {
  // A scan stays in its stage while its speed differs by no more than the tolerance: 30 fits
  // within 50, 51 does not. A negative tolerance is not taken by its size, or -5 would join 50000
  // and 50002.
  const struct {
    std::vector<int> speeds;
    int32_t tolerance;
    bool oneStage;
  } cases[] = {
      {{50000, 50001, 50000}, 0, true},  // 0 counts as 1 rpm
      {{50000, 50002}, 0, false},
      {{50000, 50002}, -5, false},
      {{50000, 50030}, 50, true},
      {{50000, 50051}, 50, false},
  };
  for (const auto& c : cases) {
    RunDescriptionSettings settings;
    settings.speedTolerance = c.tolerance;
    const std::string text = RunDescriptionBuild(RunAtSpeeds(c.speeds), "x", 0, {}, settings);
    // The two checks are opposites: the speed stands either in the opening sentence or in the list
    // of stages, not in both.
    EXPECT_EQ(text.find(" at 50000 RPM") != std::string::npos, c.oneStage) << text;
    EXPECT_EQ(text.find("\nScans  1-") == std::string::npos, c.oneStage) << text;
  }
}

// A run lists as many stages as its header holds; the last of them ends where
// the next would begin, never taking in scans at later speeds.
TEST(RunDescription, StagesPastTheHeadersTwentyAreLeftOut) {
  // Speeds rise by 1000 per scan, so stage k runs at 9000 + 1000 k: stage 20 at 29000 and stage 22
  // at 31000. The last scan repeats 31000.
  std::vector<int> speeds;
  for (int k = 0; k < 22; ++k) speeds.push_back(10000 + 1000 * k);
  speeds.push_back(31000);  // scan 23 stays in stage 22
  const std::string text = RunDescriptionBuild(RunAtSpeeds(speeds), "x", 0, {}, {});
  // Stage 20 must end at scan 20. If it took in the later scans, it would read 20-23 and give a
  // wrong speed for three of them.
  EXPECT_NE(text.find("\n  19-19: 28000 RPM  20-20: 29000 RPM"), std::string::npos) << text;
  EXPECT_EQ(text.find("21-"), std::string::npos) << text;
}

TEST(RunDescription, ScansAtRestBeginNoStage) {
  // With all speeds at 0 there is no stage to name, so the sentence has a count but no speed, and
  // the list of stages is left out.
  const std::string text = RunDescriptionBuild(RunAtSpeeds({0, 0}), "x", 0, {}, {});
  EXPECT_NE(text.find("2 scans taken.  Sedimentation"), std::string::npos) << text;
  EXPECT_EQ(text.find("\nScans  "), std::string::npos);
}

TEST(RunDescription, OpticsCompressibilityAndTheScreensSpeciesTexts) {
  CellScanData2 run = RunAtSpeeds({30000});
  const std::vector<int32_t> kinds = {3, 41};
  // The value stored under kind 41 is the one printed as compressibility. The run and the settings
  // get the same list of kinds, so that the field is found under the number it was stored with.
  run.ExperimentFieldSet(41, 1, 4.6e-10, false, kinds);
  run.cellInfo.dataType = 'F';
  RunDescriptionSettings settings;
  settings.databaseKinds = kinds;
  // The function is called with species numbers from 0, here 0 to 2. Its texts are joined without
  // a separator, so each must bring its own leading blanks.
  const std::string text =
      RunDescriptionBuild(run, "r", 3, [](int species) { return "   s" + std::to_string(species); }, settings);
  EXPECT_NE(text.find("\nCell 2, fluorescence, 280.0 nm"), std::string::npos) << text;
  EXPECT_NE(text.find("Compressibility = 4.6e-10\nSigma:   s0   s1   s2"), std::string::npos) << text;

  // The intensity flag wins over the optics letter, which is still F here.
  run.cellInfo.flags = kCellIntensity;
  EXPECT_NE(RunDescriptionBuild(run, "r", 0, {}, {}).find("Cell 2, intensity, "), std::string::npos);
  run.cellInfo.flags = 0;
  run.cellInfo.dataType = 'Q';
  EXPECT_NE(RunDescriptionBuild(run, "r", 0, {}, {}).find("Cell 2, , 280.0 nm"), std::string::npos)
      << "an unknown optics letter has no word";
}

// A complete record in which every optional part of the addendum has a value. The tests below
// blank out single fields to see their texts vanish.
SimInfoRecord SimulationRecord() {
  SimInfoRecord r;
  // The version is held in hundredths, so 794 is printed as 7.94.
  r.BrunvelVersion = 794;
  r.nRadii = 800;
  r.nGrid = 500;
  r.fracConcChg = 0.01;
  r.fracTot = 0.02;
  r.dtAdj0 = 0.5;
  r.dtAdj = 1.1;
  r.nComp = 2;
  r.loadConc[0] = 0.5;
  r.loadConc[1] = 1.25;
  r.noiseStdDev = 0.005;
  r.nRxns = 1;
  r.Keq[0] = 1e5;
  r.kf[0] = 0.001;
  r.kr[0] = 1e-8;
  r.nSpecies = 2;
  r.parPerSpecies = 2;
  // The first index is the parameter, the second the species. The addendum turns this round and
  // prints one line per species: "Mono: 50000 4.2e-13".
  r.molPars[0][0] = 50000;
  r.molPars[1][0] = 4.2e-13;
  r.molPars[0][1] = 100000;
  r.molPars[1][1] = 6.5e-13;
  // Five bytes are the four letters and the terminator. The seven bytes of the next name have
  // none, so a reader must stop at the slot's end.
  std::memcpy(r.parNames[0], "Mono", 5);
  std::memcpy(r.parNames[1], "DimerXY", 7);  // a full slot without its terminator
  r.temperatureDegC = 20.0;
  return r;
}

TEST(SimulationAddendum, ListsHowTheRunWasSimulated) {
  EXPECT_EQ(SimulationAddendumBuild(SimulationRecord(), "/data/sim.abc", "Dimer"),
            "\n---------------------------------------------------\nThis data was simulated by Brunvel v7.94"
            "\nThe control file was /data/sim.abc\nThe model was Dimer   simulated at 800 radii   interpolated onto "
            "grid of 500\nClaverie: 0.01 0.02 0.5 1.1 \nLoad g/L: 0.5 1.25    Noise: 0.005\nKeq,kf,kr:  100000,0.001,1e-8"
            "\nMono: 50000 4.2e-13\nDimerXY: 100000 6.5e-13\nTemperature: 20.0 C");
}

TEST(SimulationAddendum, MissingTextsAndAnUnbelievableTemperature) {
  SimInfoRecord r = SimulationRecord();
  // A zero leaves out its own part: the version number, the radii and grid after the model, the
  // noise, and the line of reaction constants. Load and species lines still follow each other
  // without a gap.
  r.BrunvelVersion = 0;
  r.nRadii = 0;
  r.nGrid = 0;
  r.noiseStdDev = 0.0;
  r.nRxns = 0;
  // 120 degrees is a number but not a believable one, and it is treated like NO_VALUE below.
  r.temperatureDegC = 120.0;
  const std::string text = SimulationAddendumBuild(r, "", "");
  EXPECT_NE(text.find("simulated by Brunvel \nThe control file was [unknown]\nThe model was [unknown]\nClaverie"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Load g/L: 0.5 1.25\nMono:"), std::string::npos) << text;
  EXPECT_NE(text.find("\nTemperature: [not available]"), std::string::npos);
  r.temperatureDegC = NO_VALUE;
  EXPECT_NE(SimulationAddendumBuild(r, "", "").find("Temperature: [not available]"), std::string::npos);
}

TEST(RunDescription, ASimulatedRunCarriesItsAddendum) {
  CellScanData2 run = RunAtSpeeds({40000});
  run.simInfo = SimulationRecord();
  // The length is set together with the record, since this field is what the header says about
  // simulation data being present.
  run.cellInfo.simInfoLength = SimInfoRecord::kBytes;
  run.simControlFilePath = "/data/sim.abc";
  run.simModelName = "Dimer";
  const std::string text = RunDescriptionBuild(run, "sim", 0, {}, {});
  // The addendum follows the solvent line directly, and its control file and model come from the
  // run's own fields.
  EXPECT_NE(text.find(kSolvent + "\n-----"), std::string::npos) << text;
  EXPECT_NE(text.find("The control file was /data/sim.abc"), std::string::npos);
}

}  // namespace
}  // namespace brunvel
