#include "util/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(TickStepNiceTest, StepsOfOneTwoFiveGiveTenToTwentyFiveSteps) {
  struct Case {
    double lo, hi, step;
    int exponent;
  };
  for (const Case& c : {Case{0, 100, 10, 2}, Case{0, 7, 0.5, 0}, Case{0, 3, 0.2, 0}, Case{5, 5, 0.1, 0},
                        Case{-0.004, 0.016, 0.001, -2}, Case{0, 1e6, 1e5, 6}, Case{1, 6.5, 0.5, 0}}) {
    int exponent = 99;
    EXPECT_DOUBLE_EQ(TickStepNice(c.lo, c.hi, exponent), c.step) << c.lo << ".." << c.hi;
    EXPECT_EQ(exponent, c.exponent) << c.lo << ".." << c.hi;
    if (c.hi > c.lo) {
      const double steps = (c.hi - c.lo) / c.step;
      EXPECT_GE(steps, 10 - 1e-9);
      EXPECT_LE(steps, 25 + 1e-9);
    }
  }
}

TEST(FloorToMultipleTest, RoundsDownIncludingNegatives) {
  EXPECT_DOUBLE_EQ(FloorToMultiple(-10, 10), -10);
  EXPECT_DOUBLE_EQ(FloorToMultiple(110, 10), 110);
  EXPECT_DOUBLE_EQ(FloorToMultiple(-0.7, 0.5), -1.0);
  EXPECT_DOUBLE_EQ(FloorToMultiple(7.4, 0.5), 7.0);
}

// The labelled tick values the axis loop would give: index i runs from the offset.
std::vector<double> LabelledTicks(double lo, double hi, int interval) {
  int exponent = 0;
  const double step = TickStepNice(lo, hi, exponent);
  const double first = FloorToMultiple(lo - step, step);
  const double last = FloorToMultiple(hi + step, step);
  int offset = 0;
  AxisLabelStepAdjust(exponent, first, step, interval, offset);
  std::vector<double> labelled;
  int i = offset;
  for (double f = first; f <= last + step * 1e-9; f += step, ++i)
    if (i % interval == 0 && f >= lo - step * 1e-6 && f <= hi + step * 1e-6) labelled.push_back(std::round(f * 1e6) / 1e6);
  return labelled;
}

TEST(AxisLabelStepAdjustTest, LabelsFallOnRoundValues) {
  EXPECT_EQ(LabelledTicks(0, 100, 2), (std::vector<double>{0, 20, 40, 60, 80, 100}));
  // 0..7 asks for every third half-step (1.5 apart); the interval becomes 2.
  EXPECT_EQ(LabelledTicks(0, 7, 3), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(LabelledTicks(0, 100, 5), (std::vector<double>{0, 50, 100}));
}

TEST(AxisLabelStepAdjustTest, GivesIntervalAndOffsetOfTheExamples) {
  int interval = 2, offset = -1;
  AxisLabelStepAdjust(2, -10, 10, interval, offset);
  EXPECT_EQ(interval, 2);
  EXPECT_EQ(offset, 1);
  interval = 3;
  AxisLabelStepAdjust(0, -0.5, 0.5, interval, offset);
  EXPECT_EQ(interval, 2);
  EXPECT_EQ(offset, 1);
  // An offset that would be negative starts at 0.
  interval = 1;
  AxisLabelStepAdjust(0, -1.9, 0.5, interval, offset);
  EXPECT_EQ(interval, 1);
  EXPECT_EQ(offset, 0);
}

// Ticks of 0.1, 0.2 or 0.5 on a decade of 1: the fewest labels skipped that
// leave room for a 16-pixel label and still fall on round values.
TEST(LabelIntervalForRoomTest, SkipsTicksUntilALabelFitsOnARoundSpacing) {
  struct Case {
    double tickPixels, step;
    int interval;
  };
  const Case cases[] = {
      {20, 0.1, 1},   // room on every tick
      {10, 0.1, 2},   // labels 0.2 apart
      {-10, 0.1, 2},  // pixels counted downwards
      {10, 0.2, 5},   // 0.4 is not round: every 1.0
      {10, 0.5, 2},   // every 1.0
      {1, 0.1, 20},   // 1.6 is not round: every 2.0
      {0, 0.1, 1},    // no spacing: every tick
  };
  for (const Case& c : cases)
    EXPECT_EQ(LabelIntervalForRoom(c.tickPixels, 16, c.step, 0), c.interval) << c.tickPixels << " px, step " << c.step;
}

TEST(AxisLabelTextTest, ChoosesTheShorterOfExponentAndDecimalForms) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {Case{0.5, "0.5"}, Case{150000, "1.5e5"}, Case{1234.5, "1234.5"}, Case{0.000015, "1.5e-5"},
                        Case{1000, "1e3"}, Case{123456, "123456"}, Case{1234567, "1.23e6"}, Case{100000, "1e5"},
                        Case{1e-5, "1e-5"}, Case{-150000, "-1.5e5"}, Case{20, "20"}, Case{-0.25, "-0.25"}})
    EXPECT_EQ(AxisLabelText(c.value, 1, 1e-12, 3), c.text) << c.value;
}

TEST(AxisLabelTextTest, ValuesWithinToleranceOfZeroReadZero) {
  EXPECT_EQ(AxisLabelText(1e-17, 1, 1e-6, 3), "0");
  EXPECT_EQ(AxisLabelText(-1e-17, 1, 1e-6, 3), "0");
  EXPECT_EQ(AxisLabelTextAlt(1e-17, 1, 1e-6, 3), "0 ");
}

TEST(AxisLabelTextTest, ScaleAndDigitsApply) {
  EXPECT_EQ(AxisLabelText(0.25, 100, 1e-9, 3), "25");
  EXPECT_EQ(AxisLabelText(3.14159, 1, 1e-9, 5), "3.1416");
  EXPECT_EQ(AxisLabelTextAlt(150000, 1, 1e-9, 3), "1.5e+05");
  EXPECT_EQ(AxisLabelTextAlt(0.25, 2, 1e-9, 3), "0.5");
}

}  // namespace
