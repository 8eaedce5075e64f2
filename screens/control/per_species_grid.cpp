// Extinction coefficients by data set and cross-coefficient matrices as grid tables.
#include "screens/control/per_species_grid.h"
#include "screens/control/slot_index.h"

#include <algorithm>
#include <vector>

#include "files/numeric_table_text.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// Builds grid tables from the control record and writes edited ones back, for the extinction
// coefficients and the two cross matrices. Grid row 0 and column 0 are headers, so species s sits
// in column s + 1. Matrices live as text in the addendum: they are parsed into a flat array with
// stride kDoubleTableStride for the grid, and the text is rewritten from such an array on storing.
// AddendumCountUpdate derives its count from the entries' kinds, so it has to run after a kind
// changes for the count to be current.
int32_t StateOf(bool derived, bool held) { return derived ? kGridDerived : held ? kGridStateTwo : kGridStateOne; }

// Bounds the count before it is used as an index; a negative one becomes 0 and leaves a table with
// only its header column.
int SpeciesCount(int species) { return std::clamp(species, 0, kControlSpecies); }

void SpeciesColumns(GridTable& table, const ControlFileRecord& record, int species) {
  // Only the headers are resized here; columnSpecs is indexed as it stands, so the table must
  // already be built with species + 1 columns.
  table.columnHeaders.assign(Index(species + 1), std::string());
  table.columnHeaders[0] = "Species";
  table.columnSpecs[0].kind = kGridText;
  for (int s = 0; s < species; ++s) {
    table.columnHeaders[Index(s + 1)] = record.speciesName[Index(s)];
    table.columnSpecs[Index(s + 1)].kind = kGridReal;
    table.columnSpecs[Index(s + 1)].dataIndex = s + 1;
  }
}

}  // namespace

GridTable ExtCoeffGridTable(const ControlFileRecord& record, int speciesIn) {
  const int species = SpeciesCount(speciesIn);
  const int sets = std::clamp(record.numDataSets, 0, kControlDataSets);
  // The two extra rows are the header and "All cells": with 3 data sets there are 5 rows, and cell
  // 1 is in row 2.
  GridTable table(sets + 2, species + 1, 0, 0, species + 1, 0);
  SpeciesColumns(table, record, species);
  table.rowHeaders = {"", "All cells"};
  for (int d = 0; d < sets; ++d) table.rowHeaders.push_back("Cell " + std::to_string(d + 1));
  const int p = record.extCoeffPar;
  // Without a valid extinction row the table still has its headers, but no values are filled in.
  if (p < 0 || p >= kControlParams) return table;
  for (int s = 0; s < species; ++s) {
    const size_t ss = Index(s), column = Index(s + 1);
    const double global = record.molPar[Index(p)][ss];
    const int32_t globalState = StateOf(record.molParDerived[Index(p)][ss], record.molParHeld[Index(p)][ss]);
    for (int r = 1; r < sets + 2; ++r) {
      GridRowData& row = table.rowData[Index(r)];
      row.reals[column] = global;
      row.states[column] = globalState;
      // Data-set rows replace the global value with their own, even when that is NO_VALUE, so an
      // unset cell is not shown as a copy of the global one.
      if (r >= 2) {
        const size_t d = Index(r - 2);
        row.reals[column] = record.molParCell[ss][d];
        row.states[column] = StateOf(record.molParCellDerived[ss][d], record.molParCellHeld[ss][d]);
      }
    }
  }
  return table;
}

void ExtCoeffGridStore(ControlFileRecord& record, const GridTable& table, int speciesIn) {
  const int p = record.extCoeffPar;
  if (p < 0 || p >= kControlParams) return;
  const int species = SpeciesCount(speciesIn);
  // The table's own row count also limits the loop, so a grid with fewer rows leaves the remaining
  // data sets untouched.
  const int sets = std::min({record.numDataSets, kControlDataSets, table.rows - 2});
  for (int s = 0; s < species; ++s) {
    const size_t ss = Index(s), column = Index(s + 1);
    const GridRowData& all = table.rowData[1];
    const double m = all.reals[column];
    record.molPar[Index(p)][ss] = m;
    // An emptied "All cells" value is stored as held whatever its state says.
    record.molParHeld[Index(p)][ss] = all.states[column] == kGridStateTwo || m == NO_VALUE;
    for (int d = 0; d < sets; ++d) {
      const GridRowData& row = table.rowData[Index(d + 2)];
      const size_t dd = Index(d);
      // With "All cells" at 5 and fitted, a cell at 5 and fitted is stored as NO_VALUE and held,
      // while 5 held or 5.1 fitted is kept as its own value. An empty global value matches
      // nothing, so the cells then keep what their rows show.
      const bool sameAsAll = m != NO_VALUE && row.reals[column] == m && row.states[column] == all.states[column];
      record.molParCell[ss][dd] = sameAsAll ? NO_VALUE : row.reals[column];
      record.molParCellHeld[ss][dd] = sameAsAll || row.states[column] == kGridStateTwo;
    }
  }
}

