// The molecular-parameter list rules of the model editor.
#include "screens/models/param_list.h"

#include <fmt/printf.h>

#include <cstdio>

#include "core/data/services/prompt_services.h"
#include "models/molecular_param_types.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// Keeps the rows of a parameter list and the model's parameter table in step. Rows are built from
// the catalogue, then overlaid with the parameters a table already holds; after that, check-box
// toggles and cell edits change row and table together. The link between the two is itemData,
// which packs table position and type code into one number, so an add or a removal has to update
// both sides. An unchecked row keeps its texts to itself until it is checked, when they are copied
// into the table.
constexpr size_t kSymbolMax = 8;
constexpr size_t kBriefNameMax = 6;

std::string RowNumber(int number) {
  char text[16];
  // Pads to two digits so the numbers line up: 7 gives " 7 " and 12 gives "12 ".
  std::snprintf(text, sizeof text, "%2d ", number);
  return text;
}

const MolecularParamType& CatalogueEntry(int32_t code) {
  // A code the catalogue does not know gives a negative index and falls back to the first entry,
  // so callers always get a valid reference.
  const int index = MolecularParamTypeIndex(code);
  return MolecularParamTypes[static_cast<size_t>(index < 0 ? 0 : index)];
}

}  // namespace

const std::string& ParamListRow::Cell(int column) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  switch (column) {
    case 2:
      return name;
    case 3:
      return scale;
    case 4:
      return symbol;
    case 5:
      return briefName;
    default:
      return none;
  }
}

std::vector<ParamListRow> ParamListFill(char analysis) {
  std::vector<ParamListRow> rows;
  for (const MolecularParamType& type : MolecularParamTypes) {
    // Any analysis letter other than 'V' is treated as equilibrium.
    const bool offered = analysis == 'V' ? type.velocityOffered : type.equilibriumOffered;
    if (!offered) continue;
    ParamListRow row;
    // The bare code means position 0, even for rows checked by default; real positions come from
    // ParamListFromTable or ParamAdd.
    row.itemData = type.code;
    row.checked = analysis == 'V' ? type.velocityDefault : type.equilibriumDefault;
    // Counted before the row is pushed, hence the + 1. Types that are not offered leave no gap in
    // the numbering.
    row.number = RowNumber(static_cast<int>(rows.size()) + 1);
    row.name = type.name;
    row.scale = DoubleTextCompact6(type.scale);
    row.symbol = type.symbol;
    row.briefName = type.briefName;
    rows.push_back(row);
  }
  return rows;
}

void ParamListFromTable(std::vector<ParamListRow>& rows, const ModelParamTable& table) {
  for (ParamListRow& row : rows) {
    row.checked = false;
    // Drops the old position and keeps the type code, so the matching below starts from clean
    // rows. Rows left unchecked keep their present texts.
    row.itemData = row.TypeCode();
  }
  const int count = std::min(table.paramCount, kModelParamsPerSpecies);
  for (int p = 0; p < count; ++p) {
    for (size_t r = 0; r < rows.size(); ++r) {
      ParamListRow& row = rows[r];
      // Skipping rows already checked lets a type that occurs twice in the table claim a second
      // row of that type, if there is one. A parameter without a free row is not shown.
      if (row.TypeCode() != table.types[p] || row.checked) continue;
      row.checked = true;
      row.number = RowNumber(static_cast<int>(r) + 1);
      row.name = table.names[p];
      row.scale = DoubleTextCompact6(table.scales[p]);
      row.symbol = table.symbols[p];
      row.briefName = table.briefNames[p];
      // Type 3 at position 2 becomes 2003, which TypeCode() and Position() split again. This works
      // only while type codes stay below 1000.
      row.itemData = table.types[p] + p * 1000;
      break;
    }
  }
}

bool ParamListCheck(std::vector<ParamListRow>& rows, ModelParamTable& table, int row, bool checked, int& position) {
  ParamListRow& changed = rows[static_cast<size_t>(row)];
  if (checked) {
    // ParamAdd also refuses a full table, but silently; testing here lets the user be told and the
    // row be unchecked.
    if (table.paramCount >= kModelParamsPerSpecies) {
      changed.checked = false;
      CoreMessageShow(PromptIcon::Error, fmt::sprintf("You already have %d parameters, the maximum allowed.\n"
                                                      "Before you can add another, you must uncheck one or more.",
                                                      kModelParamsPerSpecies));
      return false;
    }
    changed.checked = true;
    ParamAdd(table, changed);
    // Read only after ParamAdd, which writes the new position into itemData.
    position = changed.Position();
    return true;
  }
  // The position must be taken before itemData is cut back to the type code, or the wrong slot
  // would be removed.
  position = changed.Position();
  changed.checked = false;
  changed.itemData = changed.TypeCode();
  ParamRemove(table, position);
  for (ParamListRow& other : rows) {
    // Follows the shift made by ParamRemove. If position 1 goes, a row holding 2003 becomes 1003,
    // while rows at lower positions stay as they are.
    if (other.checked && other.Position() > position) other.itemData -= 1000;
  }
  return true;
}

