// Tests of the control screen's tips and loading-concentration headers.
#include "screens/control/control_screen_tips.h"

#include <gtest/gtest.h>

#include "core/data/values/core_capacities.h"

namespace brunvel {
namespace {

// An empty optional means that the control has no fixed text. For 3568 the flag selects between
// two different texts.
TEST(ControlScreenTipsTest, FixedTextsByControl) {
  EXPECT_EQ(FixedControlTip(3110, false), "Store the entries on the screen for future use.\r\nNo fitting or simulation will be done.");
  EXPECT_EQ(FixedControlTip(1378, false),
            "Enter a different name for this species by typing here. The new name is only for this fit.");
  EXPECT_NE(FixedControlTip(3568, true), FixedControlTip(3568, false));
  EXPECT_FALSE(FixedControlTip(1271, false).has_value()) << "built from values";
  EXPECT_FALSE(FixedControlTip(1233, false).has_value());
}

// The ratio appears only when Keq is unset and both rate constants are known: 2.0 / 4.0 gives 0.5.
// A Keq that is filled in wins over the rates, and one missing rate brings back the
// rapid-equilibrium text.
TEST(ControlScreenTipsTest, KeqTipTellsRapidEquilibriumOrTheRatio) {
  const std::string limits = "\nLimits: 0.001 - 1e6";
  EXPECT_EQ(KeqTip(2, 5.0, 2.0, 4.0, 1e-3, 1e6),
            "Equilibrium constant for rxn 2;\r\nIf filled in, rapid equilibrium will be assumed" + limits);
  EXPECT_EQ(KeqTip(2, NO_VALUE, 2.0, NO_VALUE, 1e-3, 1e6),
            "Equilibrium constant for rxn 2;\r\nIf filled in, rapid equilibrium will be assumed" + limits);
  EXPECT_EQ(KeqTip(2, NO_VALUE, 2.0, 4.0, 1e-3, 1e6), "Equilibrium constant for rxn 2;\r\nKeq = kf/kr = 0.5" + limits);
  EXPECT_EQ(RateTip(true, 1, 0, 10), "Reverse rate constant for rxn 1;\r\nIf filled in, kinetics will be used\nLimits: 0 - 10");
}

TEST(ControlScreenTipsTest, ExtinctionTipListsEveryDataSet) {
  // A star marks a cell without a value of its own, which takes the all-cells 1.5. If no cell has
  // its own value the list shrinks to the "all" line; without an all-cells value that line goes
  // and an empty cell reads "unspecified".
  EXPECT_EQ(ExtinctionTip("A", 1.5, {NO_VALUE, 2.25, NO_VALUE}),
            "A\nCell  Extinction coeff\nall       1.5\n 1 *     1.5\n 2       2.25\n 3 *     1.5\n* From all-cells default");
  EXPECT_EQ(ExtinctionTip("A", 1.5, {NO_VALUE, NO_VALUE}), "A\nCell  Extinction coeff\nall       1.5");
  EXPECT_EQ(ExtinctionTip("B", NO_VALUE, {3.0, NO_VALUE}), "B\nCell  Extinction coeff\n 1       3\n 2       unspecified");
  // The phrase is 38 characters long, so finding it at size - 38 means that the tip ends with it.
  EXPECT_EQ(ExtinctionLabelTip(0).find(", after cells to fit have been chosen."), ExtinctionLabelTip(0).size() - 38);
}

TEST(ControlScreenTipsTest, ModelTipCarriesTheStoredDate) {
  const std::string name = "Trimer";
  const std::string tip = ModelTip(&name, {12, 4, 2026, 9, 5, 7});
  // Comparing from the model line to the end of the tip proves that nothing follows the time. The
  // date is written without padding, the time with two digits each. A null name leaves the stored
  // date out.
  EXPECT_EQ(tip.substr(tip.find("\nModel Trimer")), "\nModel Trimer, last stored 12-4-2026 at 09:05:07");
  EXPECT_EQ(ModelTip(nullptr, {}).find("last stored"), std::string::npos);
}

TEST(ControlScreenTipsTest, LoadingHeadersNameUnitsOrRatio) {
  EXPECT_EQ(LoadConcHeaderText(0, 0, "A", "A"), "Loading conc of A,\ng/L");
  EXPECT_EQ(LoadConcHeaderText(0, 1, "B", "A"), "Loading conc of B,\nmol/L");
  EXPECT_EQ(LoadConcHeaderText(0, 7, "B", "A"), "Loading conc of B,\n???");
  EXPECT_EQ(LoadConcHeaderText(3, 1, "B", "A"), "Loading conc\nMratio B/A");
  EXPECT_EQ(LoadConcHeaderText(3, 0, "B", "A"), "Loading conc\nWratio B/A");
}

}  // namespace
}  // namespace brunvel