void CrossMatrixTextSet(AddendumEntry& entry, int rows, int cols, const double* values) {
  entry.matrix.clear();
  entry.second = 0;
  for (int r = 0; r < rows; ++r) {
    // The break goes before every row but the first, so the text has no trailing line break; a 2 ×
    // 2 matrix gives two lines and second ends at 2.
    if (r >= 1) entry.matrix += "\n";
    for (int c = 0; c < cols; ++c) entry.matrix += " " + DoubleTextCompact6(values[Index(r) * kDoubleTableStride + Index(c)]);
    ++entry.second;
  }
}

void CrossMatrixTextClear(AddendumEntry& entry, int rows, int cols) {
  // Sized by the stride rather than by cols, because CrossMatrixTextSet steps a full stride from
  // row to row.
  const std::vector<double> zeros(Index(std::max(rows, 0)) * kDoubleTableStride, 0.0);
  CrossMatrixTextSet(entry, rows, cols, zeros.data());
}

void CrossMatrixEnsure(ControlFileRecord& record, int entryIndex, const std::string& parameterText, int speciesIn) {
  AddendumEntry& entry = record.addendum[Index(entryIndex)];
  // An entry that already has a kind keeps its title, values and matrix, so repeated calls do no
  // harm to entered coefficients.
  if (entry.kind != 0) return;
  entry.kind = entryIndex + 1;
  entry.title = parameterText + " matrix";
  std::fill(std::begin(entry.values), std::end(entry.values), 0);
  entry.values[0] = 50;
  const int species = SpeciesCount(speciesIn);
  CrossMatrixTextClear(entry, species, species);
}

GridTable CrossMatrixGridTable(const ControlFileRecord& record, int entryIndex, int speciesIn) {
  const int species = SpeciesCount(speciesIn);
  // At least one row is reserved, so the pointer handed to the parser refers to real storage even
  // with no species.
  std::vector<double> values(Index(std::max(species, 1)) * kDoubleTableStride, 0.0);
  DoubleTableParse(record.addendum[Index(entryIndex)].matrix, species, species, values.data());
  GridTable table(species + 1, species + 1, 0, 0, species + 1, 0);
  SpeciesColumns(table, record, species);
  table.rowHeaders = {""};
  for (int r = 0; r < species; ++r) {
    table.rowHeaders.push_back(record.speciesName[Index(r)]);
    GridRowData& row = table.rowData[Index(r + 1)];
    for (int c = 0; c < species; ++c) row.reals[Index(c + 1)] = values[Index(r) * kDoubleTableStride + Index(c)];
  }
  return table;
}

void CrossMatrixGridStore(ControlFileRecord& record, int entryIndex, const GridTable& table, int speciesIn) {
  // A grid with fewer data rows than the model has species gives a smaller matrix, since the text
  // is rewritten whole and not merged.
  const int species = std::min(SpeciesCount(speciesIn), table.rows - 1);
  std::vector<double> values(Index(std::max(species, 1)) * kDoubleTableStride, 0.0);
  for (int r = 0; r < species; ++r)
    for (int c = 0; c < species; ++c) {
      // An emptied cell is a zero coefficient.
      const double v = table.rowData[Index(r + 1)].reals[Index(c + 1)];
      values[Index(r) * kDoubleTableStride + Index(c)] = v == NO_VALUE ? 0.0 : v;
    }
  CrossMatrixTextSet(record.addendum[Index(entryIndex)], species, species, values.data());
}

void AddendumCountUpdate(ControlFileRecord& record) {
  record.addendumCount = (record.addendum[0].kind != 0 ? 1 : 0) + (record.addendum[1].kind != 0 ? 1 : 0);
}

}  // namespace brunvel
