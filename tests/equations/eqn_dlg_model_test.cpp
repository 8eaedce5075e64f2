// The equations dialog's model: blocks, key rows and the custom list.
#include "equations/eqn_dlg_model.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

// Keeps only the symbol column, so a test can pin the order of the rows apart from their
// descriptions.
std::vector<std::string> Symbols(const std::vector<EqnKeyRow>& rows) {
  std::vector<std::string> out;
  for (const EqnKeyRow& row : rows) out.push_back(row.first);
  return out;
}

TEST(EqnDlgModel, BlocksInOrderWithTheirStarts) {
  EqnDlgInput input;
  input.modelEquations = {"M(2) = 2*M(1)", "d(1, 2) = 0.3"};
  input.controlEquations = {"kf(1) = 3"};
  input.customEquations = {"K(1) = 2"};
  const EqnDlgEditor editor = EqnDlgEditorBuild(input);
  EXPECT_EQ(editor.text, "M(2) = 2*M(1)\nd(1, 2) = 0.3\nkf(1) = 3\nK(1) = 2\n");
  // Each equation takes its length plus one newline: the two model equations are 13 characters
  // each, so the control block starts at 2 x 14 = 28. "kf(1) = 3" adds 9 + 1, which puts the
  // custom block at 38.
  EXPECT_EQ(editor.blockStartChar[kEqnControlBlock], 28);
  EXPECT_EQ(editor.blockStartLine[kEqnControlBlock], 2);
  EXPECT_EQ(editor.blockStartChar[kEqnCustomBlock], 38);
  EXPECT_EQ(editor.blockStartLine[kEqnCustomBlock], 3);
  EXPECT_TRUE(editor.definesMolarMass);
  EXPECT_TRUE(editor.definesDensityIncrement);
  // With no equations at all the text stays empty, without even a newline, and the custom block
  // still has a valid start, 0.
  const EqnDlgEditor empty = EqnDlgEditorBuild(EqnDlgInput{});
  EXPECT_EQ(empty.text, "");
  EXPECT_EQ(empty.blockStartChar[kEqnCustomBlock], 0);
}

TEST(EqnDlgModel, KeyRowsFollowTheModelAndTheAnalysis) {
  EqnDlgInput input;
  input.params = {{30, "s", "Sedimentation coefficient"}, {6, "th", "Theta"}};
  EqnDlgEditor editor = EqnDlgEditorBuild(input);
  // The two leading rows have no symbol: they are the heading and a blank spacer. No equation sets
  // M and no parameter carries it, so no M row appears here.
  const std::vector<std::string> velocity = {"",  "", "s(iSpecies)", "th(iRun,iSpecies)", "L(iRun,iSpecies)",
                                             "r(iRun,iSpecies)", "rw(iRun,iSpecies)", "m(iRun)", "b(iRun)",
                                             "p(iRun)", "v(iRun)", "T(iRun)"};
  EXPECT_EQ(Symbols(EqnDlgKeyRows(input, editor)), velocity);

  input.hasReactions = true;
  input.equilibriumAnalysis = true;
  input.modelEquations = {"M(2) = 2*M(1)"};
  // The editor holds what was derived from the equations when it was built, so it has to be built
  // again after input.modelEquations changes.
  editor = EqnDlgEditorBuild(input);
  const std::vector<EqnKeyRow> rows = EqnDlgKeyRows(input, editor);
  const std::vector<std::string> equilibrium = {"", "", "K(iRxn)", "kf(iRxn)", "kr(iRxn)", "s(iSpecies)",
                                                "th(iRun,iSpecies)", "M(iSpecies)", "L(iRun,iSpecies)",
                                                "r(iRun,iSpecies)", "rw(iRun,iSpecies)", "m(iRun)", "b(iRun)",
                                                "y(iRun)", "p(iRun)", "v(iRun)", "T(iRun)"};
  EXPECT_EQ(Symbols(rows), equilibrium);
  EXPECT_EQ(rows[1].second, "");
  EXPECT_EQ(rows[0].second, "Key for symbols:");
  EXPECT_EQ(rows[7].second, "Molar mass, g/mol");
  // Until now the M row came from the equation alone and used a built-in description. A parameter
  // with the symbol M supplies its own text in the same row, read from input, so the editor needs
  // no rebuild.
  input.params.push_back({4, "M", "Molar mass"});
  EXPECT_EQ(EqnDlgKeyRows(input, editor)[7].first, "M(iSpecies)");
  EXPECT_EQ(EqnDlgKeyRows(input, editor)[7].second, "Molar mass");
}

TEST(EqnDlgModel, WideDescriptionsSplitAtTheFirstBlankAfterTheMiddle) {
  std::vector<EqnKeyRow> rows = {{"r(iRun,iSpecies)", "Ratio of loading concentration to that of component 1, molar"},
                                 {"x", "Unbreakablewordthatistoolongforrows"},
                                 {"m(iRun)", "Meniscus"}};
  // Six units a character make the 180 limit exactly 30 characters. The first description has 60
  // characters and a blank at index 30, its middle, so it splits into 30 and 29 characters, and a
  // width equal to the limit still fits. The 35-character word is too wide at 210 but has no
  // blank, so it stays whole.
  const auto width = [](const std::string& text) { return static_cast<int>(text.size()) * 6; };
  EqnDlgKeyRowsSplit(rows, 180, width);
  const std::vector<EqnKeyRow> expected = {{"r(iRun,iSpecies)", "Ratio of loading concentration"},
                                           {"", "to that of component 1, molar"},
                                           {"x", "Unbreakablewordthatistoolongforrows"},
                                           {"m(iRun)", "Meniscus"}};
  EXPECT_EQ(rows, expected);
}

TEST(EqnDlgModel, CustomLinesAndTheirLimit) {
  // Line ends are stripped, and lines left empty by that are dropped, not kept as empty equations.
  const auto equations = EqnDlgCustomEquations({"K(1) = 2\r\n", "\r\n", "kf(1) = 0.5\r\n", ""});
  ASSERT_TRUE(equations.has_value());
  EXPECT_EQ(*equations, (std::vector<std::string>{"K(1) = 2", "kf(1) = 0.5"}));
  // An overlong line is cut to 200 characters and does not fail the whole list.
  EXPECT_EQ(EqnDlgCustomEquations({std::string(300, 'a')})->front().size(), 200u);
  std::vector<std::string> many(45, std::string(199, 'b'));  // 45 x 200 + 1 = 9001
  EXPECT_FALSE(EqnDlgCustomEquations(many).has_value());
  // One line fewer gives 44 x 200 + 1 = 8801, which is accepted. Above the limit the result is no
  // list at all, not a shortened one.
  many.pop_back();
  EXPECT_TRUE(EqnDlgCustomEquations(many).has_value());
}

}  // namespace
}  // namespace brunvel
