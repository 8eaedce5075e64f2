// The control screen's model list (every model of the model file under each of
// its names) and the switch to another model or kind of run that carries over
// what the new model shares with the old one.
#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "core/data/services/prompt_services.h"
#include "screens/control/control_screen_model.h"
#include "util/text_helpers.h"

namespace brunvel {
namespace {

// Loading-concentration edits: analysis page 2800 + 4 x row + column, simulation page 2800 + column.
constexpr int kSlotLoadConcEdit = 2800;
// The heading number is the first of a run to which the visible column (0 to 3) is added; the
// meniscus, base and y-offset numbers take the visible row (0 to 9), so row 9 of the meniscus
// boxes is 1088 + 9 = 1097. The last two constants are used as they stand.
constexpr int kComponentHeading = 3403;
constexpr int kSlotMeniscusEdit = 1088;
constexpr int kSlotBaseEdit = 1140;
constexpr int kSlotYOffsetEdit = 3035;
constexpr int kIndefiniteSelfAssociation = 1386;
constexpr int kExtByCellButton = 3365;

// Texts that differ only in case compare as equal, so their order is left to the sort;
// ModelListLoad uses a stable one for that reason.
bool LessNoCase(const ControlComboItem& a, const ControlComboItem& b) {
  return StringUpper(a.text) < StringUpper(b.text);
}

// The fields a model switch carries over, kept before the record is cleared.
struct KeptParams {
  // These are full copies, not references, because the record they come from is cleared before
  // they are read back. Index order differs by group: molPar and its companions go by parameter
  // then species, molParCell by species then data set, loadConc by data set then component.
  ControlFileRecord::PerParam<double> molPar, molParLo, molParHi, molParFStatConfLev;
  ControlFileRecord::PerParam<bool> molParHeld, molParLog, molParDerived;
  ControlFileRecord::PerSpeciesAndSet<double> molParCell, molParCellLo, molParCellHi, molParCellFStatConfLev;
  ControlFileRecord::PerSpeciesAndSet<bool> molParCellHeld, molParCellLog, molParCellDerived;
  ControlFileRecord::PerSetAndComponent<double> loadConc, loadConcLo, loadConcHi;
  ControlFileRecord::PerSetAndComponent<bool> loadConcReadOnly, loadConcHeld, loadConcLog, loadConcFromFit,
      loadConcDerived;
  ControlFileRecord::PerComponent<bool> constantRatio;
  ControlFileRecord::PerSetAndComponent<int32_t> loadConcType, loadConcUnits;

