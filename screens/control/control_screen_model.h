// The control screen's engine: every decision the screen makes on its control
// data (copies and comparison, model switching, derived values, the model
// list, the runs it has read), without a window. It is control data with a
// screen's state added: the model list's items, the stored copy, and the view
// it drives. The screen owns one and forwards; the stored copy is one with no
// view.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "files/cell_info.h"
#include "files/control/control_data.h"
#include "screens/control/control_file_on_disk.h"
#include "screens/control/control_screen_view.h"

namespace brunvel {

// One user equation the current model cannot evaluate.
struct UnresolvedEquation {
  int32_t index = 0;  // position in eqnU
  std::string text;
  std::string leftSide;
};

class ControlScreenModel : public ControlData {
 public:
  // A screen with its own slot table (501 working models). The preferences
  // are read by every reset and outlive the screen.
  explicit ControlScreenModel(const PreferenceValues& preferences = thePreferences);
  // A screen sharing the slot table of another (the stored copy).
  ControlScreenModel(const PreferenceValues& preferences, std::shared_ptr<ModelSlots> slots);
  ~ControlScreenModel() override;

  void ViewSet(ControlScreenView* view) { view_ = view; }
  // The stored copy, created on first use; it shares this screen's slots.
  ControlScreenModel& StoredCopy();

  std::array<int32_t, kModelSlots> modelComboIndex{};
  std::vector<ControlComboItem> comboItems;  // sorted by text
  int32_t comboSelection = -1;
  bool showingControlData = false;  // inside ShowControlData: ModelUpdate does not call it again
  CellInfo cellInfo;
  // The control file as the screen read or stored it last.
  ControlFileSeen seenOnDisk;

  // Copy, comparison and reset.
  static void CopyControlData(const ControlScreenModel& source, ControlScreenModel& destination);
  static int CompareControlData(const ControlScreenModel& working, const ControlScreenModel& stored);
  void ControlDataReset() override;

  // Model, analysis type and new control file.
  void MakeNewControlFile(const std::string& path, bool placeholder);
  // A typed name of a file not yet stored becomes the screen's control file.
  void ControlFileNameTake(const std::string& path);
  void OnModelChange() { ModelUpdate(record_->fitType, true, true, false); }
  void AnalyzeModeSet(bool resetFlags);
  void SimulateModeSet(bool resetPoints, const ExtCoeffWavelengthsReader& readWavelengths);
  // The run data set 0 simulates; null (with a message) when multi-wavelength
  // files give no wavelength.
  std::shared_ptr<CellScanData2> SimulatedRunBuild(const ExtCoeffWavelengthsReader& readWavelengths) const;
  void ReactionRowsShow(bool fromModel, bool keepValues);
  // Advances the data set the extinction-coefficient row shows: all (32),
  // then 0, 1, ... up to the last data set, then all again.
  void PerCellCycle();
  void SpeciesColumnsShow(bool fromModel);
  // After a parameter of a type changed its value, limits or fit state: the
  // reaction constants' limits come back from the model (type 3), the limit
  // summary lists again (the other types 2-30 but 7, 22 and 23).
  void ParamLimitsRefresh(int type);

  // Model list and model switching. The list holds the models the slots
  // took (wanted among them, as ModelFileLoadAll takes it) and, when the
  // model file holds more, a last entry that says so and chooses nothing.
  int ModelListLoad(const std::string& wanted = {});
  void ModelPastSlotsTake(const std::string& name) override;
  // The list read again after the model editor stored a model or closed: the
  // model chosen stays chosen when the file still holds a model of its name
  // (as the editor left it), so the screen never shows a model it does not use.
  void ModelListReload();
  void ModelUpdate(bool previousFitType, bool modelChosen, bool setLoadConcDefaults, bool runTypeChanged);
  // Set when ModelListLoad refused an old model file: the screen closes as by Cancel.
  bool closeRequested = false;

  // Derived values and parameter equations.
  void KineticRelationsUpdate(const ModelParamTable& table);
  void KineticFitFlagsUpdate();
  void MolParDerivedUpdate(const ModelParamTable& table);
  void RowDerivedFlagsUpdate();
  int KineticRelationsBuild(const ModelParamTable& table, std::vector<UnresolvedEquation>* unresolved);
  bool KineticParamTextSet(int species, int code, int reaction, int cell);
  bool FocusedFieldCheck();
  // False when an equation is refused; cancelled (when given) is set when the
  // user answered its error box with Cancel, failure (when given) to the
  // refusal's text.
  bool KineticRelationsEvaluate(const std::vector<std::string>& equations, int focusedId, int leaveOut,
                                bool* cancelled = nullptr, std::string* failure = nullptr);
  void CellFieldValueShow(int what, int i, int j, double value, bool isRatio, int focusedId, double* baseUsed = nullptr);
  void MolParFromSymbolSet(const ModelParamTable& table, int param, int species, int cell, int focusedId);
  double CellFieldUnscale(int dataSet, int component, double x, bool isRatio, double base) const;
  double SourceValueCompute(int param, int species, int code, int cell) const;
  // A molecular parameter of a species in a data set (32: the global value).
  // Mode 0: the edit when the species column shows it, else the stored value;
  // 1 the edit only; 2 the stored value only. Scaled: in the table's computing units.
  double MolParValueGet(int row, int species, int dataSet, int mode, bool scaled) const;
  // A kinetic constant (code 12 Keq, 10 kf, 11 kr) of a reaction: its edit
  // when the reaction row is visible, else the stored value; 0 for another code.
  double KineticParamValueGet(int code, int reaction) const;

  // The cell data file each loaded run was read from, so that showing the
  // rows again takes a run still loaded instead of reading its file again.
  void RunReadNote(const std::shared_ptr<CellScanData2>& run, const std::string& path);
  // The data set's loaded run when it was read from the file at path; null
  // when none is loaded, or it came from another file or was built here.
  std::shared_ptr<CellScanData2> RunReadFrom(int dataSet, const std::string& path) const;

  // The text a control of the view shows; empty without a view.
  std::string ViewText(ControlPage page, int id) const;
  bool HasView() const { return view_ != nullptr; }

 private:
  bool ReactionVisible(int reaction) const;
  bool SpeciesVisible(int species) const;
  bool DataRowVisible(int dataSet) const;
  bool ComponentVisible(int component) const;
  void Run(ControlScreenOperation operation) {
    if (view_) view_->Run(operation);
  }

  std::unique_ptr<ControlScreenModel> storedCopy_;
  std::vector<std::pair<std::weak_ptr<CellScanData2>, std::string>> runsRead_;
  ControlScreenView* view_ = nullptr;
};

// Declares the evaluator's symbols of a model: K, kf, kr, the parameter
// symbols, L, r, rw, m, b, y, p, v, T.
void KineticSymbolTableBuild(int nParams, int nReactions, int nSpecies, const std::array<std::string, 8>& symbols,
                             const std::array<bool, 8>& perDataSet);

}  // namespace brunvel
