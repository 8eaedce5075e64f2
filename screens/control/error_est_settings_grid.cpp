// The F-statistics settings overview's rows and columns.
#include "screens/control/error_est_settings_grid.h"
#include "screens/control/slot_index.h"

#include <algorithm>
#include <string>

namespace brunvel {

namespace {

// Row data: checks fitted, wanted; integers tries, formula; reals level, F, error, increment.
enum : int32_t { kFitted = 0, kWanted = 1 };
// These numbers are positions in the integers array that RowWriter::Add fills, and the column
// specifications refer to them; the two must be changed together.
enum : int32_t { kTries = 0, kFormula = 1 };
enum : int32_t { kLevel = 0, kFValue = 1, kErrConf = 2, kIncrement = 3 };

// Picks the increment by the parameter's type code, so it does not depend on the row order of the
// parameter table. A type without an increment of its own shows 0.
double IncrementOfType(int type, const FStatGridIncrements& inc) {
  switch (type) {
    case 4: return inc.M;
    case 30: return inc.s;
    case 20: return inc.D;
    case 15:
    case 79: return inc.densIncr;
    case 6: return inc.extCoeff;
    case 80: return inc.Ks;
    case 81: return inc.BM1;
    case 78: return inc.Ks2;
    case 40: return inc.CM1;
    default: return 0.0;
  }
}

// Appends rows in the order of the calls and keeps only references, so the table and the record
// must outlive it.
class RowWriter {
 public:
  RowWriter(GridTable& table, const ControlFileRecord& record) : table_(table), record_(record) {}

  // Header and data advance together: each call pushes one row header and fills the data row of
  // the same number. Counting starts at 1 because row 0 is the heading row, whose empty header
  // must already have been pushed.
  void Add(const std::string& label, bool fitted, bool wanted, double level, double increment) {
    table_.rowHeaders.push_back(label);
    GridRowData& row = table_.rowData[Index(next_++)];
    // One empty text for each column, so the limit columns have a blank to show.
    row.texts.assign(Index(table_.columns), std::string());
    row.checks = {fitted, wanted};
    // The second integer is the formula choice, here the first entry of the list; the F value
    // below is likewise a fixed 0.
    row.integers = {record_.triesMax, 0};
    row.reals = {level, 0.0, record_.FStatErrInConf, increment};
  }

