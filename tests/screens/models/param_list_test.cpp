// The molecular-parameter lists: fresh lists, checking and unchecking rows,
// the limit of eight, cell edits and a loaded table's order.
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/models/model_editor_rules.h"
#include "screens/models/param_list.h"
#include "tests/screens/models/model_editor_test_support.h"

namespace brunvel::testing {
namespace {

// Drives a list of rows and a parameter table as a pair: ParamListFill builds rows for 'V' or 'E',
// ParamListFromTable ties them to a table's entries, and ParamListCheck and ParamListEdit then
// change both. A row's index in the list and its Position() in the table are different numbers, so
// the tests find rows by symbol. The same rows and table pass through successive calls, so an
// expectation depends on the steps before it. RowOf gives the first match, or -1, so a symbol used
// as an index must be in the list.
int RowOf(const std::vector<ParamListRow>& rows, const std::string& symbol) {
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].symbol == symbol) return static_cast<int>(r);
  }
  return -1;
}

// Symbols come back in list order, not table order, so this result says nothing about positions in
// the table.
std::vector<std::string> Checked(const std::vector<ParamListRow>& rows) {
  std::vector<std::string> symbols;
  for (const ParamListRow& row : rows) {
    if (row.checked) symbols.push_back(row.symbol);
  }
  return symbols;
}

// Members are built in the order they are declared, so answerer_ must stay above prompt_, which is
// constructed from it. The tests never name prompt_, yet the messages they check arrive in
// answerer_.
class ParamListTest : public ::testing::Test {
 protected:
  void SetUp() override { EditorBlankModel(model_); }
  ScriptedAnswerer answerer_;
  EditorPrompts prompt_{answerer_};
  ModelRecord model_;
};

TEST_F(ParamListTest, FreshListsOfferTheirTypesWithTheDefaultsChecked) {
  const std::vector<ParamListRow> velocity = ParamListFill('V');
  const std::vector<ParamListRow> equilibrium = ParamListFill('E');
  EXPECT_EQ(velocity.size(), 17u);
  EXPECT_EQ(equilibrium.size(), 12u);
  EXPECT_EQ(Checked(velocity), (std::vector<std::string>{"M", "s", "d", "e"}));
  EXPECT_EQ(Checked(equilibrium), (std::vector<std::string>{"M", "d", "e"}));
  // The number text counts from one and is padded with spaces, so row index 1 reads " 2 ".
  EXPECT_EQ(velocity[1].number, " 2 ");
  EXPECT_EQ(velocity[1].scale, "1e-13");
}

TEST_F(ParamListTest, CheckingAppendsAndUncheckingClosesTheGap) {
  std::vector<ParamListRow> rows = ParamListFill('V');
  ModelParamTable& table = model_.velocityParams;
  ParamListFromTable(rows, table);
  // The four default parameters fill slots 0 to 3, so slot 4 is the next one handed out. Filling
  // it with 2 first makes the later check for 0 prove that checking a row resets the slot.
  table.calcType[4].fill(2);  // what a freed slot may still hold
  int position = -1;
  ASSERT_TRUE(ParamListCheck(rows, table, RowOf(rows, "D"), true, position));
  EXPECT_EQ(position, 4);
  ASSERT_TRUE(ParamListCheck(rows, table, RowOf(rows, "psv"), true, position));
  EXPECT_EQ(position, 5);
  EXPECT_EQ(table.paramCount, 6);
  // The default must reach deep into the slot's array, not just its first element.
  EXPECT_EQ(table.defaultValue[4][95], 17.72);
  EXPECT_EQ(table.rangeHigh[5][0], 0.8);
  EXPECT_EQ(table.calcType[4][0], 0);

  // A mark on "d" in slot 2. Once "s" leaves slot 1, the mark must be found at rq[1][7], which
  // shows that per-slot data moves along with the symbols.
  table.rq[2][7] = 1;
  ASSERT_TRUE(ParamListCheck(rows, table, RowOf(rows, "s"), false, position));
  // On unchecking, position reports the slot that was freed; "s" held slot 1.
  EXPECT_EQ(position, 1);
  EXPECT_EQ(table.paramCount, 5);
  EXPECT_EQ(std::vector<std::string>(table.symbols.begin(), table.symbols.begin() + 5),
            (std::vector<std::string>{"M", "d", "e", "D", "psv"}));
  EXPECT_EQ(table.rq[1][7], 1);
  // The last slot keeps the name of its own number, index 7 plus one, after the others have moved
  // down.
  EXPECT_EQ(table.names[7], "Parameter 8");
  // The rows follow the table: "psv" was added at 5 and drops to 4 when the gap closes.
  EXPECT_EQ(rows[RowOf(rows, "psv")].Position(), 4);
  EXPECT_FALSE(rows[RowOf(rows, "s")].checked);
}

