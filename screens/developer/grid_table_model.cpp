// Cell texts, read-back, state rules and layout of the grid editor.
#include "screens/developer/grid_table_model.h"

#include <algorithm>

#include "core/data/values/core_capacities.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {

// Translates between a table's typed row records and the text, check and state of single cells,
// and computes the dialog's size. A column's spec gives a kind and one data index, which addresses
// both the value array of that kind and the states, so columns with the same index share a state.
// GridCellOpen reads through that index and GridCellStore writes back through it. An index outside
// the arrays opens as a blank cell, while a row or column outside the table throws from at().
template <class T>
const T* At(const std::vector<T>& values, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < values.size() ? &values[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

GridTable::GridTable(int32_t rowCount, int32_t columnCount, int32_t checks, int32_t integers, int32_t reals,
                     int32_t choiceListCount)
    : rows(rowCount),
      columns(columnCount),
      columnSpecs(static_cast<size_t>(std::max(columnCount, 0))),
      choiceLists(static_cast<size_t>(std::max(choiceListCount, 0))) {
  GridRowData row;
  row.checks.assign(static_cast<size_t>(std::max(checks, 0)), false);
  row.integers.assign(static_cast<size_t>(std::max(integers, 0)), 0);
  row.reals.assign(static_cast<size_t>(std::max(reals, 0)), 0.0);
  // One state per data index whatever the kind, so the longest array sets the count: 2 checks, 5
  // integers and 3 reals give 5 states.
  row.states.assign(static_cast<size_t>(std::max({checks, integers, reals, 0})), kGridPlain);
  rowData.assign(static_cast<size_t>(std::max(rowCount, 0)), row);
}

GridCellOpening GridCellOpen(const GridTable& table, int32_t row, int32_t column) {
  GridCellOpening cell;
  const GridColumnSpec& spec = table.columnSpecs.at(static_cast<size_t>(column));
  const GridRowData& data = table.rowData.at(static_cast<size_t>(row));
  const int32_t a = spec.dataIndex;
  switch (spec.kind) {
    case kGridText:
      if (const auto* text = At(data.texts, a)) cell.text = *text;
      break;
    case kGridInteger:
      if (const auto* value = At(data.integers, a)) cell.text = std::to_string(*value);
      break;
    case kGridReal:
      if (const auto* value = At(data.reals, a)) cell.text = DoubleTextCompact6(*value);
      break;
    case kGridChoice:
      // The integer is a position in the choice list; -1 or any other position outside it leaves
      // the text empty.
      if (const auto* value = At(data.integers, a)) {
        if (const auto* list = At(table.choiceLists, spec.choiceList)) {
          if (const auto* entry = At(list->entries, *value)) cell.text = *entry;
        }
      }
      break;
    case kGridCheck:
      // The elements of a vector<bool> are packed and have no address to point to, so At cannot
      // serve here.
      if (a >= 0 && static_cast<size_t>(a) < data.checks.size()) cell.checked = data.checks[static_cast<size_t>(a)];
      break;
    default: break;
  }
  if (const auto* state = At(data.states, a)) cell.state = *state;
  cell.readOnly = cell.state == kGridDerived || cell.state == kGridReadOnly;
  return cell;
}

void GridCellStore(GridTable& table, int32_t row, int32_t column, const std::string& text, bool checked,
                   int32_t state) {
  const GridColumnSpec& spec = table.columnSpecs.at(static_cast<size_t>(column));
  GridRowData& data = table.rowData.at(static_cast<size_t>(row));
  const auto a = static_cast<size_t>(spec.dataIndex);
  // Must come before any use of a, because a negative index has turned into a huge unsigned number
  // there.
  if (spec.dataIndex < 0) return;
  if (a < data.states.size()) data.states[a] = state;
  switch (spec.kind) {
    case kGridText:
      // The constructor gives rows no text elements, so texts grow on demand; the other arrays
      // keep their size and ignore an index beyond it.
      if (a >= data.texts.size()) data.texts.resize(a + 1);
      data.texts[a] = text;
      break;
    case kGridInteger:
      if (a < data.integers.size()) data.integers[a] = CStringToInt(text);
      break;
    case kGridReal:
      if (a < data.reals.size()) data.reals[a] = TextToDouble(text);
      break;
    case kGridChoice:
      if (a < data.integers.size()) {
        // Stays -1 when the text is not in the list, which GridCellOpen shows as an empty cell.
        // With duplicate entries the first one wins.
        int32_t index = -1;
        if (const auto* list = At(table.choiceLists, spec.choiceList)) {
          const auto found = std::find(list->entries.begin(), list->entries.end(), text);
          if (found != list->entries.end()) index = static_cast<int32_t>(found - list->entries.begin());
        }
        data.integers[a] = index;
      }
      break;
    case kGridCheck:
      if (a < data.checks.size()) data.checks[a] = checked;
      break;
    default: break;
  }
}

std::optional<int32_t> GridRightClickState(int32_t state) {
  if (state == kGridDerived || state == kGridReadOnly) return std::nullopt;
  return state == kGridStateTwo ? kGridStateOne : kGridStateTwo;
}

std::string GridDerivedMark(const std::string& text) {
  // An asterisk anywhere in the text counts as the mark, so repeated edits do not add another.
  return text.find('*') == std::string::npos ? text + " *" : text;
}

GridLayout GridLayoutFit(const GridLayoutInput& in) {
  GridLayout out;
  out.columnWidths = in.columnWidths;
  int sum = 0;
  for (int& width : out.columnWidths) {
    if (width < 61) width = 60;
    sum += width;
  }
  const int w = 5 + sum;
  const int h = std::min(in.rowsWanted, in.rows) * in.rowHeight + 5;
  // Widths 45 and 100 become 60 and 100, so w is 165. A 400 wide dialog with a 300 wide grid would
  // need 281 and stays at 400. The height below has no such floor and may shrink.
  out.dialogWidth = std::max(in.dialogWidth, in.dialogWidth - in.gridWidth + w + 16);
  out.dialogHeight = in.dialogHeight - in.gridHeight + h + 20;
  out.gridWidth = w + 16;
  out.gridHeight = h;
  return out;
}

int GridRowsFitting(int clientHeight, int heightMargin, int rowHeight) {
  // Whole rows only: (230 - 25) / 20 gives 10. A row height of zero would otherwise divide by
  // zero.
  return rowHeight > 0 ? (clientHeight - heightMargin) / rowHeight : 0;
}

}  // namespace brunvel
