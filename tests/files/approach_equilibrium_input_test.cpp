// The range checks of the approach-to-equilibrium plot, the alignment of its
// angle curve and the points it draws.
#include "files/approach_equilibrium_input.h"

#include <gtest/gtest.h>

#include "core/data/values/core_capacities.h"

namespace brunvel {
namespace {

TEST(ApproachEquilibriumInput, RadiusChecks) {
  const ApproachRadiusLimits located = ApproachRadiusLimitsOf(5.9, 7.2);
  // A negative position means that the end was not located, so the limits take the names and
  // values of the data range instead.
  const ApproachRadiusLimits unlocated = ApproachRadiusLimitsOf(-1.0, -1.0);
  EXPECT_STREQ(unlocated.lowerName, "data minimum");
  EXPECT_STREQ(unlocated.upperName, "data maximum");
  struct Case {
    const ApproachRadiusLimits* limits;
    const char* from;
    const char* to;
    const char* message;
  };
  // An empty message means the range is accepted. Equal radii are refused like reversed ones. With
  // neither end located, the message names the upper limit alone, and 0.5 passes at the lower end.
  const Case cases[] = {
      {&located, "", "7.0", "The range of radii to be used must be specified"},
      {&located, "6.0", "", "The range of radii to be used must be specified"},
      {&located, "6.5", "6.5", "Radius 'from' must be less than radius 'to'"},
      {&located, "6.8", "6.1", "Radius 'from' must be less than radius 'to'"},
      {&located, "5.8", "7.0", "Radii must be between meniscus (5.900000) and cell base (7.200000)"},
      {&located, "6.0", "7.3", "Radii must be between meniscus (5.900000) and cell base (7.200000)"},
      {&located, "5.9", "7.2", ""},  // the ends themselves, within the rounding allowance
      {&unlocated, "0.5", "998", ""},
      {&unlocated, "6.0", "1000", "Radii must be <= data maximum (999.000000)"},
  };
  for (const Case& c : cases) {
    // -1 is no radius in the table, so finding it afterwards shows that the call left the output
    // alone.
    double from = -1, to = -1;
    EXPECT_EQ(ApproachRadiiCheck(c.from, c.to, *c.limits, from, to), c.message) << c.from << " " << c.to;
    if (*c.message == '\0') {
      EXPECT_EQ(from, std::stod(c.from));
      EXPECT_EQ(to, std::stod(c.to));
    } else {
      EXPECT_EQ(from, -1);  // nothing taken from a refused range
    }
  }
  // A meniscus but no base: the lower limit still holds, named with the data maximum.
  double from = 0, to = 0;
  EXPECT_EQ(ApproachRadiiCheck("5.0", "6.0", ApproachRadiusLimitsOf(5.9, -1.0), from, to),
            "Radii must be between meniscus (5.900000) and data maximum (999.000000)");
}

TEST(ApproachEquilibriumInput, ScanChecks) {
  // The first two arguments are positions counted from 0, and the third is the number of scans.
  // The messages quote scan numbers instead, so position 0 is scan 3 and position 9 is scan 12.
  EXPECT_EQ(ApproachScansCheck(0, 9, 10, 3, 12), "");
  EXPECT_EQ(ApproachScansCheck(-1, 9, 10, 3, 12), "Scan numbers must be 3 - 12");
  // Position 10 is one past the last of ten scans.
  EXPECT_EQ(ApproachScansCheck(0, 10, 10, 3, 12), "Scan numbers must be 3 - 12");
  EXPECT_EQ(ApproachScansCheck(9, 9, 10, 3, 12),
            "The starting scan for comparison must be < the final scan which is used as reference");
  EXPECT_EQ(ApproachScansCheck(5, 2, 10, 3, 12),
            "The starting scan for comparison must be < the final scan which is used as reference");
}

TEST(ApproachEquilibriumInput, AnglesFollowTheRmsdPositionsAndPointsSkipGaps) {
  // The 0.0 at the end is a real value; just NO_VALUE marks a skipped scan. Three angles face four
  // positions, so the alignment puts a gap at position 1 and moves the later angles up.
  const std::vector<double> rmsd{0.3, NO_VALUE, 0.1, 0.0};
  std::vector<double> angles{3.0, 1.0, 0.0};  // none for the skipped scan
  ApproachAnglesAlign(rmsd, angles);
  EXPECT_EQ(angles, (std::vector<double>{3.0, NO_VALUE, 1.0, 0.0}));
  ApproachAnglesAlign(rmsd, angles);  // already aligned: unchanged
  EXPECT_EQ(angles.size(), 4u);

  const std::vector<int> numbers{11, 12, 13, 14, 15, 16};
  std::vector<double> x, y;
  // Value i belongs to position 2 + i, and the end position 6 is excluded. The gap at i = 1 drops
  // scan 14, which leaves 13, 15 and 16.
  ApproachCurvePoints(rmsd, 2, 6, numbers, x, y);  // values start at position 2
  EXPECT_EQ(x, (std::vector<double>{13, 15, 16}));
  EXPECT_EQ(y, (std::vector<double>{0.3, 0.1, 0.0}));
  // Positions 2 and 3 remain, and 3 is the gap, so one point is left. The vectors still hold three
  // points from the call before, which must be replaced, not added to.
  ApproachCurvePoints(rmsd, 2, 4, numbers, x, y);  // the range ends before the last values
  EXPECT_EQ(x, (std::vector<double>{13}));
}

TEST(ApproachEquilibriumInput, AxisLabels) {
  // The index works as two bits, 1 for the RMSD curve and 2 for the angle curve. An angle curve
  // alone takes the left axis; it moves to the right one when both are drawn.
  const char* expected[4][2] = {{"", ""}, {"RMSD", ""}, {"Angle, deg", ""}, {"RMSD", "Angle, deg"}};
  for (int which = 0; which < 4; ++which) {
    // Starting from "x" shows that an unused label is really emptied.
    std::string left = "x", right = "x";
    ApproachAxisLabels(which, left, right);
    EXPECT_EQ(left, expected[which][0]) << which;
    EXPECT_EQ(right, expected[which][1]) << which;
  }
}

}  // namespace
}  // namespace brunvel
