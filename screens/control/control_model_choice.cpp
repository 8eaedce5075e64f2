// The control screen's model and analysis-type decisions: a new control file,
// analysing or simulating, the simulated run, the limits shown again after a
// parameter changed, and the rows the screen shows from the model.
#include <algorithm>

#include "core/data/services/prompt_services.h"
#include "screens/control/analysis_rows.h"
#include "screens/control/control_screen_model.h"
#include "screens/control/simulation_page_rules.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

// Simulation page controls.
constexpr int kPointsMenToBase = 1042;
constexpr int kSimGridPoints = 5523;
constexpr int kSimGridError = 5524;
constexpr int kSimSignalLimit0 = 6112;
constexpr int kSimSignalLimit1 = 6113;
constexpr int kSimAbrPath = 6078;
constexpr int kSimNoise = 2930;
constexpr int kSimMultiWavelengthControls[] = {4415, 5567, 5662, 5663};

}  // namespace

void ControlScreenModel::ParamLimitsRefresh(int type) {
  if (type < 2 || type > 30 || type == 7 || type == 22 || type == 23) return;
  if (type == 3)
    LimitsFromModel(false);
  else
    Run(ControlScreenOperation::kLimitSummaryFill);
}

void ControlScreenModel::MakeNewControlFile(const std::string& path, bool placeholder) {
  ControlFileRecord& c = *record_;
  c.controlFilePath = path;
  c.controlFileDir = path;
  if (placeholder) {
    c.editCaret = static_cast<int32_t>(path.size()) + 1;
    c.controlFilePath += "/New_Control_Filename";
  }
  Run(ControlScreenOperation::kControlFilePathShow);
  cellInfo = prefs_.defaultCellInfo;
  Run(ControlScreenOperation::kCellDataFileChoicesFill);
  // The new file starts from the defaults, for the model the user had chosen.
  const int chosenModel =
      currentSlot == kWorkingSlot ? -1 : modelComboIndex[static_cast<size_t>(currentSlot)];
  ControlDataReset();
  if (chosenModel >= 0) {
    comboSelection = chosenModel;
    OnModelChange();
  }
  Run(ControlScreenOperation::kShowControlData);
  Run(ControlScreenOperation::kTimeEstimateShow);
}

void ControlScreenModel::ControlFileNameTake(const std::string& path) {
  // The screen keeps what the user set up; the first store writes it under this name.
  record_->controlFilePath = path;
  Run(ControlScreenOperation::kControlFilePathShow);
}

void ControlScreenModel::AnalyzeModeSet(bool resetFlags) {
  ControlFileRecord& c = *record_;
  // A simulation turned into a fit by the user: the run it would make is no
  // file to fit, so data set 1 waits for the one the user chooses.
  if (resetFlags && c.simulation && SimulatedRunStandIn(0, c.cellFile[0])) {
    c.cellFile[0].Clear();
    c.cellRun[0].reset();
    c.numDataSets = 0;
  }
  c.simulation = false;
  Run(ControlScreenOperation::kAnalysisModeShow);
  if (!resetFlags) return;
  const ModelRecord& model = currentModel();
  const ModelParamTable& table = CurrentRecordGet();
  for (int i = 0; i < kControlReactions; ++i) {
    c.KeqHeld[i] = !model.fitFlags[0][i];
    c.kfHeld[i] = !model.fitFlags[1][i];
    c.krHeld[i] = !model.fitFlags[2][i];
  }
  for (int p = 0; p < kControlParams; ++p)
    for (int j = 0; j < kControlSpecies; ++j) {
      c.molParHeld[p][j] = !table.fit[p][j];
      if (p == c.extCoeffPar) c.molParCellHeld[j].fill(!table.fit[p][j]);
    }
  for (auto& row : c.loadConcHeld) row.fill(false);
  c.yOffsetHeld.fill(false);
  Run(ControlScreenOperation::kParameterEditsRedraw);
  c.ptsMenToBase = c.fitType ? c.claverie.nPointsDefFitSE : c.claverie.nPointsDefFitSV;
}