 private:
  GridTable& table_;
  const ControlFileRecord& record_;
  int next_ = 1;
};

}  // namespace

GridTable ErrorEstSettingsGridTable(const ControlFileRecord& c, const FStatGridModel& model,
                                    const FStatGridIncrements& increments) {
  // The counts are brought within the record's capacities, so the loops below cannot index past
  // its arrays even when a count is negative or too large.
  const int reactions = std::clamp(model.reactions, 0, kControlReactions);
  const int species = std::clamp(model.species, 0, kControlSpecies);
  const int components = std::clamp(model.components, 0, kControlComponents);
  const int sets = std::clamp(c.numDataSets, 0, kControlDataSets);
  // Without a table there are no parameter rows, which also keeps the loop that reads model.table
  // from running on a null pointer.
  const int params = model.table ? std::clamp(model.table->paramCount, 0, kControlParams) : 0;
  const bool extRow = c.extCoeffPar >= 0 && c.extCoeffPar < params;
  const bool equilibrium = c.fitType;
  // Must equal 1 plus the number of Add calls below. For 1 reaction, 2 species, 3 parameters with
  // the extinction coefficient among them, 2 sets, 1 component and equilibrium data: 1 + 1 + 2 *
  // (3 + 1) + 2 * 1 + 2 = 14.
  const int rows = 1 + reactions + species * (params + (extRow ? sets - 1 : 0)) + sets * components +
                   (equilibrium ? sets : 0);

  GridTable table(rows, 11, 2, 2, 4, 1);
  table.columnHeaders = {"Parameter", "Fit",     "LimitLo", "LimitHi", "FStats", "ConfLev", "F formula to use         ",
                         "F value",   "MaxTry", "ErrConf", "InitIncr"};
  struct Column {
    int32_t kind, index;
  };
  // Text columns use their own column number as index, since a row has a text for each column; the
  // others give the position within the array of their kind. Thus the formula in column 6 reads
  // integers[1] and MaxTry in column 8 reads integers[0].
  const Column columns[11] = {{kGridText, 0},      {kGridCheck, kFitted}, {kGridText, 2},      {kGridText, 3},
                              {kGridCheck, kWanted}, {kGridReal, kLevel},   {kGridChoice, kFormula}, {kGridReal, kFValue},
                              {kGridInteger, kTries}, {kGridReal, kErrConf}, {kGridReal, kIncrement}};
  for (size_t k = 0; k < 11; ++k) {
    table.columnSpecs[k].kind = columns[k].kind;
    table.columnSpecs[k].dataIndex = columns[k].index;
    table.columnSpecs[k].headerFont = GridFontSpec{"Tahoma", 10, true};
  }
  table.choiceLists[0].entries = {"F used by Brunvel", "Johnson & Straume eq 35", "NonLin F1", "NonLin F2",
                                  "Seber & Wild eq 5.30", "Other value"};
  table.rowHeaders = {""};

  RowWriter add(table, c);
  // The Keq rows take their increment from the record, unlike the other rows, which use the page's
  // values passed in.
  const double kIncrementK = c.FInc[5].value;
  for (int i = 0; i < reactions; ++i) {
    const size_t ii = Index(i);
    add.Add("Keq(" + c.rxnName[ii] + ")", !c.KeqHeld[ii], c.KeqFStatConfLev[ii] != 0.0, c.KeqFStatConfLev[ii],
            kIncrementK);
  }
  for (int r = 0; r < params; ++r) {
    const size_t rr = Index(r);
    const std::string& name = model.table->briefNames[rr];
    const double increment = IncrementOfType(model.table->types[rr], increments);
    for (int s = 0; s < species; ++s) {
      const size_t ss = Index(s);
      const std::string label = name + "(" + c.speciesName[ss];
      // The extinction coefficient is held and given a level per data set, so it is read from the
      // per-cell arrays and gets a row for each run.
      if (r == c.extCoeffPar) {
        for (int d = 0; d < sets; ++d) {
          const size_t dd = Index(d);
          const bool fitted = !c.molParCellHeld[ss][dd];
          const double level = c.molParCellFStatConfLev[ss][dd];
          add.Add(label + ",run " + std::to_string(d + 1) + ")", fitted, fitted && level != 0.0, level,
                  increments.extCoeff);
        }
      } else {
        // A level left on a held parameter does not tick FStats, though ConfLev still shows it.
        const bool fitted = !c.molParHeld[rr][ss];
        const double level = c.molParFStatConfLev[rr][ss];
        add.Add(label + ")", fitted, fitted && level != 0.0, level, increment);
      }
    }
  }
  for (int d = 0; d < sets; ++d)
    for (int k = 0; k < components; ++k) {
      // Labels count from 1 and the arrays from 0: "L(2,1)" is loadConcHeld[1][0].
      const size_t dd = Index(d), kk = Index(k);
      const double level = c.loadConcFStatConfLev[dd][kk];
      add.Add("L(" + std::to_string(d + 1) + "," + std::to_string(k + 1) + ")", !c.loadConcHeld[dd][kk],
              level != 0.0, level, increments.cLoad);
    }
  if (equilibrium)
    for (int d = 0; d < sets; ++d) {
      const size_t dd = Index(d);
      add.Add("yOff(" + std::to_string(d + 1) + ")", !c.yOffsetHeld[dd], c.yOffsetFStatConfLev[dd] != 0.0,
              c.yOffsetFStatConfLev[dd], increments.yOff);
    }
  return table;
}

}  // namespace brunvel
