// The widget-free decisions of the dc/dt screen: progress bar, radial points,
// averaging ranges, the log s* axis, zoom histories and the weight-average rows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/data/values/core_capacities.h"
#include "screens/dcdt/dcdt_averaging_range.h"
#include "screens/dcdt/dcdt_progress.h"
#include "screens/dcdt/dcdt_wtavg_rows.h"
#include "screens/dcdt/dcdt_zoom.h"
#include "screens/dcdt/wda_radial_points.h"

namespace brunvel {
namespace {

TEST(DcdtProgress, PhasesMoveTheBarWithTheirTextsAndColours) {
  const auto dcdt = DcdtProgressStepOf(2, 1, 4);
  // ASSERT stops the test here, because the lines below dereference the optional and an empty one
  // must not be read.
  ASSERT_TRUE(dcdt.has_value());
  EXPECT_EQ(dcdt->position, 31);
  EXPECT_EQ(dcdt->text, "Computing dc/dt");
  EXPECT_EQ(dcdt->colour, 0x0000FFu);
  const auto wda = DcdtProgressStepOf(3, 2, 2);
  ASSERT_TRUE(wda.has_value());
  EXPECT_EQ(wda->position, 100);
  EXPECT_EQ(wda->text, "Doing Wide Distribution Analysis");
  EXPECT_EQ(wda->colour, 0xFF0000u);
  // No step is reported for phase 1, nor for a total of 0 in a phase that otherwise has one, so
  // callers must test the optional before moving the bar.
  EXPECT_FALSE(DcdtProgressStepOf(1, 1, 4).has_value());
  EXPECT_FALSE(DcdtProgressStepOf(2, 1, 0).has_value());
}

TEST(RadialGrid, CountsRoundHalfAwayFromZero) {
  struct Case {
    RadialGrid grid;
    int count;
  };
  // The count is the rounded number of steps plus one: 1.3 / 0.01 = 130 steps give 131 points. The
  // span of 0.0999 is 9.99 steps, which round to 10 and give 11, where truncation would give 10.
  // Equal ends, a zero increment and reversed ends all count 0, so a grid of a single radius does
  // not exist.
  for (const Case& c : std::vector<Case>{{{5.9, 7.2, 0.01}, 131},
                                         {{6.0, 6.0999, 0.01}, 11},
                                         {{6.0, 6.0, 0.01}, 0},
                                         {{6.0, 7.0, 0.0}, 0},
                                         {{7.0, 6.0, 0.01}, 0}})
    EXPECT_EQ(RadialGridCount(c.grid), c.count) << c.grid.first << " " << c.grid.last << " " << c.grid.increment;
  // 2.2 / 0.01 gives 221 points, more than the 200 kept. The list is cut at its outer end and
  // flagged, so the last radius is 5.0 + 199 x 0.01 = 6.99 and not 7.2.
  const RadialPointList many = RadialPointsOf({5.0, 7.2, 0.01});
  EXPECT_TRUE(many.overLimit);
  EXPECT_EQ(many.radii.size(), 200u);
  EXPECT_DOUBLE_EQ(many.radii[199], 5.0 + 199 * 0.01);
}

TEST(RadialPointsValidate, KeepsPointsInsideTheMarginsInclusive) {
  const std::vector<double> menisci{6.0, 6.1}, bases{7.2, 7.1};
  const std::vector<double> radii{6.1, 6.15, 6.5, 7.05, 7.06};
  // The tightest pair of limits holds for all cells: the largest meniscus 6.1 + 0.05 = 6.15 and
  // the smallest base 7.1 - 0.05 = 7.05. Radii on either limit are kept.
  const RadialPointValidity v = RadialPointsValidate(menisci, bases, radii, 0.05, 0.05, 7.2);
  EXPECT_EQ(v.count, 3);
  // A rejected radius becomes -1 in its own place, so indices still match the input list. The
  // count, 3, is therefore not the length of the vector.
  EXPECT_EQ(v.coreRadii, (std::vector<double>{-1, 6.15, 6.5, 7.05, -1}));
}

TEST(RadialPointsValidate, MissingMeniscusAndMissingBase) {
  const std::vector<double> radii{6.5, 7.1};
  // One missing meniscus (-1) is enough to void the whole result: the count is -1, which differs
  // from a count of 0 valid points.
  EXPECT_EQ(RadialPointsValidate(std::vector<double>{6.0, -1.0}, std::vector<double>{7.2, 7.2}, radii, 0.05, 0.05,
                                 7.2)
                .count,
            -1);
  // No recorded base: the default base limits the radii.
  const RadialPointValidity v =
      RadialPointsValidate(std::vector<double>{6.0}, std::vector<double>{0.0}, radii, 0.05, 0.05, 7.0);
  // The default base 7.0 less the margin 0.05 puts the outer limit at 6.95, so 6.5 stays and 7.1
  // goes.
  EXPECT_EQ(v.coreRadii, (std::vector<double>{6.5, -1}));
}

TEST(CAvgWindow, ElevenPointsInsideAndFewerAtTheEnds) {
  std::vector<double> r;
  for (int i = 0; i < 100; ++i) r.push_back(6.0 + 0.01 * i);
  const CAvgWindow none;
  // The radii run from 6.00 to 6.99. The point 6.5 has index 50, and five neighbours on each side
  // make indices 45 to 55, a width of 11.
  const CAvgWindow mid = CAvgWindowAt(6.5, r, 5, 5, none);
  EXPECT_EQ(mid.width, 11);
  EXPECT_NEAR(mid.dataRadius, 6.5, 1e-12);
  // A radius below the data snaps to the first point, and the window loses its left half: the
  // point itself and five to its right make 6.
  const CAvgWindow edge = CAvgWindowAt(5.0, r, 5, 5, none);
  EXPECT_EQ(edge.first, 0);
  EXPECT_EQ(edge.width, 6);
  EXPECT_EQ(CAvgWindowAt(6.5, r, 0, 0, none).width, 1);
  // Above the data the behaviour differs from below it: nothing is clamped, and the window passed
  // in as the last argument comes back unchanged.
  const CAvgWindow beyond = CAvgWindowAt(9.0, r, 5, 5, mid);
  EXPECT_EQ(beyond.first, mid.first);
  EXPECT_EQ(beyond.width, mid.width);
}

TEST(RadialChoicesCarry, KeepsTheRadiiOnBothGrids) {
  const RadialGrid oldGrid{5.9, 6.0, 0.01}, newGrid{5.9, 6.0, 0.02};
  RadialChoices old{std::vector<bool>(11, true), std::vector<bool>(11, false)};
  old.plot[2] = true;  // 5.92
  old.plot[3] = true;  // 5.93: not on the new grid
  // Choices are matched by radius and not by index: 5.92 moves from index 2 to index 1, while 5.93
  // lies between the new points 5.92 and 5.94 and is dropped.
  const RadialChoices carried = RadialChoicesCarry(oldGrid, old, newGrid);
  EXPECT_EQ(carried.compute, std::vector<bool>(6, true));
  EXPECT_EQ(carried.plot, (std::vector<bool>{false, true, false, false, false, false}));
}

TEST(AvgRangeToGrid, RoundsAndClampsToTheGrid) {
  std::vector<double> g;
  for (int i = 0; i < 10; ++i) g.push_back(1e-13 * i);
  // Each limit goes to its nearest grid point, 2.4 to 2 and 6.6 to 7, so the range can end up
  // wider than the one asked for.
  const GridIndexRange r = AvgRangeToGrid(2.4e-13, 6.6e-13, g);
  EXPECT_EQ(r.first, 2);
  EXPECT_EQ(r.last, 7);
  const GridIndexRange wide = AvgRangeToGrid(-5e-13, 50e-13, g);
  EXPECT_EQ(wide.first, 0);
  EXPECT_EQ(wide.last, 9);
}

TEST(LogAxis, SvedbergLogarithmsInEitherBase) {
  EXPECT_DOUBLE_EQ(SStarToLogAxis(1e-13, true), 0.0);
  EXPECT_NEAR(SStarToLogAxis(1.0, false), std::log(1e13), 1e-12);
  // A negative s* has no logarithm and maps to 0, the same axis value as 1 S, so the axis value
  // alone cannot tell the two apart.
  EXPECT_EQ(SStarToLogAxis(-1e-13, true), 0.0);
  // The axis is in Svedberg (1e-13 s) while s* is in seconds: 13 in base ten is 1e13 S, which is 1
  // s. The flag selects base ten when true and the natural logarithm when false.
  EXPECT_NEAR(LogAxisToSStar(13, true), 1.0, 1e-12);
  EXPECT_NEAR(LogAxisToSStar(std::log(1e13), false), 1.0, 1e-12);
  EXPECT_NEAR(LnSStarToLogAxis(std::log(5e-13), true), std::log10(5.0), 1e-12);
}

TEST(WdaRangeToGrid, FindsTheRangeAndWidensInsideTheFilledPart) {
  std::vector<double> g;
  for (int i = 0; i < 20; ++i) g.push_back(1e-13 * std::pow(1.1, i));  // S = 1.1^i
  const auto axis = [](double svedberg) { return std::log10(svedberg); };
  // The limits are nudged by 1e-9 outside the grid points 2 and 5, so that rounding in the
  // logarithms cannot decide whether those points are inside.
  const GridIndexRange r = WdaRangeToGrid(axis(1.1 * 1.1 - 1e-9), axis(std::pow(1.1, 5) + 1e-9), true, g, 0, 19);
  EXPECT_EQ(r.first, 2);
  EXPECT_EQ(r.last, 5);
  // Inside one step: widens upwards.
  const GridIndexRange narrow = WdaRangeToGrid(axis(1.1 * 1.1 + 1e-6), axis(1.1 * 1.1 * 1.01), true, g, 0, 19);
  EXPECT_EQ(narrow.first, 3);
  EXPECT_EQ(narrow.last, 4);
  // At the last filled index: widens downwards instead.
  const GridIndexRange top = WdaRangeToGrid(axis(std::pow(1.1, 9) * 1.01), axis(100), true, g, 2, 10);
  EXPECT_EQ(top.first, 9);
  EXPECT_EQ(top.last, 10);
}

TEST(MaxMolarMass, EmptyWhenTheSpanOrSpeedIsNone) {
  // The three refusals are a reversed span, an empty span and a zero speed. The text is empty in
  // each case, so no number is shown for a value that cannot be computed.
  EXPECT_EQ(MaxMolarMassText(2e10f, 1e10f, 50000), "");
  EXPECT_EQ(MaxMolarMassText(1e10f, 1e10f, 50000), "");
  EXPECT_EQ(MaxMolarMassText(1e10f, 2e10f, 0), "");
  // (3e10 x 75 / (1e10 x 50))^2 = 4.5^2 = 20.25
  EXPECT_EQ(MaxMolarMassText(1e10f, 2e10f, 50000), "20");
}

TEST(ZoomHistory, ThirtiethZoomDropsTheFirstAndKeepsEntryZero) {
  ZoomHistory h;
  ZoomReset(h);
  // Entry 0 is set by the reset, so 29 zooms fill the 30 places. The thirtieth shifts entries 2 to
  // 29 down by one, which leaves zoom k + 1 in entry k.
  for (int k = 1; k <= 30; ++k) {
    PlotRange r;
    r.xMin = k;
    ZoomPush(h, {r, r});
  }
  EXPECT_EQ(h.count, 30);
  EXPECT_EQ(h.current, 29);
  EXPECT_EQ(h.entries[29].linear.xMin, 30);
  EXPECT_EQ(h.entries[1].linear.xMin, 2);  // the first zoom is gone
  EXPECT_TRUE(h.entries[0].linear.IsComputeMarker());
  // A push makes the newest entry the current one, so there is nothing to go forward to until a
  // step back has been made.
  EXPECT_FALSE(ZoomForward(h));
  while (ZoomBack(h)) {
  }
  EXPECT_EQ(h.current, 0);
  EXPECT_FALSE(ZoomBack(h));
}

TEST(ZoomHistory, StoringOneAxisFormDerivesTheOther) {
  ZoomHistory::Entry e;
  PlotRange log;
  log.xMin = 0;
  log.xMax = 2;
  log.yMin = 1;
  log.yMax = 4;
  // The x limits 0 and 2 become 10^0 = 1 and 10^2 = 100. Each y limit is divided by the linear x
  // at the same end: 1 / 1 = 1 and 4 / 100 = 0.04.
  ZoomRangeStore(e, log, true, true);
  EXPECT_EQ(e.log, log);
  EXPECT_DOUBLE_EQ(e.linear.xMin, 1);
  EXPECT_DOUBLE_EQ(e.linear.xMax, 100);
  EXPECT_DOUBLE_EQ(e.linear.yMin, 1);
  EXPECT_DOUBLE_EQ(e.linear.yMax, 0.04);
  PlotRange lin;
  lin.xMin = -1;
  lin.xMax = 20;
  // The linear range starts at -1, which has no logarithm, so the log form starts at the smallest
  // positive x instead: ln 2.
  lin.xMinPositive = 2;
  lin.xMaxPositive = 20;
  lin.yMin = 0.5;
  lin.yMax = 3;
  ZoomRangeStore(e, lin, false, false);
  EXPECT_EQ(e.linear, lin);
  EXPECT_NEAR(e.log.xMin, std::log(2.0), 1e-15);
  EXPECT_NEAR(e.log.xMax, std::log(20.0), 1e-15);
  // In this direction y is multiplied by x, with the positive limit at the lower end: 0.5 x 2 = 1
  // and 3 x 20 = 60.
  EXPECT_DOUBLE_EQ(e.log.yMin, 1);
  EXPECT_DOUBLE_EQ(e.log.yMax, 60);
}

TEST(WtAvgRows, FifteenRowsInSvedberg) {
  DCDT::WeightAverageRecord cp, co;
  cp.sw = 5e-13;
  cp.swError = 0.01e-13;
  co.area = 0.8;
  const auto rows = WtAvgRows(cp, co, "A.U.");
  ASSERT_EQ(rows.size(), 15u);
  // The records hold seconds and the rows show Svedberg, so 5e-13 reads 5.000. The column widths
  // and blanks are part of the expected text.
  EXPECT_EQ(rows[2], "Sw  =   5.000  ±   0.010 S");
  EXPECT_EQ(rows[14], "Co =  0.8000 A.U.");
  EXPECT_EQ(WtAvgTooNarrowRows(1, "", true)[3], "Select a wider range, or more radii");
  EXPECT_EQ(WtAvgTooNarrowRows(0, "h", false)[2], "Your range for averages does not contain any data points");
  EXPECT_EQ(WtAvgNoRangeRows()[2], "Select a range for averages");
}

// Two species of equal loading at 2 and 4 S: Sn = 2 / (1/2 + 1/4) = 2.667,
// Sw = (2 + 4) / 2 = 3, Sz = (4 + 16) / 6 = 3.333, Sz1 = (8 + 64) / 20 = 3.6.
// A range that takes in negative values gives Sn = -9 S: no distribution.
TEST(WtAvgRows, AveragesOutOfOrderAreFlaggedAsNoDistribution) {
  DCDT::WeightAverageRecord two;
  two.sn = 8.0 / 3.0 * 1e-13, two.sw = 3e-13, two.sz = 20.0 / 6.0 * 1e-13, two.szPlus1 = 3.6e-13;
  // The check wants Sn, Sw, Sz and Sz+1 in rising order, here 2.667, 3, 3.333 and 3.6. An empty
  // list means there is nothing to warn of.
  EXPECT_TRUE(WtAvgUnphysicalRows(two, two).empty());
  DCDT::WeightAverageRecord one;  // a single species: all four equal
  // Equal neighbours must pass, since a strict comparison would warn about every single species.
  one.sn = one.sw = one.sz = one.szPlus1 = 4.4e-13;
  EXPECT_TRUE(WtAvgUnphysicalRows(one, one).empty());
  DCDT::WeightAverageRecord noisy = two;
  noisy.sn = -9e-13;
  // One bad record of the two is enough. Here it is the second, and below it is the first, whose
  // Sz of 2.9 S falls under its Sw of 3 S.
  const auto rows = WtAvgUnphysicalRows(two, noisy);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[1], "Warning: these averages are not those of any distribution of positive s*");
  DCDT::WeightAverageRecord reversed = two;
  reversed.sz = 2.9e-13;  // below Sw
  EXPECT_EQ(WtAvgUnphysicalRows(reversed, two).size(), 4u);
}

// An average the range gives no value (its distribution is zero there, or
// the range takes in s* = 0) reads "none", and the rows say why.
TEST(WtAvgRows, AnAverageWithoutDistributionReadsNoneAndTheRowsSayWhy) {
  DCDT::WeightAverageRecord atZero;  // s* = 0 in the range: no number average
  atZero.sn = atZero.snError = NO_VALUE;
  atZero.sw = atZero.sz = atZero.szPlus1 = 4.4e-13;
  DCDT::WeightAverageRecord empty;  // zero distribution: no average at all
  empty.sn = empty.sw = empty.sz = empty.szPlus1 = NO_VALUE;
  empty.snError = empty.swError = empty.szError = empty.szPlus1Error = NO_VALUE;
  struct Case {
    // The case holds a reference, so the records must outlive the list; both are locals declared
    // above the loop.
    const DCDT::WeightAverageRecord& cp;
    const char* sn;
    const char* sw;
  };
  for (const Case& c : {Case{atZero, "Sn  =    none", "Sw  =   4.400  ±   0.000 S"},
                        Case{empty, "Sn  =    none", "Sw  =    none"}}) {
    const auto rows = WtAvgRows(c.cp, c.cp, "fringes");
    EXPECT_EQ(rows[1], c.sn);
    EXPECT_EQ(rows[2], c.sw);
    // NO_VALUE must be caught before formatting in every row, not just in the two compared above.
    for (const std::string& row : rows) EXPECT_EQ(row.find("nan"), std::string::npos) << row;
    const auto why = WtAvgNoDistributionRows(c.cp, c.cp);
    ASSERT_EQ(why.size(), 4u);
    EXPECT_EQ(why[1], "The range for averages holds no distribution for the averages marked none");
  }
  DCDT::WeightAverageRecord one;
  one.sn = one.sw = one.sz = one.szPlus1 = 4.4e-13;
  EXPECT_TRUE(WtAvgNoDistributionRows(one, one).empty());
}

}  // namespace
}  // namespace brunvel

