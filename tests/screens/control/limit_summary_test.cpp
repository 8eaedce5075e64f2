// The limit summary lists what is fitted, in its order, with limits and units.
#include <gtest/gtest.h>

#include "screens/control/limit_summary.h"
#include "tests/files/control/control_test_support.h"

namespace brunvel {
namespace {

using testing::ControlTestModel;
using testing::ControlTestPreferences;

// Sets up a screen with the model A + B = C and compares the rows the summary makes from its
// record, each flattened to one text. The constructor gives limits to Keq, s of C, the loading
// concentration of B and the y offset, and leaves these four free. Each test then changes holds,
// units or the data type, and the expected rows follow from that.
class LimitSummaryTest : public ::testing::Test {
 protected:
  LimitSummaryTest() : screen_(prefs_) {
    ModelRecord model = ControlTestModel("Pair", {"A", "B", "C"}, {{{0, -1}, {1, -1}, {2, 1}}}, {0, 1},
                                         {{4, "M"}, {30, "s"}});
    model.reactionNames[0] = "A + B = C";
    model.velocityParams.names[0] = "Molar mass";
    model.velocityParams.names[1] = "s";
    // Copied after the names are set, then cut to one parameter, so s has a row in the velocity
    // table only.
    model.equilibriumParams = model.velocityParams;
    model.equilibriumParams.paramCount = 1;
    screen_.slots()[0] = model;
    screen_.currentSlot = 0;
    ControlFileRecord& c = screen_.record();
    c.speciesName[0] = "A";
    c.speciesName[1] = "B";
    c.speciesName[2] = "C";
    c.component[0] = 0;
    c.component[1] = 1;
    c.numDataSets = 1;
    c.KeqLo[0] = 1e-3;
    c.KeqHi[0] = 1e9;
    c.KeqHeld[0] = false;
    c.kfHeld[0] = true;
    c.krHeld[0] = true;
    // All species values are held first, then one is released: parameter 1 (s) of species 2 (C).
    for (auto& row : c.molParHeld) row.fill(true);
    c.molParHeld[1][2] = false;
    c.molParLo[1][2] = 1e-14;
    c.molParHi[1][2] = 2.5e-11;
    c.loadConcHeld[0][0] = true;
    c.loadConcHeld[0][1] = false;
    c.loadConcType[0][1] = 0;
    // Left free for velocity data too, so its absence from that list comes from the data type and
    // not from a hold.
    c.yOffsetHeld[0] = false;
    c.loadConcLo[0][1] = 0.0;
    c.loadConcHi[0][1] = 10.0;
    c.yOffsetLo[0] = -0.1;
    c.yOffsetHi[0] = 0.1;
  }
  std::vector<std::string> Flat() {
    std::vector<std::string> out;
    // An empty field stays visible as two bars in a row: "s||C" has no run or reaction.
    for (const LimitSummaryRow& r : LimitSummaryRows(screen_))
      out.push_back(r.parameter + "|" + r.runOrReaction + "|" + r.species + "|" + r.low + "|" + r.high + "|" + r.unit);
    return out;
  }

  // The constructor passes prefs_ to screen_, so prefs_ must be declared, and thus built, first.
  PreferenceValues prefs_ = ControlTestPreferences();
  ControlScreenModel screen_;
};

TEST_F(LimitSummaryTest, VelocityDataListFittedQuantitiesWithoutAYOffset) {
  screen_.record().loadConcUnits[0][1] = 1;
  EXPECT_EQ(Flat(), (std::vector<std::string>{"Keq|A + B = C||0.001|1e9|", "s||C|1e-14|2.5e-11|",
                                               "Load conc|1|B|0|10|mol/L"}));
}

// Keq goes because it is now held, the molar mass of A comes because it is released, and the y
// offset stands ahead of the loading concentration.
TEST_F(LimitSummaryTest, HoldingRemovesARowAndEquilibriumDataAddTheYOffset) {
  ControlFileRecord& c = screen_.record();
  c.KeqHeld[0] = true;
  c.fitType = true;
  c.molParHeld[0][0] = false;
  c.molParLo[0][0] = 100;
  c.molParHi[0][0] = 1e6;
  c.loadConcType[0][1] = 3;
  c.loadConcUnits[0][1] = 1;
  EXPECT_EQ(Flat(), (std::vector<std::string>{"Molar mass||A|100|1e6|", "yOffset|1||-0.1|0.1|scan units",
                                               "Load conc|1|B|0|10|(ratio)"}))
      << "the equilibrium table has only its first row; a ratio shows as such whatever its units";
}

TEST_F(LimitSummaryTest, UnitsOfLoadingConcentrationsAndNoModel) {
  const struct {
    int32_t units;
    const char* text;
  } cases[] = {{0, "g/L"}, {1, "mol/L"}, {2, "scan units"}, {7, "unknown"}};
  for (const auto& c : cases) {
    screen_.record().loadConcUnits[0][1] = c.units;
    // The loading concentration is the last row for velocity data, so back() picks it.
    EXPECT_EQ(LimitSummaryRows(screen_).back().unit, c.text);
  }
  // With the working slot current the list is empty, although slot 0 still holds the model.
  screen_.currentSlot = kWorkingSlot;
  EXPECT_TRUE(LimitSummaryRows(screen_).empty());
}

}  // namespace
}  // namespace brunvel
