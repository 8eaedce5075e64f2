/*
 * Checks how a fit's counters become box texts and progress bars. One set of counters is filled
 * and converted, then changed in place and converted again, so the second half still carries the
 * values it does not overwrite. A separate check formats the row of one simulated step.
 */
#include "screens/fit/fit_progress_texts.h"

#include <gtest/gtest.h>

namespace {

using namespace brunvel;

TEST(FitProgressTexts, BoxesAndBarsFollowTheCounters) {
  FitProgressCounters c;
  c.iteration = 12;
  c.equilibriumIteration = 3;
  c.jacobianColumn = 4;
  c.functionEvaluations = 250;
  c.timeIncrement = 0.5;
  c.stepsAtIncrement = 7;
  c.run = 2;
  c.runs = 3;
  c.scansDone = 12;  // above the run's scans
  c.scansInRun = 10;
  c.time = 150.0;
  c.runDuration = 600.0;
  c.previousScanTime = 100.0;
  c.nextScanTime = 300.0;
  c.kineticParallel = true;
  c.processors = 8;
  FitProgressTexts t = FitProgressTextsMake(c);
  EXPECT_EQ(t.iteration, "12");
  EXPECT_EQ(t.part, "4");
  EXPECT_EQ(t.functionEvaluations, "250");
  EXPECT_EQ(t.timeIncrement, "0.500000");
  EXPECT_EQ(t.species, "---");
  EXPECT_EQ(t.bars[0].position, 666666);  // truncated
  EXPECT_EQ(t.bars[0].text, "2 of 3");
  EXPECT_EQ(t.bars[1].position, kProgressBarRange);
  EXPECT_EQ(t.bars[1].text, "10 of 10");
  EXPECT_EQ(t.bars[2].position, 250000);
  EXPECT_EQ(t.bars[2].text, "150 / 600");
  // This bar runs between two scan times, not from zero: (150 - 100) / (300 - 100) = 0.25 of the
  // range.
  EXPECT_EQ(t.bars[3].position, 250000);
  EXPECT_EQ(t.bars[3].text, "50.00 / 200.00");
  EXPECT_EQ(t.claverieMode, "Serial");
  EXPECT_EQ(t.kineticMode, "Parallel");
  EXPECT_EQ(t.processors, "8");

  // Each of the four divisors becomes zero while run 2 and 12 scans stay set, so a bar with
  // nothing to divide by must stand at 0 whatever its counter says.
  c.equilibriumFit = true;
  c.speciesName = "Monomer";
  c.runs = 0;
  c.scansInRun = 0;
  c.runDuration = 0.0;
  c.nextScanTime = c.previousScanTime;
  t = FitProgressTextsMake(c);
  EXPECT_EQ(t.iteration, "3");
  EXPECT_EQ(t.species, "Monomer");
  for (const ProgressBarText& bar : t.bars) EXPECT_EQ(bar.position, 0) << bar.text;
}

TEST(FitProgressTexts, TheStepRowOfARunSimulated) {
  EXPECT_EQ(ClaverieStepRow(3, 12.345, 100, 2, 1, 98, 2),
            (std::array<std::string, 7>{"3", "12.3", "100", "2", "1", "98", "2"}));
}

}  // namespace
