// Fits started from a control file as the program stores it: the model file
// of one ideal species and the control screen's record of an equilibrium fit
// of stored runs, written by the control-file writer and read back on the
// fit's road by the installed reader.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "config/preference_set.h"
#include "core/data/records/fit_status.h"
#include "core/data/services/job_gate.h"
#include "core/fit/fit_driver.h"
#include "files/cell_data_core_services.h"
#include "files/control/control_file_writer.h"
#include "files/file_job_settings.h"
#include "models/model_file.h"
#include "screens/control/control_screen_model.h"
#include "tests/files/control/control_test_support.h"
#include "tests/files/fit_run/fit_run_test.h"

namespace brunvel::fitrun {

inline ControlBitSet ScanBits(int first, int count) {
  ControlBitSet bits;
  bits.Reset(first + count);
  for (int i = first; i < first + count; ++i) bits.Set(i);
  return bits;
}

// Stores the model in the model file as the model editor does.
inline void ModelFileStore(ModelRecord& model, const std::string& modelFilePath) {
  ModelFileWriteFlags flags;
  flags.updateDate = true;
  std::string error;
  int counter = 0;
  ASSERT_EQ(ModelFileWrite(&model, nullptr, modelFilePath, error, flags, nullptr, counter), kModelFileWriteDone)
      << error;
}

// The fit's settings of the tests' control files: Levenberg-Marquardt on a
// grid of the given points from meniscus to base, tight exits, the report,
// minimum file and text log written once each.
inline void FitSettingsSet(ControlFileRecord& c, int32_t pointsMeniscusToBase) {
  c.ptsMenToBase = pointsMeniscusToBase, c.maxIter = 200, c.minimize = 1, c.fitMethod = 2;
  c.perturbMin = c.perturbMax = 0;
  c.LMScale = true;
  c.relStdSSQ = c.relParToExit = 1e-10;
  c.orthogToExit = c.relErrorInFunc = 0.0;
  c.LMStepBound = 100.0;
  c.relStdDevToExit = 1e-8;
  for (OutputFileSpec* output : {&c.reportOutput, &c.minOutput, &c.logsOutput}) output->NUMBERSEQ = 1;
  c.reportOutput.PRODUCE = 1;
  c.reportOutput.TYPE = 1;
  c.minOutput.PRODUCE = 1;
  c.logsOutput.PRODUCE2 = 1;  // the text log
}

// The random draws of the fit's replicates from a fixed seed, as a developer
// fixes it in the control file (option 28, the seed's words in parameters 2
// and 3): a series of a few replicates then has the same spread on every run.
inline void ReplicateSeedFix(ControlFileRecord& c, PreferenceValues& prefs, uint32_t seed) {
  prefs.developerMode = true;
  c.developerOptions[27] = true;
  c.developerParams[1] = 0.0;
  c.developerParams[2] = seed;
}

// One data set of the control file: its cell data file and scans, its
// loading concentration's start, its meniscus and base typed on the control
// screen (else those the preprocessor located) and its y offset, fitted or held.
struct ControlDataSet {
  std::string cellPath;
  ControlBitSet scans;
  double loadStart = 0.4;
  bool geometryGiven = false;
  double meniscus = NO_VALUE, base = NO_VALUE;
  bool yOffsetFitted = false;
};

class ControlFileFitRun : public FitRunTest {
 protected:
  // Ideal non-interacting species (A alone unless named), each its own
  // component, at equilibrium: molar mass, density increment and extinction,
  // as the model file holds them; more names what a test changes in that
  // model before it is stored.
  void ModelStore(const std::vector<std::string>& species = {"A"},
                  const std::function<void(ModelRecord&)>& more = {}) {
    prefs_.actPathModel = (dir_ / "models").string();
    prefs_.modelFileName = "ModelInfo.txt";
    std::filesystem::create_directories(prefs_.actPathModel);
    std::vector<int> components;
    for (size_t s = 0; s < species.size(); ++s) components.push_back(static_cast<int>(s));
    ModelRecord model = testing::ControlTestModel("Ideal", species, {}, components, {{4, "M"}, {15, "d"}, {6, "e"}});
    model.equilibriumParams = model.velocityParams;
    model.equilibriumParams.names = {"Molar mass", "Density increment", "Extinction"};
    if (more) more(model);
    ModelFileStore(model, prefs_.actPathModel + "/" + prefs_.modelFileName);
  }

