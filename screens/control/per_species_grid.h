// The tables the control screen edits in the grid dialog without widgets: the
// extinction coefficients of every species by data set, and the non-ideality
// cross-coefficient matrices kept as text in the control data's addendum.
#pragma once

#include <string>

#include "files/control/control_file_record.h"
#include "screens/developer/grid_table_model.h"

namespace brunvel {

// The grid of extinction coefficients: row 1 "All cells" (the global values),
// then one row per data set; one column per species of the model.
GridTable ExtCoeffGridTable(const ControlFileRecord& record, int species);
// OK: the "All cells" row becomes the global value; a data set equal to it in
// value and state is stored unset (it takes the global value), any other keeps
// its own. Only the data sets the grid shows are written.
void ExtCoeffGridStore(ControlFileRecord& record, const GridTable& table, int species);

// Writes entry's matrix text from rows × cols values (row stride 96): one
// line per row, each value after one blank in six significant digits; the
// entry's row count follows.
void CrossMatrixTextSet(AddendumEntry& entry, int rows, int cols, const double* values);
// The same for an all-zero matrix.
void CrossMatrixTextClear(AddendumEntry& entry, int rows, int cols);
// Entry 0 (Ks) or 1 (BM1) without a matrix gets a zero species × species one,
// titled after the parameter's text.
void CrossMatrixEnsure(ControlFileRecord& record, int entry, const std::string& parameterText, int species);
// The matrix of entry read within species × species (missing values 0, extra
// ones ignored) as a grid with the species' names on both edges.
GridTable CrossMatrixGridTable(const ControlFileRecord& record, int entry, int species);
void CrossMatrixGridStore(ControlFileRecord& record, int entry, const GridTable& table, int species);
// The number of addendum entries that hold a matrix.
void AddendumCountUpdate(ControlFileRecord& record);

}  // namespace brunvel