void ControlScreenModel::SimulateModeSet(bool resetPoints, const ExtCoeffWavelengthsReader& readWavelengths) {
  ControlFileRecord& c = *record_;
  SimSettings& sim = c.simSettings;
  c.simulation = true;
  if (resetPoints) {
    sim.nOutputGridPts = c.fitType ? c.claverie.nPointsDefSimSE : c.claverie.nPointsDefSimSV;
    // The output grid may not exceed the points between meniscus and base,
    // which the screen shows as one number: a simulation takes its own
    // default for both, so its defaults never refuse to be stored.
    c.ptsMenToBase = sim.nOutputGridPts;
  }
  if (view_) {
    if (resetPoints) view_->TextSet(ControlPage::kScreen, kPointsMenToBase, std::to_string(c.ptsMenToBase));
    view_->TextSet(ControlPage::kSimulation, kSimGridPoints, std::to_string(sim.nOutputGridPts));
    view_->TextSet(ControlPage::kSimulation, kSimGridError, DoubleTextCompact6(sim.outputGridError));
    view_->TextSet(ControlPage::kSimulation, kSimSignalLimit0, DoubleTextCompact6(sim.signalLimit0));
    view_->TextSet(ControlPage::kSimulation, kSimSignalLimit1, DoubleTextCompact6(sim.signalLimit1));
    view_->TextSet(ControlPage::kSimulation, kSimAbrPath, c.simulationAbrPath);
    view_->Run(ControlScreenOperation::kSimulationPageShow);
  }
  for (auto& run : c.cellRun) run.reset();
  c.cellRun[0] = SimulatedRunBuild(readWavelengths);
  c.numDataSets = 1;
  // A synthetic boundary at any scan index (0 included) has no scans to come from in a simulation.
  if (c.syntheticBoundary[0] >= 0) c.syntheticBoundary[0] = -1;
  if (view_)
    for (int id : kSimMultiWavelengthControls) view_->EnabledSet(ControlPage::kSimulation, id, sim.multiWavelength);
  Run(ControlScreenOperation::kSimulationModeShow);
  // A simulation fits nothing.
  for (int i = 0; i < kControlReactions; ++i) c.KeqHeld[i] = c.kfHeld[i] = c.krHeld[i] = true;
  for (auto& row : c.molParHeld) row.fill(true);
  for (auto& row : c.molParCellHeld) row.fill(true);
  for (auto& row : c.loadConcHeld) row.fill(true);
  for (auto& row : c.synBndyFracHeld) row.fill(true);
  Run(ControlScreenOperation::kParameterEditsRedraw);
  if (view_ && !c.noiseSpectrumPath.empty()) {
    view_->TextSet(ControlPage::kSimulation, kSimNoise, "FILE");
    view_->EnabledSet(ControlPage::kSimulation, kSimNoise, false);
  }
  c.extCoeffShownCell = 33;
  PerCellCycle();
  Run(ControlScreenOperation::kSimulationRunTypeSelect);
}

void ControlScreenModel::PerCellCycle() {
  ControlFileRecord& c = *record_;
  if (c.extCoeffPar < 0) return;
  // All data sets (32), then data set 0, 1, ... up to the last, then all again.
  const int old = c.extCoeffShownCell;
  int next = old > 32 ? 32 : old == 32 ? 0 : old + 1;
  if (next >= c.numDataSets || c.simulation) next = 32;
  c.extCoeffShownCell = next;
}

std::shared_ptr<CellScanData2> ControlScreenModel::SimulatedRunBuild(
    const ExtCoeffWavelengthsReader& readWavelengths) const {
  const ControlFileRecord& c = *record_;
  auto run = std::make_shared<CellScanData2>(cellInfo, CellScanData2::WithOneScan{});
  if (!c.simSettings.multiWavelength) return run;
  const std::vector<uint16_t> wavelengths =
      SimulatedWavelengths(readWavelengths ? readWavelengths(c) : std::vector<int32_t>{});
  if (wavelengths.empty()) {
    CoreMessageShow(PromptIcon::Error,
                    "The extinction-coefficient files of data set 1 give no whole-nanometre wavelength to simulate.");
    return nullptr;
  }
  run->WavelengthsSetFromVector(wavelengths);
  run->wavelengthsToFit = c.wavelengthsToFit[0].Flags(static_cast<int>(wavelengths.size()));
  SimulatedRunMultiWavelengthSet(*run, true, static_cast<uint8_t>(c.simSettings.mwlScanFormat));
  return run;
}

void ControlScreenModel::ReactionRowsShow(bool fromModel, bool keepValues) {
  KineticFitFlagsUpdate();
  if (view_) view_->ReactionRowsShow(fromModel, keepValues);
}

void ControlScreenModel::SpeciesColumnsShow(bool fromModel) {
  if (fromModel) record_->speciesName = currentModel().speciesNames;
  Run(ControlScreenOperation::kSpeciesColumnsShow);
}

}  // namespace brunvel
