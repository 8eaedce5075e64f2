// Velocity runs set up in the control screen's record, stored by the
// control-file writer and run by the fit driver through the installed reader:
// simulations, whose run the simulated-run store keeps as a cell data file,
// and fits of cell data files. The experiment database is the one read at
// start-up from a file that holds the conditions dialog's standard fields.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "core/claverie/simulation_output.h"
#include "core/claverie/writers/simulated_output_writers_install.h"
#include "core/data/records/fit_status.h"
#include "core/data/services/simulated_run_services.h"
#include "core/fit/fit_driver.h"
#include "files/cell_data_core_services.h"
#include "files/cell_data_file_reader.h"
#include "files/control/control_file_writer.h"
#include "files/experiment_database.h"
#include "files/file_job_settings.h"
#include "files/scan_range_validation.h"
#include "models/model_file.h"
#include "screens/control/control_screen_model.h"
#include "screens/preprocessor/simulated_run_handover.h"
#include "tests/files/control/control_test_support.h"
#include "tests/files/fit_run/control_file_fit_run.h"

namespace brunvel::fitrun {

// One species of a velocity model, each species its own component: s (S),
// D (1e-7 cm²/s), density increment and extinction per g/L.
struct VelocitySpecies {
  std::string name;
  double s = 4.0, D = 6.0;
  double densityIncrement = 0.27;
  double extinction = 1.0;
};

class VelocityControlFileRun : public FitRunTest {
 protected:
  void SetUp() override {
    FitRunTest::SetUp();
    InstallSimulatedOutputWriters();
    InstallSimulatedRunServices();
    // The database as a first dialog made it in another installation: the
    // standard fields, each of kind 0 (what it measures is in its name).
    ExperimentDatabase made;
    made.nFields = static_cast<uint32_t>(ExperimentStandardFieldsFill(made.experimentFields));
    const std::string path = (dir_ / "ExperimentDatabase.txt").string();
    ASSERT_EQ(ExperimentDatabaseWrite(made, path), 0);
    database_ = std::make_unique<ExperimentDatabase>();
    ASSERT_EQ(ExperimentDatabaseRead(*database_, path), 0);
    prefs_.actPathModel = (dir_ / "models").string();
    prefs_.modelFileName = "ModelInfo.txt";
  }

  // The model file of the species, with the velocity parameters s, D,
  // density increment and extinction, and the control screen on it.
  void ModelStore(const std::vector<VelocitySpecies>& species) {
    species_list_ = species;
    std::filesystem::create_directories(prefs_.actPathModel);
    std::vector<std::string> names;
    std::vector<int> components;
    for (size_t k = 0; k < species.size(); ++k) names.push_back(species[k].name), components.push_back(int(k));
    ModelRecord model =
        testing::ControlTestModel("Velocity", names, {}, components, {{30, "s"}, {20, "D"}, {15, "d"}, {6, "e"}});
    model.velocityParams.scales[0] = 1e-13;
    model.velocityParams.scales[1] = 1e-7;
    model.velocityParams.names = {"Sed coeff", "Diff coeff", "Density increment", "Extinction"};
    ModelFileStore(model, prefs_.actPathModel + "/" + prefs_.modelFileName);
    screen_ = std::make_unique<ControlScreenModel>(prefs_);
    int version = 0;
    ASSERT_EQ(screen_->ModelFileLoadAll(version), 1);
    screen_->ControlDataReset();
    screen_->currentSlot = 0;
    ControlFileRecord& c = screen_->record();
    c.fitType = false;
    c.paramRowS = 0, c.paramRowD = 1, c.paramRowDensInc = 2, c.extCoeffPar = 3;
    c.ErrEstMeth = 0, c.nSubsets = 0, c.FStatistics = false;
    FStatConfLevelsSet(c, 0.0);
    for (size_t s = 0; s < species.size(); ++s) {
      c.speciesName[s] = species[s].name;
      c.componentOfSpecies[s] = static_cast<int32_t>(s);
      c.component[s] = static_cast<int32_t>(s);
      const double values[4] = {species[s].s, species[s].D, species[s].densityIncrement, species[s].extinction};
      for (int p = 0; p < 4; ++p) {
        c.molPar[p][s] = values[p];
        c.molParLo[p][s] = c.molParHi[p][s] = NO_VALUE;
        c.molParHeld[p][s] = true;
        c.molParLog[p][s] = false;
      }
      c.molParCell[s].fill(species[s].extinction);
      c.molParCellHeld[s].fill(true);
    }
    c.masterCell.fill(-1);
    c.syntheticBoundary.fill(-1);
    c.meniscusHeld.fill(true), c.baseHeld.fill(true), c.yOffsetHeld.fill(true);
    FitSettingsSet(c, kVelocityGrid);
  }

  ControlFileRecord& Record() { return screen_->record(); }

