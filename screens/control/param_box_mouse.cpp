// What the mouse does to the fitted values behind the control screen's parameter boxes.
#include "screens/control/param_box_mouse.h"

#include <algorithm>
#include <cmath>

namespace brunvel {

namespace {

// Turns right clicks, matrix menu choices and limit edits on a parameter box into changes of, or
// pointers into, the ControlFileRecord the caller passes; nothing is kept between calls. A box
// resolves to a kinetic constant, a row-and-species value or, when the extinction row shows one
// cell, a per-cell value. For matrix rows MatrixEntryOfRow gives the addendum entry that the menu
// and release functions index with unchecked, so its -1 must be filtered out first.
// ParamLimitsTargetFor hands out pointers for editing, and AllCellsLimitsCopy spreads the row's
// limits over the cells afterwards.
constexpr int kAllCells = 32;

size_t At(int i) { return static_cast<size_t>(i); }

// A shown cell of 32 or more means all cells, 0 to 31 one cell, and a negative value neither.
bool ExtAllCells(const ControlFileRecord& c, const ParamBox& box) {
  return !box.kinetic && box.row == c.extCoeffPar && c.extCoeffShownCell >= kAllCells;
}

bool ExtOneCell(const ControlFileRecord& c, const ParamBox& box) {
  return !box.kinetic && box.row == c.extCoeffPar && c.extCoeffShownCell >= 0 && c.extCoeffShownCell < kAllCells;
}

// Both pointers lead into the record, so a write through them changes it at once.
struct Flags {
  bool* held;
  bool* log;
};

Flags FlagsOf(ControlFileRecord& c, const ParamBox& box) {
  if (box.kinetic) {
    const size_t i = At(box.reaction);
    if (box.column == 0) return {&c.KeqHeld[i], &c.KeqLog[i]};
    if (box.column == 1) return {&c.kfHeld[i], &c.kfLog[i]};
    return {&c.krHeld[i], &c.krLog[i]};
  }
  const size_t s = At(box.species);
  // With all cells shown the row's own flags are used instead, and ParamBoxRightClick then spreads
  // the held flag.
  if (ExtOneCell(c, box)) {
    const size_t d = At(c.extCoeffShownCell);
    return {&c.molParCellHeld[s][d], &c.molParCellLog[s][d]};
  }
  return {&c.molParHeld[At(box.row)][s], &c.molParLog[At(box.row)][s]};
}

}  // namespace

// Whichever branch runs, a value that ends up held is also linear.
void FitHoldToggle(bool& held, bool& log, bool shift) {
  if (!shift) {
    held = !held;
    log = false;
  } else if (held) {
    log = false;
  } else {
    log = !log;
  }
}

int ParamBoxRightClick(ControlFileRecord& c, const ParamBox& box, bool shift) {
  const Flags flags = FlagsOf(c, box);
  FitHoldToggle(*flags.held, *flags.log, shift);
  if (box.kinetic) return 21;
  // Runs after the toggle so that the cells receive the new flag; their log flags and values stay
  // as they were.
  if (ExtAllCells(c, box))
    for (bool& held : c.molParCellHeld[At(box.species)]) held = *flags.held;
  return 17;
}

int MatrixEntryOfRow(const ControlFileRecord& c, int row) {
  // Tested first so that a negative paramRowKs or paramRowBM1 cannot match a negative row.
  if (row < 0) return -1;
  if (row == c.paramRowKs) return 0;
  if (row == c.paramRowBM1) return 1;
  return -1;
}

std::string MatrixRowText(int entry) {
  return entry == 1 ? "second virial coefficient, BM1," : "hydrodynamic coefficient, Ks,";
}

MatrixMenuItem MatrixMenuChecked(const ControlFileRecord& c, int entry, int row, int species) {
  // Entry 0 holds a matrix when its kind is 1, entry 1 when it is 2, the same numbering
  // CrossMatrixEnsure stores.
  if (c.addendum[At(entry)].kind == entry + 1) return MatrixMenuItem::kMatrix;
  return c.molParHeld[At(row)][At(species)] ? MatrixMenuItem::kHold : MatrixMenuItem::kFit;
}

bool CrossMatrixReleaseData(ControlFileRecord& c, int entry, int mode, int row, int speciesCount) {
  AddendumEntry& matrix = c.addendum[At(entry)];
  if (mode == 0 || mode != matrix.kind) return false;
  // The matrix text, the held flags and addendumCount are left alone here.
  matrix.kind = 0;
  const int n = std::clamp(speciesCount, 0, kControlSpecies);
  for (int s = 0; s < n; ++s) c.molParDerived[At(row)][At(s)] = false;
  return true;
}

bool MatrixRowFitSet(ControlFileRecord& c, int row, int species, bool hold) {
  bool& held = c.molParHeld[At(row)][At(species)];
  // Leaving early also keeps log, so choosing Fit on a value already fitted as log does not make
  // it linear.
  if (held == hold) return false;
  held = hold;
  c.molParLog[At(row)][At(species)] = false;
  return true;
}

ParamLimitsTarget ParamLimitsTargetFor(ControlFileRecord& c, const ParamBox& box, const std::string& reactionName,
                                       const std::string& paramName) {
  ParamLimitsTarget target;
  if (box.kinetic) {
    const size_t i = At(box.reaction);
    static const char* const kNames[] = {"Keq", "kf", "kr"};
    // The column indexes kNames directly and must be 0, 1 or 2.
    target.title = std::string(kNames[box.column]) + " for rxn " + reactionName;
    if (box.column == 0) target.lo = &c.KeqLo[i], target.hi = &c.KeqHi[i], target.level = &c.KeqFStatConfLev[i];
    if (box.column == 1) target.lo = &c.kfLo[i], target.hi = &c.kfHi[i], target.level = &c.kfFStatConfLev[i];
    if (box.column == 2) target.lo = &c.krLo[i], target.hi = &c.krHi[i], target.level = &c.krFStatConfLev[i];
    target.derived = box.column == 0 ? c.KeqDerived[i] : box.column == 1 ? c.kfDerived[i] : c.krDerived[i];
    return target;
  }
  const size_t r = At(box.row), s = At(box.species);
  target.title = paramName + " for " + c.speciesName[s];
  // The row's limits are the default target; a single shown cell replaces them below, while all
  // cells keep them and only set allCells.
  target.lo = &c.molParLo[r][s], target.hi = &c.molParHi[r][s], target.level = &c.molParFStatConfLev[r][s];
  if (ExtOneCell(c, box)) {
    const size_t d = At(c.extCoeffShownCell);
    target.title += " in cell " + std::to_string(d + 1);
    target.lo = &c.molParCellLo[s][d], target.hi = &c.molParCellHi[s][d];
    target.level = &c.molParCellFStatConfLev[s][d];
  } else if (ExtAllCells(c, box)) {
    target.title += " in all cells";
    target.allCells = true;
  }
  target.derived = c.molParDerived[r][s];
  return target;
}

void AllCellsLimitsCopy(ControlFileRecord& c, int row, int species) {
  const size_t r = At(row), s = At(species);
  c.molParCellLo[s].fill(c.molParLo[r][s]);
  c.molParCellHi[s].fill(c.molParHi[r][s]);
  c.molParCellFStatConfLev[s].fill(c.molParFStatConfLev[r][s]);
}

void SpeciesSPopulate(ControlFileRecord& c, int row, int speciesCount) {
  const size_t r = At(row);
  const double first = c.molPar[r][0];
  const int n = std::clamp(speciesCount, 0, kControlSpecies);
  // Species 1 is the base and is not rewritten: with s(1) = 2, species 8 gets 2 · 8^(2/3) = 8.
  for (int i = 2; i <= n; ++i) c.molPar[r][At(i - 1)] = first * std::pow(static_cast<double>(i), 2.0 / 3.0);
}

}  // namespace brunvel
