// Header clicks of the loading-concentration columns: squares and decisions,
// the trace line, and conversions that keep every amount.
#include <gtest/gtest.h>

#include "screens/control/load_conc_header_click.h"
#include "tests/files/control/control_test_support.h"

namespace brunvel {
namespace {

using testing::ControlTestModel;
using testing::ControlTestPreferences;
using testing::FakeControlView;

TEST(LoadConcHeaderClick, SquaresAndDecisions) {
  const HeaderSquares squares = HeaderSquaresFor(80, 34);
  const struct {
    int comp, x, y, type, units;
    int newType, newUnits, kind;
  } cases[] = {
      {1, 2, 30, 0, 1, 3, 99, 12},   // type square: concentration to ratio
      {1, 6, 33, 3, 1, 0, 99, 13},   // ratio back to concentration
      {0, 2, 30, 0, 1, -1, 99, 0},   // component A has no type square action
      {0, 75, 30, 0, 1, -1, 0, 8},   // units: mol/L to g/L
      {2, 75, 30, 0, 1, -1, 0, 9},
      {0, 75, 30, 0, 0, -1, 1, 10},  // g/L to mol/L
      {2, 79, 27, 0, 0, -1, 1, 11},
      {2, 40, 10, 0, 0, -1, 99, 0},  // the body
      {2, 79, 26, 0, 0, -1, 99, 0},  // just above the square
  };
  for (const auto& t : cases) {
    const HeaderClick click = HeaderClickDecide(t.comp, t.x, t.y, squares, t.type, t.units);
    EXPECT_EQ(click.newType, t.newType) << t.x << "," << t.y;
    EXPECT_EQ(click.newUnits, t.newUnits) << t.x << "," << t.y;
    EXPECT_EQ(click.refreshKind, t.kind) << t.x << "," << t.y;
  }
  const HeaderClick click = HeaderClickDecide(1, 75, 30, squares, 3, 1);
  EXPECT_EQ(HeaderClickTrace(1, 1, 75, 30, squares, click, 3, 1, true, true),
            "CaptLoadConcClicked: icompSlot=1 iComp=1 pt=(75,30) LL=(0,27)-(7,34) in=0 LR=(73,27)-(80,34) in=1 "
            "CalcType=3 Units=1 newType=-1 NewUnits=0 ConstRatio=1 Analyze=1");
}

class LoadConcConversionTest : public ::testing::Test {
 protected:
  LoadConcConversionTest() : screen_(prefs_) {
    ControlFileRecord& c =
        testing::CurrentModelSet(screen_, ControlTestModel("Pair", {"A", "B"}, {}, {0, 1}, {{4, "M"}}));
    c.molPar[0][0] = 20000.0;
    c.molPar[0][1] = 50000.0;
    for (int d = 0; d < 3; ++d) {
      c.loadConcType[d][0] = c.loadConcType[d][1] = 0;
      c.loadConcUnits[d][0] = c.loadConcUnits[d][1] = 1;
    }
  }
  PreferenceValues prefs_ = ControlTestPreferences();
  ControlScreenModel screen_;
};

TEST_F(LoadConcConversionTest, UnitsChangeKeepsTheAmount) {
  ControlFileRecord& c = screen_.record();
  c.loadConc[0][1] = 1e-5;
  c.loadConc[1][1] = 2e-5;
  c.loadConcLo[0][1] = 1e-6;
  c.loadConcHi[0][1] = 1e-3;
  LoadConcExpressionChange(screen_, nullptr, 1, -1, 0, 3, LoadConcPage::kAnalysis);
  EXPECT_NEAR(c.loadConc[0][1], 0.5, 1e-12);
  EXPECT_NEAR(c.loadConc[1][1], 1.0, 1e-12);
  EXPECT_NEAR(c.loadConcLo[0][1], 0.05, 1e-12);
  EXPECT_NEAR(c.loadConcHi[0][1], 50.0, 1e-9);
  EXPECT_EQ(c.loadConcUnits[2][1], 0);
  // And back: mol/L -> g/L -> mol/L is the identity.
  LoadConcExpressionChange(screen_, nullptr, 1, -1, 1, 3, LoadConcPage::kAnalysis);
  EXPECT_NEAR(c.loadConc[0][1], 1e-5, 1e-17);
  EXPECT_NEAR(c.loadConc[1][1], 2e-5, 1e-17);
  EXPECT_NEAR(c.loadConcLo[0][1], 1e-6, 1e-18);
  EXPECT_NEAR(c.loadConcHi[0][1], 1e-3, 1e-15);
}

TEST_F(LoadConcConversionTest, TypeChangeKeepsTheAmount) {
  // A at 2 g/L (20000 g/mol, 1e-4 mol/L); B at 1e-5 mol/L is the molar ratio 0.1.
  ControlFileRecord& c = screen_.record();
  c.loadConcUnits[0][0] = 0;
  c.loadConc[0][0] = 2.0;
  c.loadConc[0][1] = 1e-5;
  LoadConcExpressionChange(screen_, nullptr, 1, 3, 99, 1, LoadConcPage::kAnalysis);
  EXPECT_EQ(c.loadConcType[0][1], 3);
  EXPECT_NEAR(c.loadConc[0][1], 0.1, 1e-12);
  LoadConcExpressionChange(screen_, nullptr, 1, 0, 99, 1, LoadConcPage::kAnalysis);
  EXPECT_NEAR(c.loadConc[0][1], 1e-5, 1e-17);
  // The same with A entered as 1e-4 mol/L, and the ratio shown in the page's edit.
  FakeControlView view;
  screen_.ViewSet(&view);
  view.texts[{ControlPage::kScreen, 1312}] = "20000";
  view.texts[{ControlPage::kScreen, 1313}] = "50000";
  view.texts[{ControlPage::kAnalysis, 2800}] = "1e-4";
  view.texts[{ControlPage::kAnalysis, 2801}] = "1e-5";
  c.loadConcUnits[0][0] = 1;
  LoadConcExpressionChange(screen_, &view, 1, 3, 99, 1, LoadConcPage::kAnalysis);
  EXPECT_NEAR(c.loadConc[0][1], 0.1, 1e-12);
  EXPECT_EQ((view.texts[{ControlPage::kAnalysis, 2801}]), "0.1");
}

// Without a molar mass a concentration cannot change units; the number the
// user typed is kept (read as the new units) rather than wiped.
TEST(LoadConcUnitsWithoutMolarMass, KeepsTheTypedValue) {
  PreferenceValues prefs = ControlTestPreferences();
  ControlScreenModel screen(prefs);
  ControlFileRecord& c = testing::CurrentModelSet(screen, ControlTestModel("Dimer", {"A", "A2"}, {}, {0}, {}));
  c.loadConcType[0][0] = 0;
  c.loadConcUnits[0][0] = 0;
  FakeControlView view;
  screen.ViewSet(&view);
  view.texts[{ControlPage::kAnalysis, 2800}] = "1e-5";  // typed, not yet stored
  LoadConcExpressionChange(screen, &view, 0, -1, 1, 1, LoadConcPage::kAnalysis);
  EXPECT_EQ(c.loadConcUnits[0][0], 1);
  EXPECT_DOUBLE_EQ(c.loadConc[0][0], 1e-5);
  EXPECT_EQ((view.texts[{ControlPage::kAnalysis, 2800}]), "1e-5");
  // And back to g/L: still no molar mass, still the same number.
  LoadConcExpressionChange(screen, &view, 0, -1, 0, 1, LoadConcPage::kAnalysis);
  EXPECT_EQ(c.loadConcUnits[0][0], 0);
  EXPECT_DOUBLE_EQ(c.loadConc[0][0], 1e-5);
}

}  // namespace
}  // namespace brunvel