  // Data set d: the cell data file, its scans to fit and its one region of
  // grid points; every loading concentration held at load.
  void DataSetSet(int d, const std::string& cellPath, const ControlBitSet& scans, double load) {
    ControlFileRecord& c = Record();
    const std::filesystem::path cell(cellPath);
    c.numDataSets = std::max(c.numDataSets, d + 1);
    c.cellFile[d].DirOnlySet(cell.parent_path().string());
    c.cellFile[d].NameSet(cell.filename().string());
    c.cellFile[d].TypeSet(8);  // a cell data file
    c.scansToFit[d] = scans;
    c.wavelengthsToFit[d] = ScanBits(0, 1);
    c.meniscus[d] = c.base[d] = NO_VALUE;
    c.meniscusLo[d] = c.meniscusHi[d] = c.baseLo[d] = c.baseHi[d] = NO_VALUE;
    c.nSpacings[d] = 1;
    c.fractDist[d][0] = 1.0;
    c.gridDens[d][0] = 1;
    for (size_t k = 0; k < species_list_.size(); ++k) {
      c.loadConc[d][k] = load;
      c.loadConcLo[d][k] = c.loadConcHi[d][k] = NO_VALUE;
      c.loadConcHeld[d][k] = true;
      c.loadConcUnits[d][k] = 0, c.loadConcType[d][k] = 0;
    }
    c.yOffset[d] = 0.0;
    c.yOffsetLo[d] = c.yOffsetHi[d] = NO_VALUE;
  }

  // A velocity simulation of one run, stored as the cell data file abrPath:
  // speed (rpm), meniscus and base (cm), scans at time0 + k·interval (s),
  // every species loaded at load g/L, in the solvent given.
  struct SimulationSpec {
    double speed = 50000.0, meniscus = 6.0, base = 7.2;
    int32_t scans = 8;
    double time0 = 1200.0, interval = 1200.0;
    double load = 0.5;
    double density = 0.99823, viscosity = 1.0, compressibility = 0.0;
  };
  void SimulationSet(const SimulationSpec& spec, const std::string& abrPath) {
    ControlFileRecord& c = Record();
    c.simulation = true;
    c.analysisLetter = 'S';
    c.simulationWritesAbr = true;
    c.simulationWritesScans = false;
    c.simulationAbrPath = abrPath;
    SimSettings& sim = c.simSettings;
    SimDefaultsInit(sim);
    sim.type = 'V';
    sim.optics = 1;  // absorbance
    sim.meniscus = spec.meniscus, sim.base = spec.base, sim.speed = spec.speed;
    sim.totalScans = spec.scans, sim.time0 = spec.time0, sim.timeInterval = spec.interval;
    sim.nOutputGridPts = kVelocityGrid;
    sim.noiseStdDev = 0.0;
    sim.density = spec.density, sim.viscRatio = spec.viscosity, sim.compressibility = spec.compressibility;
    sim.psv = 0.73;
    DataSetSet(0, (dir_ / "simulated").string(), ScanBits(0, spec.scans), spec.load);
    c.cellRun[0] = screen_->SimulatedRunBuild(nullptr);
  }

  // Stores the record at control_ and runs it with the job's settings taken
  // from the preferences and the database read at start-up.
  int32_t StoreAndRun() {
    std::string text, refused;
    EXPECT_TRUE(ControlFileTextBuild(*screen_, control_, 1700000000, text, refused)) << refused;
    std::ofstream(control_, std::ios::binary) << text;
    CellDataJobSettings job;
    job.preferences = std::make_shared<const PreferenceValues>(prefs_);
    job.experimentDatabase = *database_;
    job.experimentFields = ExperimentFieldTexts(*database_);
    int32_t equilibrium = 0, kinetic = 0, status = 99;
    FITTER_MAIN(control_, equilibrium, kinetic, status,
                RunDataJob(std::make_shared<const CellDataJobSettings>(std::move(job))));
    return status;
  }

  // What the run said: its status line and the messages shown.
  std::string RunSaid() const {
    std::string said = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
    for (const std::string& text : prompts_.texts) said += "\n" + text;
    return said;
  }

  // The text log of the latest run.
  std::string TextLog() const { return NewestOutput("_Log"); }

  // The run stored at path, read by the cell data reader with its
  // experiment information.
  std::unique_ptr<CellScanData2> StoredRunRead(const std::string& path) {
    const std::string bytes = FileText(path);
    CellDataReadOptions options;
    options.fetchExperimentInfo = true;
    options.database = database_.get();
    CellDataLoadResult loaded =
        CellDataFileLoadBytes(path, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), options);
    EXPECT_EQ(loaded.code, 0) << path;
    return std::move(loaded.run);
  }

  // The newest output file of the control file whose name holds part
  // ("_01Min", "_Report"): the numbers of a control file's outputs grow.
  std::string NewestOutput(const std::string& part) const {
    std::string newest;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("ideal fit" + part, 0) == 0 && name > newest) newest = name;
    }
    return newest.empty() ? std::string() : FileText(dir_ / newest);
  }

  static constexpr int32_t kVelocityGrid = 200;
  PreferenceValues prefs_;
  std::unique_ptr<ControlScreenModel> screen_;
  std::unique_ptr<ExperimentDatabase> database_;
  std::vector<VelocitySpecies> species_list_;
  testing::PromptCatcher prompts_;
  testing::ScopedTable<SimulatedRunServices> simulatedRuns_{simulatedRunServices()};
  testing::ScopedTable<SimulatedOutputWriters> outputWriters_{simulatedOutputWriters()};
};

}  // namespace brunvel::fitrun
