// The speeds of an equilibrium run without their meniscus or cell base, and
// the refusal that names them.
#include "screens/preprocessor/unplaced_speeds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "files/cell_info.h"

namespace brunvel {
namespace {

// Gives a run whose three stages start at scans 0, 5 and 10 and have both marks placed. The tests
// then spoil single marks, so what UnplacedSpeedsFind reports comes from those changes alone.
CellInfo ThreeSpeeds() {
  CellInfo info;
  info.nSpeeds = 3;
  const int32_t rpm[3] = {12000, 16000, 20000};
  for (int s = 0; s < 3; ++s) {
    info.scanAtSpeed[s] = static_cast<int16_t>(5 * s);
    info.speedForScans[s] = rpm[s];
    info.xMeniscus[s] = 6.9f;
    info.xCellBase[s] = 7.2f;
  }
  return info;
}

// Not chosen (-1), never set (0) and not-a-number are no radius; a stage past
// the run's stages is never looked at.
TEST(UnplacedSpeeds, EachStageLackingAMarkIsFoundWithWhatItLacks) {
  // The digits in the member names are array indexes, so meniscus1 belongs to speed 2. The two
  // flags describe the first stage found.
  struct Case {
    const char* name;
    float meniscus1, base1, meniscus2;
    size_t found;
    bool meniscusMissing, baseMissing;
  };
  // Comparisons with not-a-number are false, so a plain test for a radius of 0 or less would let
  // it pass as placed.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"all placed", 6.9f, 7.2f, 6.9f, 0, false, false},
      {"speed 2 not chosen", -1.0f, -1.0f, 6.9f, 1, true, true},
      {"speed 2 base never set", 6.9f, 0.0f, 6.9f, 1, false, true},
      {"speed 2 meniscus nan", nan, 7.2f, 6.9f, 1, true, false},
      {"speeds 2 and 3", -1.0f, 7.2f, -1.0f, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CellInfo info = ThreeSpeeds();
    info.xMeniscus[1] = c.meniscus1;
    info.xCellBase[1] = c.base1;
    info.xMeniscus[2] = c.meniscus2;
    info.xMeniscus[3] = -1.0f;  // no fourth stage
    const std::vector<UnplacedSpeed> found = UnplacedSpeedsFind(info);
    ASSERT_EQ(found.size(), c.found);
    if (found.empty()) continue;
    // Stages count from 0 here, while the refusal text counts speeds from 1.
    EXPECT_EQ(found[0].stage, 1);
    EXPECT_EQ(found[0].rpm, 16000);
    EXPECT_EQ(found[0].meniscusMissing, c.meniscusMissing);
    EXPECT_EQ(found[0].baseMissing, c.baseMissing);
  }
}

TEST(UnplacedSpeeds, TheRefusalNamesEverySpeedAndWhatItLacksAndWhereToPlaceIt) {
  CellInfo info = ThreeSpeeds();
  info.xMeniscus[1] = info.xCellBase[1] = -1.0f;
  info.xCellBase[2] = -1.0f;
  // The second argument supplies the "of 3". The speed shown on the screen is the first one in the
  // list, stage 1 and so speed 2.
  EXPECT_EQ(UnplacedSpeedsText(UnplacedSpeedsFind(info), 3),
            "The run was not stored: each speed of an equilibrium run keeps its own meniscus and cell base, and "
            "without them a speed cannot be analysed.\n"
            "\nSpeed 2 of 3 (16000 RPM) has no meniscus and cell base."
            "\nSpeed 3 of 3 (20000 RPM) has no cell base."
            "\n\nThe screen now shows speed 2. The arrows beside the speed move from speed to speed. Place what is "
            "missing, then store again.");
  // One speed: no arrows to name.
  CellInfo one = ThreeSpeeds();
  // The arrays still hold three stages; the count alone makes this a run of one speed.
  one.nSpeeds = 1;
  one.xMeniscus[0] = -1.0f;
  const std::string text = UnplacedSpeedsText(UnplacedSpeedsFind(one), 1);
  EXPECT_TRUE(text.ends_with("\nSpeed 1 of 1 (12000 RPM) has no meniscus.\n\nThe screen now shows speed 1. Place what "
                             "is missing, then store again."))
      << text;
  // Nothing missing gives an empty text, even for a run of three speeds.
  EXPECT_EQ(UnplacedSpeedsText({}, 3), "");
}

}  // namespace
}  // namespace brunvel