  explicit KeptParams(const ControlFileRecord& c)
      : molPar(c.molPar), molParLo(c.molParLo), molParHi(c.molParHi), molParFStatConfLev(c.molParFStatConfLev),
        molParHeld(c.molParHeld), molParLog(c.molParLog), molParDerived(c.molParDerived), molParCell(c.molParCell),
        molParCellLo(c.molParCellLo), molParCellHi(c.molParCellHi),
        molParCellFStatConfLev(c.molParCellFStatConfLev), molParCellHeld(c.molParCellHeld),
        molParCellLog(c.molParCellLog), molParCellDerived(c.molParCellDerived), loadConc(c.loadConc),
        loadConcLo(c.loadConcLo), loadConcHi(c.loadConcHi), loadConcReadOnly(c.loadConcReadOnly),
        loadConcHeld(c.loadConcHeld), loadConcLog(c.loadConcLog), loadConcFromFit(c.loadConcFromFit),
        loadConcDerived(c.loadConcDerived), constantRatio(c.constantRatio), loadConcType(c.loadConcType),
        loadConcUnits(c.loadConcUnits) {}
};

// The user equations without those listed, within the byte limit of the
// stored list; texts that would not fit are added to dropped.
std::vector<std::string> EquationsWithout(const std::vector<std::string>& equations,
                                          const std::vector<UnresolvedEquation>& unresolved,
                                          std::vector<std::string>& dropped) {
  // Order is preserved. An equation listed as unresolved is left out of both results, since the
  // caller already holds its text in unresolved; only those cut for size go to dropped.
  std::vector<std::string> kept;
  size_t bytes = 1;  // the closing empty text
  for (size_t i = 0; i < equations.size(); ++i) {
    // The match is by position, so equations must be the same unchanged list that the unresolved
    // indexes were made from.
    const bool invalid = std::any_of(unresolved.begin(), unresolved.end(),
                                     [i](const UnresolvedEquation& u) { return u.index == static_cast<int32_t>(i); });
    if (invalid) continue;
    // Each text costs its length plus one byte: after a first text of 3 characters the count is 1
    // + 3 + 1 = 5. A text that does not fit is passed over without ending the loop, so a shorter
    // one after it can still be kept.
    if (bytes + equations[i].size() + 1 > kUserEquationBytes) {
      dropped.push_back(equations[i]);
      continue;
    }
    bytes += equations[i].size() + 1;
    kept.push_back(equations[i]);
  }
  return kept;
}

}  // namespace

// Refills the slots and rebuilds the list from them. Whatever was chosen before is forgotten:
// currentSlot goes back to the working slot and comboSelection to -1, so a caller that wants to
// keep the choice has to restore it, as ModelListReload does.
int ControlScreenModel::ModelListLoad(const std::string& wanted) {
  int version = -1;
  modelCount = ModelFileLoadAll(version, wanted);
  currentSlot = kWorkingSlot;
  // A version still at -1 after the load raises no message. An outdated one asks for the screen to
  // close, yet the list is still filled below.
  if (version >= 0 && version < kModelFileVersionNeeded) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "Before you can do fitting, simulation, or kinetic calculations, your model file must be updated "
                  "from v%d to v%d\n\nThis is done using Model Editor v1.70 or later; in the Model Editor,\nload any "
                  "model, and click STORE, then EXIT. This will update your model file.",
                  version, kModelFileVersionNeeded);
    CoreMessageShow(PromptIcon::Error, text);
    closeRequested = true;
  }
  comboItems.clear();
  for (int i = 0; i < modelCount; ++i) {
    const ModelRecord& model = (*slots_)[static_cast<size_t>(i)];
    // The number stored with an entry is ten times the slot, plus 1 or 2 for an alternate name:
    // slot 3 gives 30, 31 and 32. Dividing by 10 therefore finds the slot from whichever name was
    // picked.
    comboItems.push_back({model.name, 10 * i});
    for (int k = 0; k < 2; ++k)
      if (!model.alternateNames[k].empty())
        comboItems.push_back({model.alternateNames[k] + " (" + model.name + ")", 10 * i + k + 1});
  }
  // Sorting has to come before the note is appended, or the note would be sorted in among the
  // models, and before modelComboIndex is filled, since that stores positions in the finished
  // list.
  std::stable_sort(comboItems.begin(), comboItems.end(), LessNoCase);
  // A list cut short says so, below the models it holds.
  if (modelFileTotal > modelCount)
    comboItems.push_back({fmt::format("({} of the model file's {} models are listed; a control file naming any "
                                      "other finds it)",
                                      modelCount, modelFileTotal),
                          kComboNote});
  // Maps a slot to the list position of its main name. Only multiples of ten count, so for slot 3
  // the entry with 30 is recorded and 31 and 32 are passed over; unused slots stay at -1.
  modelComboIndex.fill(-1);
  for (size_t i = 0; i < comboItems.size(); ++i)
    if (comboItems[i].data >= 0 && comboItems[i].data % 10 == 0) modelComboIndex[static_cast<size_t>(comboItems[i].data / 10)] = static_cast<int32_t>(i);
  comboSelection = -1;
  if (view_) view_->ComboItemsSet(ControlPage::kScreen, kModelCombo, comboItems, comboSelection);
  return version;
}

// Does a complete reload, so the list positions and the current choice from before the call no
// longer hold.
void ControlScreenModel::ModelPastSlotsTake(const std::string& name) { ModelListLoad(name); }

void ControlScreenModel::ModelListReload() {
  // Both the flag and a copy of the name are taken first, because the load resets currentSlot and
  // refills the slots the name is read from.
  const bool chosen = currentSlot != kWorkingSlot;
  const std::string name = chosen ? currentModel().name : std::string();
  ModelListLoad(name);
  if (!chosen) return;
  // The model may now sit in another slot, so it is looked up by name and the first match wins. If
  // the name is gone, the screen stays on the working slot with nothing selected.
  for (int i = 0; i < modelCount; ++i) {
    if ((*slots_)[static_cast<size_t>(i)].name != name) continue;
    currentSlot = i;
    comboSelection = modelComboIndex[static_cast<size_t>(i)];
    return;
  }
}

