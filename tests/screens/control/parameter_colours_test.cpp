// Tests of the control screen's box colours by state.
#include "screens/control/parameter_colours.h"

#include <gtest/gtest.h>

#include "config/program_colours.h"

namespace brunvel {
namespace {

// The background follows a fixed precedence: derived before held, and held before fitted. Coming
// from a fit affects the red text alone, and a derived value suppresses even that.
TEST(ParameterColoursTest, StateGivesBackgroundAndBestFitMark) {
  struct Case {
    bool derived, held, fromFit;
    int32_t background;
    bool red;
  };
  const Case cases[] = {
      {true, true, true, RgbColour(255, 255, 192), false},  // a derived value is never marked
      {false, true, false, RgbColour(160, 192, 255), false},
      {false, false, false, RgbColour(224, 224, 224), false},
      {false, false, true, RgbColour(224, 224, 224), true},
      {false, true, true, RgbColour(160, 192, 255), true},
  };
  for (const Case& c : cases) {
    const BoxColours colours = ParameterBoxColours(c.derived, c.held, c.fromFit);
    EXPECT_EQ(colours.background, c.background);
    EXPECT_EQ(colours.redText, c.red);
  }
}

TEST(ParameterColoursTest, LegendsHintsAndSpeciesNamesHaveFixedColours) {
  // The first two boxes carry the same grey and blue that the table above expects for fitted and
  // held values. If the state colours change, these have to change with them or the legend no
  // longer matches.
  EXPECT_EQ(FixedBoxBackground(1236), RgbColour(224, 224, 224));
  EXPECT_EQ(FixedBoxBackground(1237), RgbColour(160, 192, 255));
  EXPECT_EQ(FixedBoxBackground(1170), RgbColour(224, 255, 224));
  EXPECT_EQ(FixedBoxBackground(1381), RgbColour(201, 151, 75));
  // A box without a fixed colour gives an empty optional, not some default colour. 1382 comes
  // directly after 1381, so it also guards against a range that reaches one too far.
  EXPECT_FALSE(FixedBoxBackground(1382).has_value());
  EXPECT_FALSE(FixedBoxBackground(1312).has_value());
}

}  // namespace
}  // namespace brunvel
