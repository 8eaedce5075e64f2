// Tooltip texts of the analysis page: physical cells, meniscus and base
// states, header buttons and loading concentrations in molar and weight terms.
#include <gtest/gtest.h>

#include "screens/control/analysis_page_tips.h"
#include "screens/control/load_conc_values.h"
#include "tests/files/control/control_test_support.h"

namespace brunvel {
namespace {

using testing::ControlTestModel;
using testing::ControlTestPreferences;
using testing::FakeControlView;

// Checks the tooltip builders by comparing whole strings, so a changed blank or line break fails a
// test. The plain tests pass their arguments directly. The loading-concentration tests share a
// fixture: Use stores a small model and connects the fake view, MolPar and Tip fill that view's
// text fields, and the builder combines those texts with the control record. Use has to come
// first, because the builders read both through the screen.
const ExperimentDatabase kNoDatabase{};
const std::string kClickHelp =
    "\r\nClick on a run number to indicate that it is the same physical cell as the one above it.\r\nClick again "
    "to undo that; i e, to indicate the run is a cell distinct from the one above.";

// The array maps each data set to the head of its group. A head or an unlinked data set holds -1,
// and indices count from 0 while the tips count runs from 1.
TEST(AnalysisPageTips, PhysicalCells) {
  std::array<int32_t, 32> master;
  master.fill(-1);
  master[3] = 2;  // runs 3 and 4 (data sets 2, 3)
  master[6] = master[7] = master[8] = 5;  // runs 6 - 9
  // Cell 2 is a head, so its own entry is -1, yet its tip must still name run 4. The answer
  // therefore depends on who points at the cell, not just on its own entry. Two members are joined
  // with "and", larger groups are shown as a range.
  const struct {
    int cell;
    std::string head;
  } cases[] = {
      {0, "Run 1 is a physically unique cell"},
      {2, "Runs 3 and 4 are the same physical cell"},
      {3, "Runs 3 and 4 are the same physical cell"},
      {7, "Runs 6 - 9 are all the same physical cell"},
      {31, "Run 32 is a physically unique cell"},
  };
  for (const auto& test : cases) EXPECT_EQ(PhysicalCellTip(master, test.cell), test.head + kClickHelp) << test.cell;
}

TEST(AnalysisPageTips, MeniscusAndBaseStates) {
  // The first flag selects the invitation to fit, the second the offer to let the position vary.
  // With neither set, the tip offers to hold it constant.
  EXPECT_EQ(MeniscusBaseTipTextBuild("meniscus", true, false),
            "You may fit for the meniscus position by right-clicking here.\nOtherwise, the meniscus will have the "
            "value selected in the preprocessor, initially visible in the window");
  EXPECT_EQ(MeniscusBaseTipTextBuild("cell base", false, true),
            "Right-click to allow the cell base position to vary during fitting\nShift-right-click to use the "
            "preprocessor value");
  EXPECT_EQ(MeniscusBaseTipTextBuild("meniscus", false, false),
            "Right-click to hold the meniscus position constant during fitting\nShift-right-click to use the "
            "preprocessor value");
  // Both radius tips name the run after a blank.
  EXPECT_NE(FitToTip(12).find("for run 12.\n"), std::string::npos);
  EXPECT_NE(FitFromTip(12).find("for run 12.\n"), std::string::npos);
  // An overlong text is shortened, not refused: 3000 characters come back as 1999.
  EXPECT_EQ(TooltipCut(std::string(3000, 'x')).size(), 1999u);
}

class LoadConcTipTest : public ::testing::Test {
 protected:
  LoadConcTipTest() : screen_(prefs_) {}

  // Components are species indices from 0. The order of params fixes the grid rows that MolPar
  // addresses, so the first pair is row 0.
  void Use(const std::vector<std::string>& species, const std::vector<int>& components,
           const std::vector<std::pair<int, std::string>>& params) {
    ControlFileRecord& c = testing::CurrentModelSet(screen_, ControlTestModel("Tips", species, {}, components, params));
    for (size_t s = 0; s < species.size(); ++s) c.speciesName[s] = species[s];
    // Units 0 are weight units and type 0 is a plain concentration, so each test starts from g/L
    // input and switches only what it needs.
    for (auto& set : c.loadConcUnits) set.fill(0);
    for (auto& set : c.loadConcType) set.fill(0);
    screen_.ViewSet(&view_);
  }
  // A molecular parameter as the grid shows it (species columns from 0).
  void MolPar(int row, int species, double value) {
    char text[32] = "";
    // NO_VALUE leaves the field empty, as for an unknown parameter. Seventeen digits let the
    // double survive the trip through text unchanged.
    if (value != NO_VALUE) std::snprintf(text, sizeof text, "%.17g", value);
    // Each grid row takes seven ids, so row 1 of species 0 is 1312 + 7 = 1319.
    view_.texts[{ControlPage::kScreen, 1312 + 7 * row + species}] = text;
  }
  std::string Tip(int id, const std::string& text, double total) {
    // The text stays in the view after the call, where a later ratio or total picks it up.
    view_.texts[{ControlPage::kAnalysis, id}] = text;
    return LoadConcTipTextBuild(screen_, text, id, LoadConcPage::kAnalysis, total, kNoDatabase);
  }