  // The model stored and one equilibrium scan of it (loading 0.5, 50 radii
  // from 6.9 to 7.2 cm) stored as cell data, with the meniscus and base typed
  // on the control screen.
  ControlDataSet IdealRunStored() {
    testruns::StoredRun run;
    for (int k = 0; k < 50; ++k) run.radii.push_back(static_cast<float>(6.9 + 0.3 * k / 49));
    run.scans.push_back({90000, testruns::IdealEquilibriumSignal(species_, 0.5, run), {}});
    ModelStore();
    return OneScanSet(RunStore("ideal", run, 11));
  }

  // The data set of the first scan of the stored run at cellPath, with the
  // meniscus and base (6.9 and 7.2 cm) typed on the control screen.
  static ControlDataSet OneScanSet(const std::string& cellPath) {
    ControlDataSet set;
    set.cellPath = cellPath;
    set.scans = ScanBits(0, 1);
    set.geometryGiven = true;
    set.meniscus = 6.9, set.base = 7.2;
    return set;
  }

  // The control screen's set-up of a Levenberg-Marquardt fit of the data
  // sets from molarMassStart, stored at control_; more names what a test
  // adds to that record before it is stored.
  void ControlFileStore(const std::vector<ControlDataSet>& sets, double molarMassStart,
                        const std::function<void(ControlScreenModel&)>& more = {}) {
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
    c.numDataSets = static_cast<int>(sets.size());
    c.masterCell.fill(-1);
    c.syntheticBoundary.fill(-1);
    c.meniscusHeld.fill(true), c.baseHeld.fill(true), c.yOffsetHeld.fill(true);
    for (size_t d = 0; d < sets.size(); ++d) {
      const ControlDataSet& set = sets[d];
      const std::filesystem::path cell(set.cellPath);
      c.cellFile[d].DirOnlySet(cell.parent_path().string());
      c.cellFile[d].NameSet(cell.filename().string());
      c.cellFile[d].TypeSet(8);  // a cell data file
      c.scansToFit[d] = set.scans;
      c.wavelengthsToFit[d] = ScanBits(0, 1);
      c.meniscus[d] = set.meniscus, c.base[d] = set.base;
      c.fitRangeStart[d] = set.meniscus, c.fitRangeEnd[d] = set.base;
      c.meniscusGiven[d] = c.baseGiven[d] = set.geometryGiven;
      c.meniscusLo[d] = c.meniscusHi[d] = c.baseLo[d] = c.baseHi[d] = NO_VALUE;
      c.nSpacings[d] = 1;
      c.fractDist[d][0] = 1.0;
      c.gridDens[d][0] = 1;
      c.loadConc[d][0] = set.loadStart;
      c.loadConcLo[d][0] = c.loadConcHi[d][0] = NO_VALUE;
      c.loadConcHeld[d][0] = false;
      c.loadConcUnits[d][0] = 0, c.loadConcType[d][0] = 0;
      c.yOffset[d] = 0.0;
      c.yOffsetLo[d] = c.yOffsetHi[d] = NO_VALUE;
      c.yOffsetHeld[d] = !set.yOffsetFitted;
    }
    FitSettingsSet(c, 200);
    c.minOutput.PRODUCE2 = 0;
    if (more) more(screen);
    std::string text, refused;
    ASSERT_TRUE(ControlFileTextBuild(screen, control_, 1700000000, text, refused)) << refused;
    std::ofstream(control_, std::ios::binary) << text;
  }

  // The fit driver on the stored control file with the installed readers.
  int32_t StoredControlFileFit() {
    testruns::FitReadersInstall();
    CellDataJobSettings job;
    job.preferences = std::make_shared<const PreferenceValues>(prefs_);
    int32_t equilibrium = 0, kinetic = 0, status = 99;
    FITTER_MAIN(control_, equilibrium, kinetic, status,
                RunDataJob(std::make_shared<const CellDataJobSettings>(std::move(job))));
    return status;
  }

  // The stored control file fitted as the program runs a fit: in a job.
  int32_t FitInAJob() {
    std::string refusal;
    JobGateHold job = JobGate::begin("The fit", kFitJob, refusal);
    EXPECT_TRUE(job) << refusal;
    return StoredControlFileFit();
  }

  PreferenceValues prefs_;
  testing::PromptCatcher prompts_;
};

}  // namespace brunvel::fitrun
