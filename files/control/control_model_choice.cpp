// The control screen's model and analysis-type decisions: a new control file,
// analysing or simulating, the simulated run, limits from the model and the
// rows of the parameter table that have a known meaning.
#include <algorithm>
#include <cmath>

#include "core/data/services/prompt_services.h"
#include "files/control/control_screen_model.h"
#include "util/value_text_formats.h"

namespace brunvel {
namespace {

// Simulation page controls.
constexpr int kPointsMenToBase = 1042;
// These ids address controls on the simulation page. SimulateModeSet passes them to the view
// together with ControlPage::kSimulation, whereas kPointsMenToBase goes with ControlPage::kScreen,
// so an id has to be used with its own page.
constexpr int kSimGridPoints = 5523;
constexpr int kSimGridError = 5524;
constexpr int kSimSignalLimit0 = 6112;
constexpr int kSimSignalLimit1 = 6113;
constexpr int kSimAbrPath = 6078;
constexpr int kSimNoise = 2930;
// Enabled or disabled as one group by SimulateModeSet, following the multiWavelength setting.
constexpr int kSimMultiWavelengthControls[] = {4415, 5567, 5662, 5663};

// The exact comparison is deliberate: NO_VALUE is a marker that gets stored, not the result of a
// calculation, so no tolerance is needed.
bool IsUnset(double x) { return x == NO_VALUE; }

}  // namespace

// The parameter type of a species' extinction coefficient in a model's tables.
constexpr int32_t kExtinctionCoefficientType = 6;

// A nonzero fitType selects the equilibrium table, zero the velocity table. The result is a
// reference into the current model, so a later change of fitType needs a new call, and row numbers
// found in one table need not fit the other.
const ModelParamTable& ControlScreenModel::CurrentRecordGet() const {
  const ModelRecord& model = currentModel();
  return record_->fitType ? model.equilibriumParams : model.velocityParams;
}

// Records where each known parameter type sits in the table. Every row is set to -1 first, so a
// type the table lacks ends as -1, which the other methods test before they index with it. If a
// type occurs twice, the later row wins.
int ControlScreenModel::ParamRowsFind(int rowCount, const ModelParamTable& table) {
  ControlFileRecord& c = *record_;
  int32_t* const rows[] = {&c.extCoeffPar, &c.paramRowM,   &c.paramRowS,   &c.paramRowD,
                           &c.paramRowDensInc, &c.paramRowPSV, &c.paramRowF, &c.paramRowKs,
                           &c.paramRowBM1, &c.paramRowKs2, &c.paramRowCM1, &c.paramRowTheta};
  for (int32_t* row : rows) *row = -1;
  // The clamp keeps the index inside the tables even for a negative or oversized count.
  for (int i = 0; i < std::clamp(rowCount, 0, kControlParams); ++i) {
    switch (table.types[i]) {
      case kExtinctionCoefficientType: c.extCoeffPar = i; break;
      case 4: c.paramRowM = i; break;
      case 30: c.paramRowS = i; break;
      case 20: c.paramRowD = i; break;
      case 15: c.paramRowDensInc = i; break;
      case 5: c.paramRowPSV = i; break;
      case 21: c.paramRowF = i; break;
      case 80: c.paramRowKs = i; break;
      case 81: c.paramRowBM1 = i; break;
      case 78: c.paramRowKs2 = i; break;
      case 79: c.paramRowCM1 = i; break;
      case 40: c.paramRowTheta = i; break;
      default: break;
    }
  }
  // The count goes back as it was passed in, not clamped.
  return rowCount;
}

// Copies the model's default limits into the record. With onlyUnset, a limit that already has a
// value survives and only the gaps are filled; without it, everything is overwritten, including
// what the user or a file had set.
void ControlScreenModel::LimitsFromModel(bool onlyUnset) {
  ControlFileRecord& c = *record_;
  const ModelRecord& model = currentModel();
  // The one place that decides between keeping and overwriting, shared by the kinetic and the
  // molecular limits below.
  const auto take = [onlyUnset](double& limit, double value) {
    if (!onlyUnset || IsUnset(limit)) limit = value;
  };
  for (int i = 0; i < kControlReactions; ++i) {
    // The first index of kineticValues picks the quantity (0 Keq, 1 kf, 2 kr), the second the
    // bound (0 low, 1 high), the third the reaction.
    take(c.KeqLo[i], model.kineticValues[0][0][i]);
    take(c.KeqHi[i], model.kineticValues[0][1][i]);
    take(c.kfLo[i], model.kineticValues[1][0][i]);
    take(c.kfHi[i], model.kineticValues[1][1][i]);
    take(c.krLo[i], model.kineticValues[2][0][i]);
    take(c.krHi[i], model.kineticValues[2][1][i]);
  }
  // Loading concentrations need a conversion for each data set, because their source and units are
  // chosen per data set and may differ from the model's.
  for (int d = 0; d < kControlDataSets; ++d) CellFieldsFromParamTable(d, onlyUnset);
  const ModelParamTable& table = CurrentRecordGet();
  for (int p = 0; p < kControlParams; ++p)
    for (int j = 0; j < kControlSpecies; ++j) {
      take(c.molParLo[p][j], table.rangeLow[p][j]);
      take(c.molParHi[p][j], table.rangeHigh[p][j]);
      // The extinction row of the table being read: after a switch between
      // velocity and equilibrium the record's row may still be the other table's.
      if (p >= table.paramCount || table.types[p] != kExtinctionCoefficientType) continue;
      // The extinction coefficient also has limits for each data set, so the one model range is
      // repeated for all of them, under the same keep-or-overwrite rule.
      for (int d = 0; d < kControlDataSets; ++d) {
        take(c.molParCellLo[j][d], table.rangeLow[p][j]);
        take(c.molParCellHi[j][d], table.rangeHigh[p][j]);
      }
    }
}

// The loading-concentration limits of one data set from the model's defaults,
// converted from the model's source and units to the data set's. A factor
// that needs an unset molar mass or limit is missing and leaves the limit alone.
void ControlScreenModel::CellFieldsFromParamTable(int d, bool keepSet) {
  // An index outside the data sets is ignored without a message.
  if (d < 0 || d >= kControlDataSets) return;
  ControlFileRecord& c = *record_;
  const ModelRecord& model = currentModel();
  const ModelParamTable& table = CurrentRecordGet();
  // Finds the molar mass of a component by way of its species and the mass row of the parameter
  // table. It relies on ParamRowsFind having run for the current table; a missing row, component
  // or species gives NO_VALUE, and the factors that need the mass then stay unset. A value that is
  // found is multiplied by the row's scale.
  const auto molarMass = [&](int component) -> double {
    if (component < 0 || component >= kControlComponents) return NO_VALUE;
    const int species = c.component[component];
    const int p = c.paramRowM;
    if (p < 0 || p >= table.paramCount || species < 0 || species >= kControlSpecies) return NO_VALUE;
    const double value = p == c.extCoeffPar ? c.molParCell[species][0] : c.molPar[p][species];
    return IsUnset(value) ? NO_VALUE : value * table.scales[p];
  };
  // Component 0 is the reference for every ratio, so its mass and its model range enter the
  // factors of the other components too.
  const double m1 = molarMass(0);
  const double l1 = model.loadConcentrations[0].rangeLow;
  const double h1 = model.loadConcentrations[0].rangeHigh;
  for (int k = 0; k < kControlComponents; ++k) {
    const double mk = molarMass(k);
    const int sd = c.loadConcType[d][k], ud = c.loadConcUnits[d][k];
    const int sm = model.loadConcentrations[k].calcType, um = model.loadConcentrations[k].units;
    const bool mkSet = !IsUnset(mk), m1Set = !IsUnset(m1), l1Set = !IsUnset(l1), h1Set = !IsUnset(h1);
    // Low and high have separate factors, because a conversion through component 0 divides or
    // multiplies by a different bound for each. One can be known while the other is missing.
    double fLo = NO_VALUE, fHi = NO_VALUE;
    if (sd == sm && ud == um) {
      fLo = fHi = 1.0;
    } else if (sd == sm) {
      // Same source, other units, for an absolute concentration. Going to unit 1 divides by the
      // molar mass: with a mass of 50000, a model limit of 1 becomes 0.00002. The other direction
      // multiplies.
      if (sd == 0 && mkSet) fLo = fHi = ud == 1 ? 1.0 / mk : mk;
      // For a ratio to component 0, both masses count. With m1 = 100000 and mk = 50000, a ratio of
      // 1 becomes 2 in unit 1 and 0.5 in the other direction.
      if (sd != 0 && mkSet && m1Set) fLo = fHi = ud == 1 ? m1 / mk : mk / m1;
    } else if (ud == um) {
      // Same units, other source: a ratio becomes an absolute value by multiplying with component
      // 0's limit, and an absolute value becomes a ratio by dividing by it. With l1 = 0.2, a model
      // ratio of 3 gives a low limit of 0.6.
      if (l1Set) fLo = sd == 0 ? l1 : 1.0 / l1;
      if (h1Set) fHi = sd == 0 ? h1 : 1.0 / h1;
    } else if (ud == 1) {
      // Source and units both differ and the target is unit 1. A ratio is first multiplied by
      // component 0's limit and then divided by the mass; an absolute value is divided by its own
      // mass and then by component 0's limit over its mass, which is why only that case needs m1.
      if (mkSet && l1Set && (sd == 0 || m1Set)) fLo = sd == 0 ? l1 / mk : (1.0 / mk) / (l1 / m1);
      if (mkSet && h1Set && (sd == 0 || m1Set)) fHi = sd == 0 ? h1 / mk : (1.0 / mk) / (h1 / m1);
    } else {
      if (mkSet && l1Set && (sd == 0 || m1Set)) fLo = sd == 0 ? l1 * mk * mk : mk / (l1 * m1);
      if (mkSet && h1Set && (sd == 0 || m1Set)) fHi = sd == 0 ? h1 * mk * mk : mk / (h1 * m1);
    }
    // The factor is applied to the model's own limit. With keepSet, a limit that already has a
    // value stays as it is.
    if (!IsUnset(fLo) && (IsUnset(c.loadConcLo[d][k]) || !keepSet))
      c.loadConcLo[d][k] = fLo * model.loadConcentrations[k].rangeLow;
    if (!IsUnset(fHi) && (IsUnset(c.loadConcHi[d][k]) || !keepSet))
      c.loadConcHi[d][k] = fHi * model.loadConcentrations[k].rangeHigh;
  }
}

// Types outside 2 to 30, and 7, 22 and 23 within it, change nothing. Type 3 reloads all limits
// from the model, replacing edited ones; the remaining types only have the limit summary filled
// again.
void ControlScreenModel::ParamLimitsRefresh(int type) {
  if (type < 2 || type > 30 || type == 7 || type == 22 || type == 23) return;
  if (type == 3)
    LimitsFromModel(false);
  else
    Run(ControlScreenOperation::kLimitSummaryFill);
}

// Starts a control file from defaults. The preferred cell info is set before the data file choices
// are filled, and the record is reset before it is shown, so that the screen does not show the
// data of the previous file.
void ControlScreenModel::MakeNewControlFile(const std::string& path, bool placeholder) {
  ControlFileRecord& c = *record_;
  c.controlFilePath = path;
  c.controlFileDir = path;
  if (placeholder) {
    // Puts the caret just behind the slash, at the start of the placeholder name: a folder of 7
    // characters gives 8. The size has to be taken before the name is appended.
    c.editCaret = static_cast<int32_t>(path.size()) + 1;
    c.controlFilePath += "/New_Control_Filename";
  }
  Run(ControlScreenOperation::kControlFilePathShow);
  cellInfo = prefs_.defaultCellInfo;
  Run(ControlScreenOperation::kCellDataFileChoicesFill);
  ControlDataReset();
  Run(ControlScreenOperation::kShowControlData);
  Run(ControlScreenOperation::kTimeEstimateShow);
}

// Leaves simulation mode. Without resetFlags only the mode and its display change; with it, the
// choice of what to fit goes back to the model's defaults, along with the number of points.
void ControlScreenModel::AnalyzeModeSet(bool resetFlags) {
  ControlFileRecord& c = *record_;
  c.simulation = false;
  Run(ControlScreenOperation::kAnalysisModeShow);
  if (!resetFlags) return;
  const ModelRecord& model = currentModel();
  const ModelParamTable& table = CurrentRecordGet();
  for (int i = 0; i < kControlReactions; ++i) {
    // The model says what is fitted, the record what is held, hence the negation here and in the
    // table below.
    c.KeqHeld[i] = !model.fitFlags[0][i];
    c.kfHeld[i] = !model.fitFlags[1][i];
    c.krHeld[i] = !model.fitFlags[2][i];
  }
  for (int p = 0; p < kControlParams; ++p)
    for (int j = 0; j < kControlSpecies; ++j) {
      c.molParHeld[p][j] = !table.fit[p][j];
      // The extinction row also has flags per data set, which must follow the model's flag for the
      // species.
      if (p == c.extCoeffPar) c.molParCellHeld[j].fill(!table.fit[p][j]);
    }
  // Loading concentrations and offsets take no flag from the model: after a reset, all of them are
  // fitted.
  for (auto& row : c.loadConcHeld) row.fill(false);
  c.yOffsetHeld.fill(false);
  Run(ControlScreenOperation::kParameterEditsRedraw);
  c.ptsMenToBase = c.fitType ? c.claverie.nPointsDefFitSE : c.claverie.nPointsDefFitSV;
}

// Turns the record into a single simulated data set. The simulation flag is set first because
// PerCellCycle reads it further down. Without resetPoints, the stored grid size and the points
// between meniscus and base stay as they are.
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
  // The view may be absent; the record is changed in the same way without it.
  if (view_) {
    if (resetPoints) view_->TextSet(ControlPage::kScreen, kPointsMenToBase, std::to_string(c.ptsMenToBase));
    view_->TextSet(ControlPage::kSimulation, kSimGridPoints, std::to_string(sim.nOutputGridPts));
    view_->TextSet(ControlPage::kSimulation, kSimGridError, DoubleTextCompact6(sim.outputGridError));
    view_->TextSet(ControlPage::kSimulation, kSimSignalLimit0, DoubleTextCompact6(sim.signalLimit0));
    view_->TextSet(ControlPage::kSimulation, kSimSignalLimit1, DoubleTextCompact6(sim.signalLimit1));
    view_->TextSet(ControlPage::kSimulation, kSimAbrPath, c.simulationAbrPath);
    view_->Run(ControlScreenOperation::kSimulationPageShow);
  }
  // Runs of earlier data sets are dropped before the simulated one takes slot 0, so none is left
  // behind when the count becomes 1. Slot 0 itself ends up empty if SimulatedRunBuild finds no
  // wavelength.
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
  // Held flags are stored per species, data set and component, so each table is filled completely,
  // unused entries included. This comes before the redraw, which would otherwise follow the old
  // flags.
  for (auto& row : c.molParHeld) row.fill(true);
  for (auto& row : c.molParCellHeld) row.fill(true);
  for (auto& row : c.loadConcHeld) row.fill(true);
  for (auto& row : c.synBndyFracHeld) row.fill(true);
  Run(ControlScreenOperation::kParameterEditsRedraw);
  // A noise spectrum from a file takes the place of a typed noise value, so the field shows a word
  // and is locked.
  if (view_ && !c.noiseSpectrumPath.empty()) {
    view_->TextSet(ControlPage::kSimulation, kSimNoise, "FILE");
    view_->EnabledSet(ControlPage::kSimulation, kSimNoise, false);
  }
  // 33 lies past the value for all data sets, so the cycle step lands on 32. Without an extinction
  // row PerCellCycle returns at once and 33 stays.
  c.extCoeffShownCell = 33;
  PerCellCycle();
  Run(ControlScreenOperation::kSimulationRunTypeSelect);
}