// Switches to the model at comboSelection, or to the other kind of run. The caller sets
// comboSelection and the record's fitType to the new state first and passes the old run type in
// previousFitType. The work goes in three stages: note the old values and map old indexes to new
// ones, set up rows, flags and controls for the new model, then clear the record and copy back
// what both models share. The last stage is skipped when neither the model nor the run type
// changed.
void ControlScreenModel::ModelUpdate(bool previousFitType, bool modelChosen, bool setLoadConcDefaults,
                                     bool runTypeChanged) {
  ControlFileRecord& c = *record_;
  int newSlot = kWorkingSlot;
  // No selection, the note at the end of the list, or a slot past modelCount all leave newSlot at
  // the working slot.
  if (comboSelection >= 0 && comboSelection < static_cast<int>(comboItems.size()) &&
      comboItems[static_cast<size_t>(comboSelection)].data != kComboNote) {
    const int slot = comboItems[static_cast<size_t>(comboSelection)].data / 10;
    if (slot >= 0 && slot < modelCount) newSlot = slot;
  }
  const int oldSlot = currentSlot;
  currentSlot = newSlot;
  // A move from or to the working slot does not count as a change of model, so by itself it
  // carries nothing over.
  const bool modelChanged = oldSlot != kWorkingSlot && newSlot != kWorkingSlot && oldSlot != newSlot;
  const ModelRecord& oldModel = (*slots_)[static_cast<size_t>(oldSlot)];
  const ModelRecord& model = currentModel();
  // The old table follows the run type before the switch. With the same model but another run
  // type, the two tables can still differ in their rows, which is why carryOver covers that case
  // too.
  const ModelParamTable& oldTable = previousFitType ? oldModel.equilibriumParams : oldModel.velocityParams;
  const ModelParamTable& table = CurrentRecordGet();
  const bool carryOver = modelChanged || previousFitType != c.fitType;

  std::unique_ptr<KeptParams> kept;
  // The maps hold zeros, not -1, until filled below, so they may be read only when carryOver is
  // true and only up to the old counts.
  std::array<int, kControlSpecies> speciesMap{};
  std::array<int, kControlParams> paramMap{};
  std::array<int, kControlComponents> componentMap{};
  // Counts from the model file are clamped to the array sizes, as they bound the loops and indexes
  // below.
  const int oldSpecies = std::clamp(oldModel.speciesCount, 0, kControlSpecies);
  const int oldParams = std::clamp(oldTable.paramCount, 0, kControlParams);
  const int oldComponents = std::clamp(oldModel.componentCount, 0, kControlComponents);
  const int newSpecies = std::clamp(model.speciesCount, 0, kControlSpecies);
  const int newParams = std::clamp(table.paramCount, 0, kControlParams);
  const int newComponents = std::clamp(model.componentCount, 0, kControlComponents);
  if (carryOver) {
    // Has to run before the copy is made, so that what it brings into the record from the screen
    // is part of what is kept.
    Run(ControlScreenOperation::kScreenToControlData);
    kept = std::make_unique<KeptParams>(c);
    // Species are matched by exact name, whatever their position: old A, B against new B, C, A
    // gives the map 2, 0. A species without a match gets -1 and its values are not carried over.
    for (int i = 0; i < oldSpecies; ++i) {
      speciesMap[i] = -1;
      for (int j = 0; j < newSpecies && speciesMap[i] < 0; ++j)
        if (model.speciesNames[j] == oldModel.speciesNames[i]) speciesMap[i] = j;
    }
    // Parameter rows are matched by type code, the first equal one winning, because the same type
    // can stand in another row of the new table.
    for (int k = 0; k < oldParams; ++k) {
      paramMap[k] = -1;
      for (int j = 0; j < newParams && paramMap[k] < 0; ++j)
        if (table.types[j] == oldTable.types[k]) paramMap[k] = j;
    }
    // Components have no name of their own here, so two match when the species they point to have
    // the same name. One that points to no valid species stays at -1.
    for (int k = 0; k < oldComponents; ++k) {
      componentMap[k] = -1;
      const int oldS = oldModel.componentSpecies[k];
      if (oldS < 0 || oldS >= kControlSpecies) continue;
      for (int j = 0; j < newComponents && componentMap[k] < 0; ++j) {
        const int s = model.componentSpecies[j];
        if (s >= 0 && s < kControlSpecies && model.speciesNames[s] == oldModel.speciesNames[oldS]) componentMap[k] = j;
      }
    }
  }

  ParamRowsFind(table.paramCount, table);
  // Scrolling back to the start makes visible columns and rows equal to component and data set
  // numbers in the loops below.
  c.firstReaction = c.firstSpecies = c.firstComponent = c.firstRow = 0;
  Run(ControlScreenOperation::kScrollRangesSet);
  std::array<bool, kControlParams> perDataSet{};
  for (int p = 0; p < kControlParams; ++p)
    perDataSet[p] = table.types[p] == 5 || table.types[p] == 6 || table.types[p] == 15;
  KineticSymbolTableBuild(newParams, model.reactionCount, model.speciesCount, table.symbols, perDataSet);

  if (modelChosen)
    for (int i = 0; i < kControlReactions; ++i) {
      // Held is the opposite of the model's fit flag, except that a simulation holds everything.
      c.KeqHeld[i] = c.simulation || !model.fitFlags[0][i];
      c.kfHeld[i] = c.simulation || !model.fitFlags[1][i];
      c.krHeld[i] = c.simulation || !model.fitFlags[2][i];
    }
  ReactionRowsShow(modelChosen, runTypeChanged);
  if (modelChosen) c.rxnName = model.reactionNames;

  // componentOfSpecies is the inverse of component and is reset first, because species that are no
  // component are not visited below. With three species and components on species 0 and 2, it ends
  // as 0, -1, 1.
  for (int s = 0; s < newSpecies; ++s) c.componentOfSpecies[s] = -1;
  // Runs over all component places, not just newComponents, so that headings and boxes left from a
  // larger model are hidden.
  for (int k = 0; k < kControlComponents; ++k) {
    const int s = model.componentSpecies[k];
    if (s >= 0 && s < newSpecies) {
      c.component[k] = s;
      c.componentOfSpecies[s] = k;
    } else {
      c.component[k] = -1;
    }
    const int col = k - c.firstComponent;
    const bool columnVisible = col >= 0 && col < 4;
    if (view_ && columnVisible) {
      view_->ShownSet(ControlPage::kAnalysis, kComponentHeading + col, k < newComponents);
      view_->ShownSet(ControlPage::kSimulation, kComponentHeading + col, k < newComponents);
    }
    for (int r = 0; r < kControlDataSets; ++r) {
      if (setLoadConcDefaults) {
        c.loadConcType[r][k] = k == 0 ? 0 : prefs_.loadConcInputType;
        c.loadConcUnits[r][k] = prefs_.concUnitsControl;
      }
      const int row = r - c.firstRow;
      if (view_ && columnVisible && row >= 0 && row < 10) {
        // Row 2, column 3 is control 2800 + 4 x 2 + 3 = 2811. In a simulation only the first row
        // is shown.
        view_->ShownSet(ControlPage::kAnalysis, kSlotLoadConcEdit + 4 * row + col,
                        k < newComponents && (!c.simulation || row == 0));
        if (row == 0) view_->ShownSet(ControlPage::kSimulation, kSlotLoadConcEdit + col, k < newComponents);
      }
      if (modelChosen) c.loadConcHeld[r][k] = c.simulation;
    }
  }
  for (int r = 0; r < kControlDataSets; ++r) {
    if (modelChosen) {
      c.meniscusHeld[r] = c.baseHeld[r] = true;
      c.meniscusGiven[r] = c.baseGiven[r] = false;
      c.yOffsetHeld[r] = false;
    }
    const int row = r - c.firstRow;
    if (view_ && row >= 0 && row < 10)
      for (int id : {kSlotMeniscusEdit, kSlotBaseEdit, kSlotYOffsetEdit}) view_->Redraw(ControlPage::kAnalysis, id + row);
  }
  Run(ControlScreenOperation::kMolecularRowsLayout);
  for (int p = 0; p < kControlParams; ++p) {
    if (modelChosen)
      for (int s = 0; s < kControlSpecies; ++s) {
        c.molParHeld[p][s] = c.simulation || !table.fit[p][s];
        if (p == c.extCoeffPar) c.molParCellHeld[s].fill(c.molParHeld[p][s]);
      }
    SpeciesColumnsShow(modelChosen);
  }
  if (modelChosen) LimitsFromModel(false);
  // 33 is a starting value for PerCellCycle, which turns anything above 32 into 32, all data sets.
  // Without an extinction-coefficient row that call returns at once and 33 remains.
  c.extCoeffShownCell = 33;
  PerCellCycle();
  if (view_) {
    view_->ShownSet(ControlPage::kScreen, kExtByCellButton, c.extCoeffPar >= 0);
    const int reactions = std::clamp(model.reactionCount, 0, kControlReactions);
    // Only the codes of reactions the model really has are looked at; one between 7 and 14 is
    // enough to enable the control.
    const bool indefinite = std::any_of(model.analyticSolution.begin(), model.analyticSolution.begin() + reactions,
                                        [](int32_t code) { return code >= 7 && code <= 14; });
    view_->EnabledSet(ControlPage::kScreen, kIndefiniteSelfAssociation, indefinite);
  }
  Run(ControlScreenOperation::kTimeEstimateShow);

  if (!carryOver) return;
  // Clearing and setting the limits must come before the copying below, or they would overwrite
  // the carried values.
  ControlDataClear(DefaultConfidenceLevel());
  LimitsFromModel(false);
  const int nSets = std::clamp(c.numDataSets, 0, kControlDataSets);
  // Targets use the new indexes and sources the old ones: with species map 2, 0, the old species 0
  // is written to column 2. Whatever has no partner keeps what the two calls above gave it.
  for (int i = 0; i < oldSpecies; ++i) {
    const int j = speciesMap[i];
    if (j < 0 || j >= newSpecies) continue;
    for (int k = 0; k < oldParams; ++k) {
      const int m = paramMap[k];
      if (m < 0 || m >= newParams) continue;
      c.molPar[m][j] = kept->molPar[k][i], c.molParLo[m][j] = kept->molParLo[k][i];
      c.molParHi[m][j] = kept->molParHi[k][i], c.molParHeld[m][j] = kept->molParHeld[k][i];
      c.molParLog[m][j] = kept->molParLog[k][i], c.molParDerived[m][j] = kept->molParDerived[k][i];
      c.molParFStatConfLev[m][j] = kept->molParFStatConfLev[k][i];
    }
    // Values per data set need only the species map, as data sets keep their numbers across the
    // switch.
    for (int r = 0; r < nSets; ++r) {
      c.molParCell[j][r] = kept->molParCell[i][r], c.molParCellLo[j][r] = kept->molParCellLo[i][r];
      c.molParCellHi[j][r] = kept->molParCellHi[i][r], c.molParCellHeld[j][r] = kept->molParCellHeld[i][r];
      c.molParCellLog[j][r] = kept->molParCellLog[i][r], c.molParCellDerived[j][r] = kept->molParCellDerived[i][r];
      c.molParCellFStatConfLev[j][r] = kept->molParCellFStatConfLev[i][r];
    }
  }
  // Without data sets even constantRatio, which is not stored per data set, is not carried over.
  if (nSets > 0)
    for (int k = 0; k < oldComponents; ++k) {
      const int m = componentMap[k];
      if (m < 0 || m >= newComponents) continue;
      c.constantRatio[m] = kept->constantRatio[k];
      for (int r = 0; r < nSets; ++r) {
        c.loadConc[r][m] = kept->loadConc[r][k], c.loadConcLo[r][m] = kept->loadConcLo[r][k];
        c.loadConcHi[r][m] = kept->loadConcHi[r][k], c.loadConcReadOnly[r][m] = kept->loadConcReadOnly[r][k];
        c.loadConcHeld[r][m] = kept->loadConcHeld[r][k], c.loadConcLog[r][m] = kept->loadConcLog[r][k];
        c.loadConcFromFit[r][m] = kept->loadConcFromFit[r][k], c.loadConcDerived[r][m] = kept->loadConcDerived[r][k];
        c.loadConcType[r][m] = kept->loadConcType[r][k], c.loadConcUnits[r][m] = kept->loadConcUnits[r][k];
      }
    }
  std::vector<UnresolvedEquation> unresolved;
  // The equations are checked against the new model's table; eqnU must not change between this
  // call and EquationsWithout, which picks out the failures by their index.
  KineticRelationsBuild(table, &unresolved);
  std::vector<std::string> dropped;
  std::vector<std::string> keptEquations = EquationsWithout(c.eqnU, unresolved, dropped);
  // Equations that failed and those cut for size share one message, and the wording is singular
  // only when they add up to one. The stored list is replaced only in this case.
  if (!unresolved.empty() || !dropped.empty()) {
    std::string text = unresolved.size() + dropped.size() == 1
                           ? "In the new model, this user-entered equation is invalid,\nso it has been deleted.\n"
                           : "In the new model, these user-entered equations are invalid,\nso they have been deleted.\n";
    for (const UnresolvedEquation& u : unresolved) text += "\n" + u.text;
    for (const std::string& d : dropped) text += "\n" + d;
    CoreMessageShow(PromptIcon::Information, text);
    c.eqnU = std::move(keptEquations);
  }
  // Skipped while the control data is already being shown, so that a switch made during that
  // display does not start it again.
  if (!showingControlData) Run(ControlScreenOperation::kShowControlData);
}

}  // namespace brunvel
