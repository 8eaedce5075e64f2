// The F calculator's presets, values and stored choice, without widgets.
#include "screens/control/fstat_calculator_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/fit/fstatistics_module.h"

namespace {

using namespace brunvel;

TEST(FCalculatorModel, PresetsFromTheModule) {
  FSTATISTICSMODULE::calcNParams = 3;
  FSTATISTICSMODULE::calcNPoints = 50;
  FSTATISTICSMODULE::calcConfLevel = 0.95;
  FSTATISTICSMODULE::fFormula = 5;
  FSTATISTICSMODULE::fUserValue = 0.0;
  FCalculatorPresets presets = FCalculatorPresetsRead();
  EXPECT_EQ(presets.params, "3");
  EXPECT_EQ(presets.points, "50");
  EXPECT_EQ(presets.percent, "95.000000");
  EXPECT_EQ(presets.otherValue, "");
  EXPECT_EQ(presets.formula, 5);
  FSTATISTICSMODULE::fUserValue = std::numeric_limits<double>::quiet_NaN();  // not a number counts as not 0
  EXPECT_EQ(FCalculatorPresetsRead().otherValue, "nan");
  FSTATISTICSMODULE::fUserValue = 1e22;  // the whole text, however long
  EXPECT_EQ(FCalculatorPresetsRead().otherValue, "10000000000000000000000.000000");
}

TEST(FCalculatorModel, ValuesOfEachFormula) {
  const auto values = FCalculatorValuesCompute("3", "50", "95.000000");
  ASSERT_TRUE(values);
  const double expected[] = {1.618423, 1.174879, 1.178105, 1.623994, 1.086109};
  for (size_t formula = 0; formula < 5; ++formula)
    EXPECT_EQ(FCalculatorValueText((*values)[formula]), FCalculatorValueText(expected[formula])) << formula;
  // Leading numbers of texts still being typed count.
  EXPECT_TRUE(FCalculatorValuesCompute(" 3x", "50.7", "95abc"));
}

TEST(FCalculatorModel, InputOutOfRangeGivesNoValues) {
  const char* cases[][3] = {{"3", "50", "100"}, {"3", "50", "49.99"}, {"3", "3", "95"}, {"3", "2", "95"},
                            {"0", "50", "95"},  {"", "50", "95"},      {"3", "50", ""},  {"3", "50", "nan"},
                            {"-2", "50", "95"}, {"3", "-50", "95"}};
  for (const auto& input : cases)
    EXPECT_FALSE(FCalculatorValuesCompute(input[0], input[1], input[2])) << input[0] << " " << input[1] << " " << input[2];
  EXPECT_TRUE(FCalculatorValuesCompute("3", "4", "50"));
}

// One degree of freedom at 99 %: Paulson's approximation has no answer, which
// shows as a dash instead of a number; the exact formulas still give values.
TEST(FCalculatorModel, UnreachableNonLinValueShowsDash) {
  const auto values = FCalculatorValuesCompute("1", "2", "99");
  ASSERT_TRUE(values);
  EXPECT_EQ(FCalculatorValueText((*values)[2]), "\u2014");
  EXPECT_EQ(FCalculatorValueText((*values)[3]), "\u2014");
  EXPECT_TRUE(std::isfinite((*values)[0]));
  EXPECT_EQ(FCalculatorValueText(-1.0), "-1.000000");
}

TEST(FCalculatorModel, ChoiceStored) {
  FCalculatorChoiceStore(5, "2.75 or so");
  EXPECT_EQ(FSTATISTICSMODULE::fFormula.load(), 5);
  EXPECT_EQ(FSTATISTICSMODULE::fUserValue.load(), 2.75);
  FCalculatorChoiceStore(2, "");
  EXPECT_EQ(FSTATISTICSMODULE::fFormula.load(), 2);
  EXPECT_EQ(FSTATISTICSMODULE::fUserValue.load(), 0.0);
}

}  // namespace