void ControlScreenModel::PerCellCycle() {
  ControlFileRecord& c = *record_;
  if (c.extCoeffPar < 0) return;
  // All data sets (32), then data set 0, 1, ... up to the last, then all again.
  const int old = c.extCoeffShownCell;
  // With two data sets the value runs 32, 0, 1 and back to 32, since 2 is no longer below the
  // count. A simulation stays at 32.
  int next = old > 32 ? 32 : old == 32 ? 0 : old + 1;
  if (next >= c.numDataSets || c.simulation) next = 32;
  c.extCoeffShownCell = next;
}

// Gives an even grid over the range of the input, not the input's own wavelengths. Values are
// tenths of a nanometre and the step is 10, so 2504 to 2537 yields 2510, 2520 and 2530. A range
// without a whole nanometre, such as 2501 to 2509, yields nothing, as does an empty input.
std::vector<uint16_t> SimulatedWavelengths(const std::vector<int32_t>& fileWavelengths) {
  std::vector<uint16_t> out;
  if (fileWavelengths.empty()) return out;
  const auto [lo, hi] = std::minmax_element(fileWavelengths.begin(), fileWavelengths.end());
  const int32_t first = static_cast<int32_t>(std::ceil(*lo / 10.0)) * 10;
  const int32_t last = static_cast<int32_t>(std::floor(*hi / 10.0)) * 10;
  // The start is raised to 0 and the end capped at 0xFFFF, so the cast to 16 bits cannot change a
  // value.
  for (int32_t w = std::max(first, 0); w <= last && w <= 0xFFFF; w += 10) out.push_back(static_cast<uint16_t>(w));
  return out;
}

