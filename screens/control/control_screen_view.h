// What the control screen's engine asks of the window that shows it: controls
// addressed by page and identifier, and the screen operations that belong to
// the window. The engine runs without one (no view) for the core and the
// stored copy.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brunvel {

enum class ControlPage { kScreen, kAnalysis, kSimulation, kKinetics };

// Screen operations the engine triggers but the window carries out.
enum class ControlScreenOperation {
  kDataRowsRenumber,      // the analysis page renumbers its rows and drops the row file choices
  kScrollRangesSet,       // scroll bars and view for the model's counts
  kMolecularRowsLayout,   // lay out the parameter rows of the current table
  kTimeEstimateShow,      // refresh the run-time estimate
  kShowControlData,       // show the whole control data
  kScreenToControlData,   // read the screen's edits back into the control data
  kSimulationPageShow,    // let the simulation page show the settings put into it
  kAnalysisModeShow,      // 32 data rows, analysis type fit (or equilibrium calculation), its default button
  kSimulationModeShow,    // one data row, analysis type simulate (or equilibrium calculation), its default button
  kSimulationRunTypeSelect,  // the simulation page's run-type button from simType, with its handler
  kParameterEditsRedraw,  // redraw the visible edits whose held or log flags may have changed
  kControlFilePathShow,   // the control file's path in its box, the part after editCaret selected
  kCellDataFileChoicesFill,  // the cell data files of controlFileDir as the data rows' choices
  kLimitSummaryFill,      // the limit summary window, when open, lists the limits again
  kSpeciesColumnsShow,    // show the species columns
};

inline constexpr int kModelCombo = 1233;

// The data of a list entry that tells something and chooses nothing.
inline constexpr int32_t kComboNote = -1;

struct ControlComboItem {
  std::string text;
  int32_t data = 0;  // slot x 10 + name (0 the name, 1 and 2 the alternates); kComboNote for a note
};

class ControlScreenView {
 public:
  virtual ~ControlScreenView() = default;
  virtual std::string Text(ControlPage page, int id) const = 0;
  virtual void TextSet(ControlPage page, int id, const std::string& text) = 0;
  virtual void ReadOnlySet(ControlPage page, int id, bool readOnly) = 0;
  virtual void ShownSet(ControlPage page, int id, bool shown) = 0;
  virtual void EnabledSet(ControlPage page, int id, bool enabled) = 0;
  // The identifier of the control that has the focus, 0 when none.
  virtual int FocusId() const = 0;
  // The model combo's items, already sorted, and the selected index (-1 none).
  virtual void ComboItemsSet(ControlPage page, int id, const std::vector<ControlComboItem>& items, int selected) = 0;
  virtual void Redraw(ControlPage page, int id) = 0;
  virtual void Run(ControlScreenOperation operation) = 0;
  // The reaction rows and the kinetic-constant grid: labels from the model
  // or from the control data, values kept or emptied.
  virtual void ReactionRowsShow(bool fromModel, bool keepValues) = 0;
};

}  // namespace brunvel