  // Must be declared before screen_, whose constructor receives it; members are built in
  // declaration order.
  PreferenceValues prefs_ = ControlTestPreferences();
  ControlScreenModel screen_;
  FakeControlView view_;
};

TEST_F(LoadConcTipTest, MolarAndWeightValues) {
  Use({"A", "B"}, {0, 1}, {{4, "M"}});
  ControlFileRecord& c = screen_.record();
  MolPar(0, 0, 50.0);
  MolPar(0, 1, 200.0);
  c.loadConcLo[0][0] = 0.001;
  c.loadConcHi[0][0] = 10.0;
  // 0.5 g/L of a 50 g/mol species.
  EXPECT_EQ(Tip(2800, "0.5", 0.0), "0.01 mol/L = 0.5 g/L\nLimits: 0.001 - 10");
  // The same amount entered in mol/L, with its share of a 2 g/L total.
  c.loadConcUnits[0][0] = 1;
  EXPECT_EQ(Tip(2800, "0.01", 2.0), "0.01 mol/L = 0.5 g/L  25% by weight\nLimits: 0.001 - 10");
  // Empty field: only the limits.
  EXPECT_EQ(Tip(2800, "", 2.0), "\nLimits: 0.001 - 10");
  // B as a molar ratio 2 to A at 0.01 mol/L: 0.02 mol/L of 200 g/mol.
  c.loadConcType[0][1] = 3;
  c.loadConcUnits[0][1] = 1;
  // The previous call left A's field empty, and B's ratio needs A's value to become a
  // concentration.
  view_.texts[{ControlPage::kAnalysis, 2800}] = "0.01";
  EXPECT_EQ(Tip(2801, "2", 0.0), "0.02 mol/L = 4 g/L\nLimits:  - ");
  // The total: A 0.5 g/L plus B's mass ratio 2 x 200/50 = 8 times A's 0.5 g/L.
  EXPECT_DOUBLE_EQ(LoadConcTotal(screen_, 0, LoadConcPage::kAnalysis, kNoDatabase), 4.5);
  // A component without a molar mass.
  MolPar(0, 1, NO_VALUE);
  EXPECT_EQ(Tip(2801, "2", 0.0), "Molar mass unknown\nLimits:  - ");
  // One component that can't be converted makes the whole total 0, not the partial sum of 0.5 g/L
  // from A.
  EXPECT_EQ(LoadConcTotal(screen_, 0, LoadConcPage::kAnalysis, kNoDatabase), 0.0);
}

TEST_F(LoadConcTipTest, OneComponentIsAllOfTheWeight) {
  Use({"A"}, {0}, {{4, "M"}});
  MolPar(0, 0, 1000.0);
  // The total is read from the page before Tip runs, so the field has to be filled here.
  view_.texts[{ControlPage::kAnalysis, 2800}] = "3";
  const double total = LoadConcTotal(screen_, 0, LoadConcPage::kAnalysis, kNoDatabase);
  EXPECT_DOUBLE_EQ(total, 3.0);
  EXPECT_EQ(Tip(2800, "3", total), "0.003 mol/L = 3 g/L  100% by weight\nLimits:  - ");
}

TEST_F(LoadConcTipTest, SvedbergNoteNamesTheTemperature) {
  // There is no "M" row, so the molar mass has to be derived from the other parameters. MolPar
  // rows 0, 1 and 2 below are s, b and D in this order.
  Use({"A"}, {0}, {{30, "s"}, {15, "b"}, {20, "D"}});
  ControlFileRecord& c = screen_.record();
  MolPar(0, 0, 1e-13);
  MolPar(1, 0, 0.25);
  MolPar(2, 0, 1e-7);
  // Gives the first data set a name, an average temperature and a loaded run, from which the tip
  // reports 20 C as coming from the scans.
  c.numDataSets = 1;
  c.cellFile[0].baseName = "run";
  c.avgTemperature[0] = 20.0;
  c.cellRun[0] = std::make_shared<CellScanData2>();
  std::string sentence;
  // The expected text takes its mass from the same derivation, so 1000 g/L must appear as 1000 / m
  // mol/L.
  const double m = DerivedQuantityGet(screen_, 0, 0, sentence, kNoDatabase);
  char expected[200];
  std::snprintf(expected, sizeof expected,
                "%.6g mol/L = 1000 g/L\nM(A)=%.6g from Svedberg equation\nTemperature of 20 C from scans.\nLimits:  - ",
                1000.0 / m, m);
  EXPECT_EQ(Tip(2800, "1000", 0.0), expected);
}

TEST_F(LoadConcTipTest, HeaderButtons) {
  Use({"A", "B"}, {0, 1}, {{4, "M"}});
  ControlFileRecord& c = screen_.record();
  // The unit button offers the opposite of the current state: molar units for A offer weight,
  // while B, still in weight units, is offered molar. A, the first component, gets no ratio
  // button.
  c.loadConcUnits[0][0] = 1;
  EXPECT_EQ(LoadConcHeaderTipTextBuild(screen_, 0), "Click on the blue square to change to weight units");
  EXPECT_EQ(LoadConcHeaderTipTextBuild(screen_, 1),
            "Click on the yellow square to change to ratio input\n\nClick on the red square to change to molar units");
  c.loadConcType[0][1] = 3;
  EXPECT_EQ(LoadConcHeaderTipTextBuild(screen_, 1),
            "Click in the brown to establish a constant ratio B/A in all cells\n\nClick on the green square to change "
            "to concentration input\n\nClick on the red square to change to molar units");
  // Only the first paragraph changes, from establishing the constant ratio to removing it; the
  // other two offers stay.
  c.constantRatio[1] = true;
  EXPECT_EQ(LoadConcHeaderTipTextBuild(screen_, 1),
            "Click in the brown to remove the constant ratio and allow\n B/A to be specified independently in all "
            "cells\n\nClick on the green square to change to concentration input\n\nClick on the red square to "
            "change to molar units");
}

}  // namespace
}  // namespace brunvel
