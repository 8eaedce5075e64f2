// The developer options' widget-free rules: label pieces, which parameter
// pairs a click shows, parameter texts both ways, and the store warnings.
#include "screens/developer/developer_options_model.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

TEST(DeveloperOptionsModel, LabelPiecesSplitAtSemicolonsAndBlankRowsGiveNone) {
  EXPECT_EQ(DeveloperParamLabels(25), (std::vector<std::string>{"Rel tolerance", "Abs tolerance", "Max steps"}));
  EXPECT_EQ(DeveloperParamLabels(28), (std::vector<std::string>{"Seed array size", "seed 1", "seed2"}));
  EXPECT_TRUE(DeveloperParamLabels(3).empty());
}

// One view runs through all the clicks, so each step starts from what the previous one left in it.
TEST(DeveloperOptionsModel, ClicksShowTheLabelledPairsKeepThemForBlankRowsAndHideAllWhenUnchecked) {
  ParamPairsView view;
  ASSERT_TRUE(DeveloperOptionClicked(25, true, view));
  EXPECT_EQ(view.shown, (std::array<bool, 6>{true, true, true, false, false, false}));
  EXPECT_EQ(view.labels[2], "Max steps");
  EXPECT_FALSE(DeveloperOptionClicked(3, true, view));  // the pairs stay as they are
  // Option 3 has no labels of its own, yet unchecking it returns true and clears the three pairs
  // option 25 had shown: hiding does not depend on which option is unchecked.
  ASSERT_TRUE(DeveloperOptionClicked(3, false, view));
  EXPECT_EQ(view.shown, (std::array<bool, 6>{}));
  ASSERT_TRUE(DeveloperOptionClicked(25, false, view));
  EXPECT_EQ(view.shown, (std::array<bool, 6>{}));
}

TEST(DeveloperOptionsModel, ParameterTextsLeaveUnsetEmptyAndReadNoneAsUnset) {
  EXPECT_EQ(DeveloperParamText(NO_VALUE), "");
  // Six significant digits are kept, and the exponent has neither a plus sign nor a leading zero.
  EXPECT_EQ(DeveloperParamText(1.0e-7), "1e-7");
  EXPECT_EQ(DeveloperParamText(123456789.0), "1.23457e8");
  EXPECT_EQ(DeveloperParamFromText(""), NO_VALUE);
  EXPECT_EQ(DeveloperParamFromText("[none]"), NO_VALUE);
  // Reading takes the leading number and drops what follows. Text without a number gives 0, which
  // is a set value, unlike the empty text and [none] above.
  EXPECT_EQ(DeveloperParamFromText("2.5x"), 2.5);
  EXPECT_EQ(DeveloperParamFromText("abc"), 0.0);
}

TEST(DeveloperOptionsModel, CaptionsDropTrailingBlanksAndOptionsNoLongerInUseWarn) {
  EXPECT_EQ(DeveloperOptionCaption(3), "003 F-stat detail log");
  EXPECT_EQ(DebugOutputCaption(2), "002 Clav neg check");
  DeveloperValues values;
  values.options[2] = true;   // option 3, in use
  values.options[22] = true;  // option 23, no longer
  values.options[34] = true;  // option 35, no longer
  const std::vector<std::string> warnings = DeveloperOptionStoreWarnings(values);
  // Option 3 is on as well but adds no warning. The count is asserted first because the lines
  // below index both elements, which come in option order.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0],
            "WARNING: Developer option is no longer available:\n\n023 [not in use]-was Enable parallel Claverie "
            "simulation, kinetics not parallel");
  // Option 35 carries no former name, so its text ends at the bracket.
  EXPECT_EQ(warnings[1], "WARNING: Developer option is no longer available:\n\n035 [not in use]");
}

}  // namespace
}  // namespace brunvel
