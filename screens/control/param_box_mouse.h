// What the mouse does to the fitted values behind the control screen's
// parameter boxes, without widgets: fit/hold and lin/log by right click, the
// Ks and BM1 rows' matrix menu, the limits a Shift click edits, and the
// developers' fill of s over the species.
#pragma once

#include <string>

#include "files/control/control_file_record.h"

namespace brunvel {

// The value behind one parameter box: a kinetic constant (column 0 Keq,
// 1 kf, 2 kr) of a reaction, or a molecular parameter of a row and species.
struct ParamBox {
  bool kinetic = false;
  int column = 0;
  int reaction = 0;
  int row = 0;
  int species = 0;
};

// Without Shift held := not held and log := 0; with Shift a held value only
// loses log, a fitted one toggles it.
void FitHoldToggle(bool& held, bool& log, bool shift);

// The right click on box: the toggle on its value; on the extinction-
// coefficient row with all cells shown every data set of the species takes
// the new held flag. Returns the change kind for the limit summary (21 a
// kinetic constant, 17 a molecular parameter).
int ParamBoxRightClick(ControlFileRecord& c, const ParamBox& box, bool shift);

// The cross-coefficient entry of a row: 0 for Ks (code 80), 1 for BM1 (code
// 81), -1 for any other row.
int MatrixEntryOfRow(const ControlFileRecord& c, int row);
// The parameter's text in the matrix dialog.
std::string MatrixRowText(int entry);

// The item the matrix menu shows checked.
enum class MatrixMenuItem { kFit, kHold, kMatrix };
MatrixMenuItem MatrixMenuChecked(const ControlFileRecord& c, int entry, int row, int species);

// Switches a matrix row back to plain values: nothing (false) when mode is 0
// or not the entry's kind; else the entry's kind becomes 0 and the row's
// derived marks of the model's species are cleared.
bool CrossMatrixReleaseData(ControlFileRecord& c, int entry, int mode, int row, int speciesCount);

// "Fit" or "Hold constant" chosen on a matrix row: the value becomes fitted
// and linear, or held and linear. True when its state changed.
bool MatrixRowFitSet(ControlFileRecord& c, int row, int species, bool hold);

// The limits a Shift click edits: the dialog's title, the three values, and
// whether the value is derived (nothing is edited).
struct ParamLimitsTarget {
  std::string title;
  double* lo = nullptr;
  double* hi = nullptr;
  double* level = nullptr;
  bool derived = false;
  bool allCells = false;  // the extinction-coefficient row of all cells
};
// reactionName: the reaction's label; paramName: the row's parameter name.
ParamLimitsTarget ParamLimitsTargetFor(ControlFileRecord& c, const ParamBox& box, const std::string& reactionName,
                                       const std::string& paramName);
// The extinction coefficient of all cells gave its new limits: every data set
// of the species takes them.
void AllCellsLimitsCopy(ControlFileRecord& c, int row, int species);

// The developers' fill: s of species i (counted from 1) := s(1) · i^(2/3).
void SpeciesSPopulate(ControlFileRecord& c, int row, int speciesCount);

}  // namespace brunvel