TEST_F(ParamListTest, ANinthParameterIsRefused) {
  std::vector<ParamListRow> rows = ParamListFill('V');
  ModelParamTable& table = model_.velocityParams;
  ParamListFromTable(rows, table);
  int position = 0;
  // Four defaults plus these four make eight, so the table is exactly full before the refusal is
  // tried.
  for (const char* symbol : {"D", "psv", "F", "Ks"})
    ASSERT_TRUE(ParamListCheck(rows, table, RowOf(rows, symbol), true, position));
  EXPECT_EQ(table.paramCount, 8);
  EXPECT_FALSE(ParamListCheck(rows, table, RowOf(rows, "Ks2"), true, position));
  EXPECT_FALSE(rows[RowOf(rows, "Ks2")].checked);
  EXPECT_EQ(table.paramCount, 8);
  EXPECT_EQ(answerer_.messages().back().text,
            "You already have 8 parameters, the maximum allowed.\nBefore you can add another, you must uncheck one or "
            "more.");
}

TEST_F(ParamListTest, CellEditsReachTheTableOrAreRefused) {
  std::vector<ParamListRow> rows = ParamListFill('V');
  ModelParamTable& table = model_.velocityParams;
  ParamListFromTable(rows, table);
  // The index is taken once and kept, because the edits below rename the symbol and a later search
  // for "d" would miss the row.
  const int d = RowOf(rows, "d");
  EXPECT_TRUE(ParamListEdit(rows, table, d, 2, "Buoyancy"));
  EXPECT_EQ(table.names[2], "Buoyancy");
  // The result is false although the scale is stored, so false does not mean that the edit was
  // refused.
  EXPECT_FALSE(ParamListEdit(rows, table, d, 3, "2.5"));
  EXPECT_EQ(table.scales[2], 2.5);
  // Emptying the cell stores NO_VALUE, which keeps a missing scale apart from a number.
  EXPECT_FALSE(ParamListEdit(rows, table, d, 3, ""));
  EXPECT_EQ(table.scales[2], NO_VALUE);

  // Nine characters, one over the limit. A refused edit must leave both the row and the table with
  // the old symbol.
  ParamListEdit(rows, table, d, 4, "viscosity");
  EXPECT_EQ(answerer_.messages().back().text, "Symbol names cannot be longer than 8 characters");
  EXPECT_EQ(rows[d].symbol, "d");
  EXPECT_EQ(table.symbols[2], "d");
  ParamListEdit(rows, table, d, 5, "density");
  EXPECT_EQ(answerer_.messages().back().text, "Parameter brief names cannot be longer than 6 characters");
  // "DenInc" has exactly six characters, the longest brief name allowed, while the refused
  // "density" has seven.
  EXPECT_EQ(rows[d].briefName, "DenInc");
  ParamListEdit(rows, table, d, 4, "rho");
  EXPECT_EQ(table.symbols[2], "rho");
}

TEST_F(ParamListTest, ALoadedTableChecksItsRowsInItsOwnOrder) {
  ModelParamTable& table = model_.velocityParams;
  table.paramCount = 4;
  // The table's order is e, M, d, s while the list shows M, s, d, e, so positions copied from the
  // list order would fail below.
  table.types = {6, 4, 15, 30};
  table.symbols = {"e", "M", "d", "s"};
  table.briefNames = {"x1", "x2", "x3", "x4"};
  std::vector<ParamListRow> rows = ParamListFill('V');
  ParamListFromTable(rows, table);
  EXPECT_EQ(rows[RowOf(rows, "e")].Position(), 0);
  EXPECT_EQ(rows[RowOf(rows, "M")].Position(), 1);
  EXPECT_EQ(rows[RowOf(rows, "d")].Position(), 2);
  EXPECT_EQ(rows[RowOf(rows, "s")].Position(), 3);
  // The brief name comes from the table's fourth entry and replaces the one the fresh row had.
  EXPECT_EQ(rows[RowOf(rows, "s")].briefName, "x4");
  EXPECT_EQ(Checked(rows).size(), 4u);
}

}  // namespace
}  // namespace brunvel::testing
