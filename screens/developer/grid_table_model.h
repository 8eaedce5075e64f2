// The widget-free part of the general grid editor: the caller's description of
// a table (column kinds, row records, choice lists), the cell texts and states
// it opens with, what OK reads back, the right-click and derived-value rules,
// and the layout arithmetic that sizes the dialog to its rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brunvel {

// A font as a caller describes it; none means the grid's default font.
struct GridFontSpec {
  std::string family;
  int pointSize = 10;
  bool bold = false;
};

enum GridColumnKind : int32_t { kGridText = 0, kGridInteger = 1, kGridReal = 2, kGridChoice = 3, kGridCheck = 4 };

struct GridColumnSpec {
  int32_t kind = kGridText;
  int32_t dataIndex = 0;   // element of each row's arrays the column shows
  int32_t choiceList = 0;  // for kGridChoice
  std::optional<GridFontSpec> dataFont;
  std::optional<GridFontSpec> headerFont;
};

// Cell states: 0 plain, 1 and 2 the two caller states a right click switches,
// 3 derived (read-only, marked after an edit), 4 read-only.
enum GridCellState : int32_t { kGridPlain = 0, kGridStateOne = 1, kGridStateTwo = 2, kGridDerived = 3, kGridReadOnly = 4 };

struct GridRowData {
  std::vector<std::string> texts;
  std::vector<bool> checks;
  std::vector<int32_t> integers;  // for choice columns the index of the chosen entry
  std::vector<double> reals;      // NO_VALUE shows as an empty cell
  std::vector<int32_t> states;    // by data index
};

struct GridChoiceList {
  std::vector<std::string> entries;
};

// The table the caller fills: R rows and N columns, headers included.
struct GridTable {
  GridTable(int32_t rows, int32_t columns, int32_t checks, int32_t integers, int32_t reals, int32_t choiceLists);
  int32_t rows;
  int32_t columns;
  std::vector<std::string> columnHeaders;  // entry k for column k, 0 the corner
  std::vector<std::string> rowHeaders;     // entry r for row r
  std::vector<GridColumnSpec> columnSpecs;
  std::vector<GridRowData> rowData;
  std::vector<GridChoiceList> choiceLists;
};

// What a data cell opens with.
struct GridCellOpening {
  std::string text;
  bool checked = false;
  int32_t state = kGridPlain;
  bool readOnly = false;
};
GridCellOpening GridCellOpen(const GridTable& table, int32_t row, int32_t column);

// Stores a data cell's text, check and state into its row record at OK:
// integers from CStringToInt (-1 when empty), reals from TextToDouble
// (NO_VALUE when empty or "[none]"); a choice column stores the index of its
// text in the list (-1 when not in it).
void GridCellStore(GridTable& table, int32_t row, int32_t column, const std::string& text, bool checked,
                   int32_t state);

// The state a right click gives: state 2 becomes 1, states 0 and 1 become 2;
// nothing for the read-only states.
std::optional<int32_t> GridRightClickState(int32_t state);

// A derived cell's text after an edit: " *" appended once.
std::string GridDerivedMark(const std::string& text);

// The footnote shown once an edit completes in a grid with derived cells.
inline constexpr char kGridDerivedFootnote[] =
    "* This derived value may change.\nTo see the changes, exit this window and either open it again, or mouse "
    "over an extinction coefficient box.";

// Layout for n rows: every column narrower than 61 pixels widened to 60, the
// grid W = 5 + the column widths (+16 for the scroll bar) by
// H = min(n, R) * rowHeight + 5, the dialog grown around it, never narrower.
struct GridLayoutInput {
  std::vector<int> columnWidths;  // after sizing to the contents
  int rowsWanted = 25;
  int rows = 0;  // R
  int rowHeight = 0;
  int dialogWidth = 0;
  int dialogHeight = 0;
  int gridWidth = 0;
  int gridHeight = 0;
};
struct GridLayout {
  std::vector<int> columnWidths;
  int gridWidth = 0;
  int gridHeight = 0;
  int dialogWidth = 0;
  int dialogHeight = 0;
};
GridLayout GridLayoutFit(const GridLayoutInput& input);

// Rows that fit a client height after the user resizes the dialog.
int GridRowsFitting(int clientHeight, int heightMargin, int rowHeight);

}  // namespace brunvel