bool ParamListEdit(std::vector<ParamListRow>& rows, ModelParamTable& table, int row, int column,
                   const std::string& text) {
  ParamListRow& edited = rows[static_cast<size_t>(row)];
  // For an unchecked row this is no real slot, so each use of p below is guarded by the checked
  // flag.
  const int p = edited.Position();
  switch (column) {
    case 2:
      edited.name = text;
      if (edited.checked) table.names[p] = text;
      return edited.checked;
    case 3:
      edited.scale = text;
      // The cell keeps the text as typed, while the table gets the number parsed from it.
      if (edited.checked) table.scales[p] = TextToDouble(text);
      return false;
    case 4:
      if (text.size() > kSymbolMax) {
        CoreMessageShow(PromptIcon::Error,
                        fmt::sprintf("Symbol names cannot be longer than %d characters", kSymbolMax));
        // Restores the cell from the table; an unchecked row has no slot to read from and simply
        // keeps its earlier text.
        if (edited.checked) edited.symbol = table.symbols[p];
        return false;
      }
      edited.symbol = text;
      if (edited.checked) table.symbols[p] = text;
      return false;
    case 5:
      if (text.size() > kBriefNameMax) {
        CoreMessageShow(PromptIcon::Error,
                        fmt::sprintf("Parameter brief names cannot be longer than %d characters", kBriefNameMax));
        if (edited.checked) edited.briefName = table.briefNames[p];
        return false;
      }
      edited.briefName = text;
      if (edited.checked) table.briefNames[p] = text;
      return false;
    default:
      return false;
  }
}

void ParamAdd(ModelParamTable& table, ParamListRow& row) {
  if (table.paramCount >= kModelParamsPerSpecies) return;
  // The first free slot; a negative count is treated as an empty table.
  const int p = std::max(table.paramCount, 0);
  table.names[p] = row.name;
  // The length limits in ParamListEdit cover only typed text, so texts that came from the
  // catalogue are cut here. The row itself keeps its full text.
  table.briefNames[p] = row.briefName.substr(0, kBriefNameMax);
  table.symbols[p] = row.symbol.substr(0, kSymbolMax);
  table.types[p] = row.TypeCode();
  table.scales[p] = TextToDouble(row.scale);
  // Ties the row to its new slot; ParamListCheck and ParamListEdit find the parameter through this
  // value.
  row.itemData = row.TypeCode() + p * 1000;
  const MolecularParamType& type = CatalogueEntry(table.types[p]);
  table.fit[p].fill(0);
  table.rq[p].fill(0);
  table.defaultValue[p].fill(type.defaultValue);
  table.rangeLow[p].fill(type.rangeLow);
  table.rangeHigh[p].fill(type.rangeHigh);
  // A new parameter starts as a given value for every species, whatever the
  // freed slot held before.
  table.calcType[p].fill(0);
  table.paramCount = p + 1;
}

void ParamRemove(ModelParamTable& table, int position) {
  // Positions outside the used slots are ignored, so the count cannot drop below zero.
  if (table.paramCount <= 0 || position < 0 || position >= table.paramCount) return;
  // Every slot after the removed one moves, used or not, so the table's
  // last slot is the one freed.
  for (int p = position; p + 1 < kModelParamsPerSpecies; ++p) {
    table.names[p] = table.names[p + 1];
    table.briefNames[p] = table.briefNames[p + 1];
    table.symbols[p] = table.symbols[p + 1];
    table.types[p] = table.types[p + 1];
    table.scales[p] = table.scales[p + 1];
    table.fit[p] = table.fit[p + 1];
    table.rq[p] = table.rq[p + 1];
    table.defaultValue[p] = table.defaultValue[p + 1];
    table.rangeLow[p] = table.rangeLow[p + 1];
    table.rangeHigh[p] = table.rangeHigh[p + 1];
    table.calcType[p] = table.calcType[p + 1];
  }
  // Only the name is reset here; the other fields keep their old values until ParamAdd overwrites
  // them.
  table.names[kModelParamsPerSpecies - 1] = "Parameter " + std::to_string(kModelParamsPerSpecies);
  table.paramCount -= 1;
}

}  // namespace brunvel