// Builds the run without touching the record; the caller stores it. With a single wavelength the
// reader is never called. A null result means that no wavelength could be simulated and that the
// user has been told.
std::shared_ptr<CellScanData2> ControlScreenModel::SimulatedRunBuild(
    const ExtCoeffWavelengthsReader& readWavelengths) const {
  const ControlFileRecord& c = *record_;
  auto run = std::make_shared<CellScanData2>(cellInfo, CellScanData2::WithOneScan{});
  if (!c.simSettings.multiWavelength) return run;
  // A missing reader counts as an empty list and so ends in the error below.
  const std::vector<uint16_t> wavelengths =
      SimulatedWavelengths(readWavelengths ? readWavelengths(c) : std::vector<int32_t>{});
  if (wavelengths.empty()) {
    CoreMessageShow(PromptIcon::Error,
                    "The extinction-coefficient files of data set 1 give no whole-nanometre wavelength to simulate.");
    return nullptr;
  }
  run->WavelengthsSetFromVector(wavelengths);
  // The selection is asked for at the length of the new wavelength list, so that flags and
  // wavelengths match.
  run->wavelengthsToFit = c.wavelengthsToFit[0].Flags(static_cast<int>(wavelengths.size()));
  return run;
}

// The fit flags are brought up to date first, and even when there is no view to show them.
void ControlScreenModel::ReactionRowsShow(bool fromModel, bool keepValues) {
  KineticFitFlagsUpdate();
  if (view_) view_->ReactionRowsShow(fromModel, keepValues);
}

void ControlScreenModel::SpeciesColumnsShow(bool fromModel) {
  // Names in the record are replaced only on request; otherwise those already there are shown.
  if (fromModel) record_->speciesName = currentModel().speciesNames;
  Run(ControlScreenOperation::kSpeciesColumnsShow);
}

// Expands the model's reaction name into a label: '#' and a letter stand for a species, with 'A'
// as the first. If the first two species are called Mono and Lig, "#A+#B" becomes "Mono+Lig". A
// reaction out of range gives an empty text.
std::string ControlScreenModel::ControlTextItemGet(int reaction) const {
  const ModelRecord& model = currentModel();
  if (reaction < 0 || reaction >= kControlReactions) return {};
  const std::string& name = model.reactionNames[static_cast<size_t>(reaction)];
  std::string label;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '#') {
      label += name[i];
      continue;
    }
    // A '#' at the very end has no letter and is dropped.
    if (i + 1 >= name.size()) break;
    // The increment consumes the letter as well, so a letter that matches no species vanishes
    // together with its '#'.
    const int species = static_cast<signed char>(name[++i]) - 'A';
    if (species >= 0 && species < kControlSpecies) label += record_->speciesName[static_cast<size_t>(species)];
  }
  return label;
}

}  // namespace brunvel
