// A fit started from a control file as the program stores it: the control
// screen's record of an equilibrium fit of one ideal species, written by the
// control-file writer, is read back on the fit's road by the installed
// reader and fitted by the driver; the result is the fit of the same run
// handed over in code.
#include <filesystem>
#include <memory>

#include "config/preference_set.h"
#include "core/data/records/fit_status.h"
#include "core/fit/fit_driver.h"
#include "files/control/control_file_writer.h"
#include "files/control/control_screen_model.h"
#include "files/cell_data_core_services.h"
#include "files/file_job_settings.h"
#include "models/model_file.h"
#include "tests/files/control/control_test_support.h"
#include "tests/files/fit_run/fit_run_test.h"

namespace brunvel::fitrun {
namespace {

ControlBitSet AllBits(int n) {
  ControlBitSet bits;
  bits.Reset(n);
  for (int i = 0; i < n; ++i) bits.Set(i);
  return bits;
}

class ControlFileFitRun : public FitRunTest {
 protected:
  // One ideal species A at equilibrium: molar mass, density increment and
  // extinction, as the model file holds it.
  void ModelStore() {
    prefs_.actPathModel = (dir_ / "models").string();
    prefs_.modelFileName = "ModelInfo.txt";
    std::filesystem::create_directories(prefs_.actPathModel);
    ModelRecord model = testing::ControlTestModel("Ideal", {"A"}, {}, {0}, {{4, "M"}, {15, "d"}, {6, "e"}});
    model.equilibriumParams = model.velocityParams;
    model.equilibriumParams.names = {"Molar mass", "Density increment", "Extinction"};
    ModelFileWriteFlags flags;
    flags.updateDate = true;
    std::string error;
    int counter = 0;
    ASSERT_EQ(ModelFileWrite(&model, nullptr, prefs_.actPathModel + "/" + prefs_.modelFileName, error, flags, nullptr,
                             counter),
              kModelFileWriteDone)
        << error;
  }

  // The control screen's set-up of a Levenberg-Marquardt fit of the run at
  // cellPath from molarMassStart and loadStart, stored at control_.
  void ControlFileStore(const std::string& cellPath, double molarMassStart, double loadStart) {
    ControlScreenModel screen(prefs_);
    int version = 0;
    ASSERT_EQ(screen.ModelFileLoadAll(version), 1);
    screen.ControlDataReset();
    screen.currentSlot = 0;
    ControlFileRecord& c = screen.record();
    c.fitType = true;
    c.speciesName[0] = "A";
    c.componentOfSpecies[0] = 0;
    c.component[0] = 0;
    c.paramRowM = 0;
    c.paramRowDensInc = 1;
    c.extCoeffPar = 2;
    c.ErrEstMeth = 0;
    c.nSubsets = 0;
    c.FStatistics = false;
    FStatConfLevelsSet(c, 0.0);
    const double values[3] = {molarMassStart, species_.densityIncrement, species_.extinction};
    for (int p = 0; p < 3; ++p) {
      c.molPar[p][0] = values[p];
      c.molParLo[p][0] = c.molParHi[p][0] = NO_VALUE;
      c.molParHeld[p][0] = p != 0;
      c.molParLog[p][0] = false;
    }
    c.molParCell[0][0] = species_.extinction;
    c.numDataSets = 1;
    c.masterCell.fill(-1);
    c.syntheticBoundary.fill(-1);
    const std::filesystem::path cell(cellPath);
    c.cellFile[0].DirOnlySet(cell.parent_path().string());
    c.cellFile[0].NameSet(cell.filename().string());
    c.cellFile[0].TypeSet(8);  // a cell data file
    c.scansToFit[0] = AllBits(1);
    c.wavelengthsToFit[0] = AllBits(1);
    c.fitRangeStart[0] = 6.9, c.fitRangeEnd[0] = 7.2;
    c.meniscus[0] = 6.9, c.base[0] = 7.2;
    c.meniscusGiven[0] = c.baseGiven[0] = true;
    c.meniscusHeld.fill(true), c.baseHeld.fill(true), c.yOffsetHeld.fill(true);
    c.meniscusLo[0] = c.meniscusHi[0] = c.baseLo[0] = c.baseHi[0] = NO_VALUE;
    c.nSpacings[0] = 1;
    c.fractDist[0][0] = 1.0;
    c.gridDens[0][0] = 1;
    c.loadConc[0][0] = loadStart;
    c.loadConcLo[0][0] = c.loadConcHi[0][0] = NO_VALUE;
    c.loadConcHeld[0][0] = false;
    c.loadConcUnits[0][0] = 0, c.loadConcType[0][0] = 0;
    c.ptsMenToBase = 200, c.maxIter = 200, c.minimize = 1, c.fitMethod = 2;
    c.perturbMin = c.perturbMax = 0;
    c.yOffset[0] = 0.0;
    c.LMScale = true;
    c.relStdSSQ = c.relParToExit = 1e-10;
    c.orthogToExit = c.relErrorInFunc = 0.0;
    c.LMStepBound = 100.0;
    c.relStdDevToExit = 1e-8;
    for (OutputFileSpec* output : {&c.reportOutput, &c.minOutput, &c.logsOutput}) output->NUMBERSEQ = 1;
    c.reportOutput.PRODUCE = 1;
    c.reportOutput.TYPE = 1;
    c.minOutput.PRODUCE = 1;
    c.minOutput.PRODUCE2 = 0;
    c.logsOutput.PRODUCE2 = 1;
    std::string text, refused;
    ASSERT_TRUE(ControlFileTextBuild(screen, control_, 1700000000, text, refused)) << refused;
    std::ofstream(control_, std::ios::binary) << text;
  }

