// The rows of the molecular-parameter lists of the model editor: one per
// parameter type an analysis offers; a checked row is a parameter of the
// model's table for that analysis, in the order the rows were checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "models/model_param_table.h"

namespace brunvel {

inline constexpr int kParamListColumns = 6;  // check, number, description, scale, symbol, brief name

struct ParamListRow {
  int32_t itemData = 0;  // position in the table x 1000 + type code
  bool checked = false;
  std::string number;     // "%2d "
  std::string name;       // column 2
  std::string scale;      // column 3
  std::string symbol;     // column 4
  std::string briefName;  // column 5

  int32_t TypeCode() const { return itemData % 1000; }
  int Position() const { return itemData / 1000; }
  // The text of an editable column (2..5); empty for the others.
  const std::string& Cell(int column) const;
};

// The catalogue rows of analysis 'V' or 'E', the defaults of a fresh table checked.
std::vector<ParamListRow> ParamListFill(char analysis);
// The rows showing a table: its parameters checked, with their texts and positions.
void ParamListFromTable(std::vector<ParamListRow>& rows, const ModelParamTable& table);

// A check box toggled: a ninth parameter is refused with the message (the row
// is unchecked again, false); otherwise the table gains or loses the row's
// parameter and true is returned. position receives the parameter's place.
bool ParamListCheck(std::vector<ParamListRow>& rows, ModelParamTable& table, int row, bool checked, int& position);
// A cell edit ended: the table takes the text, or an over-long symbol or brief
// name is refused with its message and the cell shows the stored text again.
// True when the parameter's name changed (the species page shows it).
bool ParamListEdit(std::vector<ParamListRow>& rows, ModelParamTable& table, int row, int column,
                   const std::string& text);

// The table gains the row's parameter at its end (fewer than 8 parameters):
// texts from the row, catalogue defaults for every species, calc type 0.
void ParamAdd(ModelParamTable& table, ParamListRow& row);
// The parameter at position leaves the table; the ones after it move forward
// with all their settings and the freed last slot is named "Parameter 8".
void ParamRemove(ModelParamTable& table, int position);

}  // namespace brunvel
