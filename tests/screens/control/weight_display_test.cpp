// The weights dialog's read-out for each choice.
#include "screens/control/weight_display.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

// Runs WeightDisplayFor over a table of choices and compares the two texts it returns. Choices 0
// and 2 show one, 1 uses the data type's default and 3 the typed value, the weight being one over
// the square of the deviation.
TEST(WeightDisplayTest, EachChoiceShowsItsStandardDeviationAndWeight) {
  struct Case {
    int choice;
    bool useErrors;
    double typed;
    const char* stdDev;
    const char* weight;
  };
  const double typeDefault = 0.005;  // 1/0.005² = 40000
  // A typed 0 is an error only while useErrors is off; with it on, the typed value no longer
  // matters.
  for (const Case& c : {Case{0, false, 7.0, "1", "1"}, Case{2, false, 7.0, "1", "1"},
                        Case{1, false, 7.0, "0.005", "40000"}, Case{3, false, 0.01, "0.01", "10000"},
                        Case{3, false, 2.0, "2", "0.25"}, Case{3, false, 0.0, "ERROR", "must be >0"},
                        Case{3, false, -0.5, "ERROR", "must be >0"}, Case{3, true, 0.0, "data-dependent", "data-dependent"},
                        Case{0, true, 1.0, "data-dependent", "data-dependent"},
                        Case{4, true, 1.0, "by wavelength", "by wavelength"}}) {
    const WeightDisplay shown = WeightDisplayFor(c.choice, c.useErrors, c.typed, typeDefault);
    EXPECT_EQ(shown.stdDev, c.stdDev) << c.choice << " " << c.typed;
    EXPECT_EQ(shown.weight, c.weight) << c.choice << " " << c.typed;
  }
  EXPECT_EQ(WeightDisplayFor(1, false, 1.0, 0.0).stdDev, "ERROR") << "a data type without a default";
}

}  // namespace
}  // namespace brunvel
