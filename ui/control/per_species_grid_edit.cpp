// Running the grid dialog over the per-species tables and storing its edits.
#include "ui/control/per_species_grid_edit.h"

#include <algorithm>

#include "screens/control/control_screen_model.h"
#include "screens/control/per_species_grid.h"
#include "ui/developer/mfc_grid_ctrl.h"
#include "ui/control/error_est_params.h"

namespace brunvel {

namespace {

// Runs one grid dialog over different tables of the control data. Each run builds a GridTable from
// the record, moves it into the dialog and lets the user edit that copy; the two editing runs
// write it back only after OK, while the settings overview drops it. FStatGridIncrementsOf picks
// the error-estimation page's increments by position for that overview.
constexpr const char* kMatrixInstructions =
    "Each column contains the non-ideality coefficients for the species at the top.\n"
    "The coefficient used in the fit is SUM(col value*conc of species in row).";

// Anything but Accepted counts as Cancel, including closing the window.
int Result(int exec) { return exec == QDialog::Accepted ? kGridResultOk : kGridResultCancel; }

}  // namespace

int ExtCoeffGridRun(ControlFileRecord& record, int species, QWidget* parent) {
  // The clamped count is used for building, showing and storing alike, so the three agree on the
  // columns; 0 species is allowed.
  const int n = std::clamp(species, 0, kControlSpecies);
  GridTable table = ExtCoeffGridTable(record, n);
  // The dialog takes its dimensions from the table, so it is constructed before the table is moved
  // into it; after the move the edits are in dialog.table.
  MFCGridCtrl dialog(table.rows, table.columns, 0, 0, n + 1, 0, parent);
  dialog.table = std::move(table);
  dialog.allCells = true;
  dialog.title = "Extinction coefficients by cell";
  dialog.instructions =
      "Each column contains the extinction coefficients for the species at the top in the cell # of the row.\n"
      "Enter or edit a value in \"All cells\" to change all cells to the same value.\n"
      "Right-click to change between Fit and Hold constant.";
  const int result = Result(dialog.exec());
  if (result == kGridResultOk) ExtCoeffGridStore(record, dialog.table, n);
  return result;
}

int CrossMatrixGridRun(ControlFileRecord& record, int entry, const std::string& parameterText, const QString& title,
                       int species, QWidget* parent) {
  if (entry < 0 || entry > 1) return kGridResultCancel;
  const int n = std::clamp(species, 0, kControlSpecies);
  // Comes before the table is built, which needs the entry to exist.
  CrossMatrixEnsure(record, entry, parameterText, n);
  GridTable table = CrossMatrixGridTable(record, entry, n);
  MFCGridCtrl dialog(table.rows, table.columns, 0, 0, n + 1, 0, parent);
  dialog.table = std::move(table);
  dialog.title = title;
  dialog.instructions = kMatrixInstructions;
  const int result = Result(dialog.exec());
  if (result == kGridResultOk) CrossMatrixGridStore(record, entry, dialog.table, n);
  // Runs after Cancel too, because CrossMatrixEnsure may already have filled an entry that was
  // empty.
  AddendumCountUpdate(record);
  return result;
}

void ErrorEstSettingsGridFill(const ControlScreenModel& screen, const FStatGridIncrements& increments,
                              QWidget* parent) {
  FStatGridModel model;
  model.reactions = screen.currentModel().reactionCount;
  model.species = screen.currentModel().speciesCount;
  model.components = screen.currentModel().componentCount;
  // Points at the screen's own record instead of a copy; the model is used only within this call.
  model.table = &screen.CurrentRecordGet();
  GridTable table = ErrorEstSettingsGridTable(screen.record(), model, increments);
  MFCGridCtrl dialog(table.rows, table.columns, 2, 2, 4, 1, parent);
  dialog.table = std::move(table);
  dialog.title = "Test the grid control";
  dialog.instructions = "Here are\nSome instructions.";
  // The result is ignored and dialog.table ends with the dialog, so changes in the grid reach no
  // record.
  dialog.exec();
}

FStatGridIncrements FStatGridIncrementsOf(const ErrorEstPageData& page) {
  // The page's order: M, s, D, Dens incr, Ext coeff, K, cLoad, Men base, yOff, f/fo, Ks, Ks2, BM1, CM1, ...
  const auto value = [&page](size_t i) { return page.increments[i].value; };
  FStatGridIncrements increments;
  increments.M = value(0);
  increments.s = value(1);
  increments.D = value(2);
  increments.densIncr = value(3);
  // Positions 5, 7 and 9 (K, Men base, f/fo) are not read, so from here on the indices jump: cLoad
  // is 6, yOff 8, Ks 10. A new or moved row on the page would shift these without a compile error.
  increments.extCoeff = value(4);
  increments.cLoad = value(6);
  increments.yOff = value(8);
  increments.Ks = value(10);
  increments.Ks2 = value(11);
  increments.BM1 = value(12);
  increments.CM1 = value(13);
  return increments;
}

}  // namespace brunvel