  PreferenceValues prefs_;
  testing::PromptCatcher prompts_;
};

TEST_F(ControlFileFitRun, AStoredControlFileFitsLikeTheHandOverInCode) {
  testruns::StoredRun run;
  for (int k = 0; k < 50; ++k) run.radii.push_back(static_cast<float>(6.9 + 0.3 * k / 49));
  run.scans.push_back({90000, testruns::IdealEquilibriumSignal(species_, 0.5, run)});
  const std::string cellPath = RunStore("ideal", run, 11);

  // The fit handed over in code: the reference minimum.
  testruns::IdealFitSetUp setUp;
  setUp.cellPaths = {cellPath};
  setUp.molarMassStart = 24000.0;
  setUp.loadStarts = {0.4};
  ASSERT_EQ(Fit(setUp), 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  const BestPoint inCode = MinimumFileBest(Output("_01Min001.txt"));
  ASSERT_EQ(inCode.params.size(), 2u);
  ReportClear();

  ModelStore();
  ControlFileStore(cellPath, 24000.0, 0.4);
  // The installed reader in place of the hand-over in code.
  testruns::FitReadersInstall();
  CellDataJobSettings job;
  job.preferences = std::make_shared<const PreferenceValues>(prefs_);
  CellDataJobSettingsSet(std::move(job));
  int32_t equilibrium = 0, kinetic = 0, status = 99;
  FITTER_MAIN(control_, equilibrium, kinetic, status);
  ASSERT_EQ(status, 0) << FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
  const BestPoint stored = MinimumFileBest(Output("_01Min002.txt"));
  ASSERT_EQ(stored.params.size(), 2u);
  EXPECT_EQ(stored.types, inCode.types);
  EXPECT_NEAR(stored.params[0], inCode.params[0], 1e-4 * inCode.params[0]);
  EXPECT_NEAR(stored.params[1], inCode.params[1], 1e-4 * inCode.params[1]);
  EXPECT_NEAR(stored.rms, inCode.rms, 1e-6 * inCode.rms);
  EXPECT_NEAR(stored.params[0], 30000.0, 0.05 * 30000.0);
  EXPECT_TRUE(prompts_.texts.empty()) << prompts_.texts.front();
}

}  // namespace
}  // namespace brunvel::fitrun