#include "screens/dcdt/dcdt_paths.h"

namespace brunvel {
namespace {

TEST(PathInsideFolder, ComparesWholeComponents) {
  EXPECT_EQ(PathInsideFolder("/data/exp1", "/data"), "exp1");
  EXPECT_EQ(PathInsideFolder("/data/exp1/run", "/data/"), "exp1/run");
  // The folder itself gives an empty path, which is still a value. Only a path outside the folder
  // gives no value, as with /data2, which shares the leading text but not the whole component.
  EXPECT_EQ(PathInsideFolder("/data", "/data"), "");
  EXPECT_FALSE(PathInsideFolder("/data2/exp1", "/data").has_value());
  EXPECT_FALSE(PathInsideFolder("/other/exp1", "/data").has_value());
}

}  // namespace
}  // namespace brunvel

#include "screens/dcdt/panel_placement.h"

namespace brunvel {
namespace {

TEST(RadialPanelPlace, TakesTheFirstRuleThatFits) {
  struct Case {
    const char* name;
    PixelRect dialog;
    PanelPlace expected;
  };
  const PixelRect work{0, 0, 1000, 800};
  const int pw = 200, ph = 100;
  // The panel is centred along the side it attaches to: below, x = (100 + 500) / 2 - 100 = 200. In
  // the four "moved" cases no side has room, and a shift either way would fit; the smaller one is
  // expected. For "moved up" that is 40 against 60 downwards. The panel position is the one after
  // the shift.
  const std::vector<Case> cases{
      {"below", {100, 100, 500, 600}, {true, 200, 600, 0, 0}},
      {"above", {100, 150, 500, 750}, {true, 200, 50, 0, 0}},
      {"left", {250, 20, 750, 780}, {true, 50, 350, 0, 0}},
      {"right", {10, 20, 750, 780}, {true, 750, 350, 0, 0}},
      {"moved up", {100, 40, 900, 740}, {true, 400, 700, 0, -40}},
      {"moved down", {100, 60, 900, 760}, {true, 400, 0, 0, 40}},
      {"moved right", {150, 0, 900, 800}, {true, 0, 350, 50, 0}},
      {"moved left", {100, 0, 850, 800}, {true, 800, 350, -50, 0}},
      {"nothing", {0, 0, 1000, 800}, {false, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const PanelPlace p = RadialPanelPlace(c.dialog, work, pw, ph);
    EXPECT_EQ(p.placed, c.expected.placed) << c.name;
    EXPECT_EQ(p.x, c.expected.x) << c.name;
    EXPECT_EQ(p.y, c.expected.y) << c.name;
    EXPECT_EQ(p.dialogDx, c.expected.dialogDx) << c.name;
    EXPECT_EQ(p.dialogDy, c.expected.dialogDy) << c.name;
  }
}

TEST(PeakWindowPlace, RightThenLeftThenTheScreenMovesToTheLeftEdge) {
  struct Case {
    const char* name;
    PixelRect dialog;
    int wavelengthHeight;
    bool keep;
    PanelPlace expected;
  };
  const PixelRect work{0, 0, 1000, 800};
  const int pw = 200;
  // A gap of 10 separates the windows: 789 + 10 = 799, and 211 - 10 - 200 = 1 on the left. A
  // wavelength window of height 120 pushes y to 50 + 120 + 10 = 180. With no room on either side
  // the dialog moves by -150 to the left edge, its right side lands at 700 and the window at 710.
  const std::vector<Case> cases{
      {"right", {100, 50, 789, 700}, 0, false, {true, 799, 50, 0, 0}},
      {"right, below the wavelength window", {100, 50, 700, 700}, 120, false, {true, 710, 180, 0, 0}},
      {"left", {211, 50, 800, 700}, 0, false, {true, 1, 50, 0, 0}},
      {"narrow monitor: the screen moves", {150, 50, 850, 700}, 0, false, {true, 710, 50, -150, 0}},
      {"narrow monitor, kept", {150, 50, 850, 700}, 0, true, {false, 0, 50, 0, 0}},
  };
  for (const Case& c : cases) {
    const PanelPlace p = PeakWindowPlace(c.dialog, work, pw, c.wavelengthHeight, c.keep);
    EXPECT_EQ(p.placed, c.expected.placed) << c.name;
    // An unplaced result is compared no further, so the coordinates listed for the "kept" case
    // carry no meaning.
    if (!p.placed) continue;
    EXPECT_EQ(p.x, c.expected.x) << c.name;
    EXPECT_EQ(p.y, c.expected.y) << c.name;
    EXPECT_EQ(p.dialogDx, c.expected.dialogDx) << c.name;
  }
}

}  // namespace
}  // namespace brunvel
