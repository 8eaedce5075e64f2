// The simulation page's rules: the scan count that fits the run time, the
// run types, the multi-wavelength switch, the refusal without a format, the
// schedule carried over to a new selection, the solution's values as
// experiment entries, and the fixed tips.
#include "screens/control/simulation_page_rules.h"

#include <gtest/gtest.h>

#include "core/data/values/core_capacities.h"

namespace brunvel {
namespace {

// The count is the time left after the first scan divided by the interval, rounded: (3600 - 600) /
// 60 = 50, and 125 / 10 = 12.5 gives 13. A late first scan makes the quotient negative, (100 -
// 500) / 10 = -40, which is raised to 1. At the other end the count is capped at 9801. Without a
// positive run time and interval there is no count at all.
TEST(SimulationPageRulesTest, ScanCountFillsTheRunTimeFromTheFirstScan) {
  const struct {
    const char* what;
    double runTime, firstScan, interval;
    std::optional<int32_t> scans;
  } cases[] = {
      {"an hour from 10 min every minute", 3600.0, 600.0, 60.0, 50},
      {"a half rounds up", 125.0, 0.0, 10.0, 13},
      {"just below a half rounds down", 124.9, 0.0, 10.0, 12},
      {"an unset first scan counts as 0", 3600.0, NO_VALUE, 60.0, 60},
      {"a first scan after the run time still gives one scan", 100.0, 500.0, 10.0, 1},
      {"more scans than a run holds", 1e9, 0.0, 1.0, 9801},
      {"no interval", 3600.0, 0.0, NO_VALUE, std::nullopt},
      {"a zero interval", 3600.0, 0.0, 0.0, std::nullopt},
      {"a negative interval", 3600.0, 0.0, -60.0, std::nullopt},
      {"no run time estimate", -1.0, 0.0, 60.0, std::nullopt},
      {"a zero run time", 0.0, 0.0, 60.0, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SimulatedScanCount(c.runTime, c.firstScan, c.interval), c.scans) << c.what;
}

TEST(SimulationPageRulesTest, AReplacedScanCountIsNamedAndAKeptOneIsNot) {
  // The old text decides the wording: a different number is named, a blank field gives "set to",
  // and an equal count gives no note. The time is rounded to whole seconds, 7079.6 to 7080.
  EXPECT_EQ(SimulatedScanCountNote("30", 54, 7079.6),
            "Total scans changed from 30 to 54: the scans from the first scan until the slowest species reaches the "
            "bottom (7080 sec).");
  EXPECT_EQ(SimulatedScanCountNote("", 54, 7080.0).substr(0, 24), "Total scans set to 54: t");
  EXPECT_EQ(SimulatedScanCountNote("54", 54, 7080.0), "");
}

// The two texts are optional, and unset differs from empty. Equilibrium writes "1" and clears the
// interval, while velocity leaves both unset, so that what the user typed is not overwritten.
TEST(SimulationPageRulesTest, EquilibriumHasOneScanAndNoIntervalVelocityLeavesThemToTheUser) {
  const SimulationRunTypeState equilibrium = SimulationRunTypeStateFor('E');
  EXPECT_TRUE(equilibrium.fitType);
  EXPECT_FALSE(equilibrium.intervalEnabled);
  EXPECT_TRUE(equilibrium.scansReadOnly);
  EXPECT_EQ(equilibrium.scansText, "1");
  EXPECT_EQ(equilibrium.intervalText, "");
  const SimulationRunTypeState velocity = SimulationRunTypeStateFor('V');
  EXPECT_FALSE(velocity.fitType);
  EXPECT_TRUE(velocity.intervalEnabled);
  EXPECT_FALSE(velocity.scansReadOnly);
  EXPECT_FALSE(velocity.scansText);
  EXPECT_FALSE(velocity.intervalText);
}

TEST(SimulationPageRulesTest, MultiWavelengthTakesTheStoredFormatAndUncheckingResetsIt) {
  // Ticked: a stored multi-wavelength format stays; "not MWL" or a format the
  // page does not offer becomes Beckman Optima, so the wavelengths can be given.
  const struct {
    uint8_t stored, shown;
  } ticked[] = {{3, 3}, {4, 4}, {0, 3}, {1, 3}, {7, 3}};
  for (const auto& t : ticked) {
    // The braces turn the uint8_t into an int, since a stream would print it as a character.
    EXPECT_EQ(MultiWavelengthStateFor(true, t.stored).scanFormat, t.shown) << int{t.stored};
    // The state chosen on ticking has to pass the format check as well, or the user would tick the
    // box and then be refused the wavelengths.
    EXPECT_FALSE(ExtCoeffFormatRefusal(MultiWavelengthStateFor(true, t.stored).scanFormat)) << int{t.stored};
  }
  const MultiWavelengthState on = MultiWavelengthStateFor(true, 3);
  EXPECT_TRUE(on.absorbance);
  EXPECT_FALSE(on.interferenceEnabled);
  EXPECT_TRUE(on.wavelengthControlsEnabled);
  // Unticking discards the stored format 3 and gives interference back. Absorbance and the
  // wavelength controls go off together with it.
  const MultiWavelengthState off = MultiWavelengthStateFor(false, 3);
  EXPECT_EQ(off.scanFormat, 0) << "not MWL";
  EXPECT_FALSE(off.absorbance);
  EXPECT_TRUE(off.interferenceEnabled);
  EXPECT_FALSE(off.wavelengthControlsEnabled);
  for (int format : {0, 5, -1})
    EXPECT_EQ(ExtCoeffFormatRefusal(format),
              "You have to select a multi-wavelength format before you can specify the wavelengths.")
        << format;
  for (int format : {1, 2, 3, 4}) EXPECT_FALSE(ExtCoeffFormatRefusal(format)) << format;
}

// A stored entry holds order, wavelength in tenths of a nanometre, scan time and wait time, so
// 2800 is 280 nm. Without 270 the kept order is 280, 260. Putting 265 in front of 280 gives 265,
// 280, 260, numbered 0, 1, 2, and the new wavelength starts with both times 0.
TEST(SimulationPageRulesTest, ScheduleKeepsTheTimesAndOrderOfWavelengthsStillSelected) {
  // Stored: 280 nm scanned first, then 260, then 270.
  const std::vector<SimScheduleEntry> stored = {
      {{0, 2800, 1.0, 2.0}}, {{1, 2600, 3.0, 4.0}}, {{2, 2700, 5.0, 6.0}}};
  // 270 nm dropped, 265 nm added: it is scanned just before 280, the first kept one longer than it.
  const std::vector<MwlScheduleEntry> offered = ScheduleForSelection({2600, 2650, 2800}, stored);
  ASSERT_EQ(offered.size(), 3u);
  const struct {
    int32_t wavelength, order;
    float scan, wait;
  } expected[] = {{2600, 2, 3.0f, 4.0f}, {2650, 0, 0.0f, 0.0f}, {2800, 1, 1.0f, 2.0f}};
  // The result follows the selected wavelengths, not the scanning order, so the order field has to
  // be read to know which is scanned first.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(offered[i].wavelength, expected[i].wavelength) << i;
    EXPECT_EQ(offered[i].order, expected[i].order) << i;
    EXPECT_EQ(offered[i].scanTime, expected[i].scan) << i;
    EXPECT_EQ(offered[i].waitTime, expected[i].wait) << i;
  }
  EXPECT_FALSE(MwlScheduleFault(offered)) << "orders 1..n each once";
  // Storing keeps the positions and puts the order into values[0]: the first entry is still 2600,
  // with order 2.
  const std::vector<SimScheduleEntry> back = ScheduleStored(offered);
  EXPECT_EQ(back[0].values[0], 2.0);
  EXPECT_EQ(back[0].values[1], 2600.0);
  EXPECT_EQ(back[0].values[2], 3.0);

  const std::vector<MwlScheduleEntry> fresh = ScheduleForSelection({2500, 2510}, {});
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_EQ(fresh[0].order, 0);
  EXPECT_EQ(fresh[1].order, 1) << "without a stored schedule the list order is the scanning order";
}

TEST(SimulationPageRulesTest, SolutionValuesGoOutAndComeBackByKind) {
  SimulationSettings sim;
  sim.pH = 7.5;
  sim.temperature = 20.0;
  sim.viscRatio = 1.1;
  sim.density = 1.005;
  sim.compressibility = 4.6e-10;
  sim.psv = 0.73;
  const ExperimentInfo entries = SimulationConditionsEntries(sim);
  ASSERT_EQ(entries.n, 6);
  // The entries go out in a fixed order that is not the order of their numbers: 20 comes before
  // 18. Both arrays here must be changed together.
  const int kinds[] = {14, 15, 16, 17, 20, 18};
  const double values[] = {7.5, 20.0, 1.1, 1.005, 4.6e-10, 0.73};
  for (int e = 0; e < 6; ++e) {
    EXPECT_EQ(entries.field[e], kinds[e]) << e;
    EXPECT_EQ(entries.index[e], kExperimentEntryNumber) << e;
    EXPECT_EQ(entries.value[e], values[e]) << e;
  }

  // Back in another order, with new values, the text entry and an unknown kind among them.
  ExperimentInfo back;
  const struct {
    int kind;
    double value;
  } given[] = {{21, 0.0}, {18, 0.74}, {15, 4.0}, {5, 99.0}, {14, 8.0}};
  for (const auto& [kind, value] : given) {
    const int e = back.n++;
    back.field[e] = static_cast<uint8_t>(kind);
    back.index[e] = kind == 21 ? 0 : kExperimentEntryNumber;
    back.value[e] = value;
  }
  // The copy starts with the old values, so a field without an entry can be told from one that was
  // taken. Kind 5 is passed over without stopping the entries after it.
  SimulationSettings taken = sim;
  SimulationConditionsTake(back, taken);
  EXPECT_EQ(taken.psv, 0.74);
  EXPECT_EQ(taken.temperature, 4.0);
  EXPECT_EQ(taken.pH, 8.0);
  EXPECT_EQ(taken.viscRatio, 1.1) << "a value without its entry stays";
  EXPECT_EQ(taken.density, 1.005);
  EXPECT_EQ(taken.compressibility, 4.6e-10);

  back.n = 1;  // only the text entry: the partial specific volume is no longer known
  // Just the first n entries count. The 0.74 from the earlier call still lies in the arrays behind
  // entry 0 and must not be picked up.
  SimulationConditionsTake(back, taken);
  EXPECT_EQ(taken.psv, NO_VALUE);
  EXPECT_EQ(taken.temperature, 4.0);
}

// The second argument is the number of grid points put into the text of tip 5523. A tip that has
// no fixed text gives no value, which leaves the caller to build it.
TEST(SimulationPageRulesTest, FixedTips) {
  EXPECT_EQ(SimulationPageFixedTip(5523, 500),
            "The scans will be simulated on a grid of 500 points,\nbut will be interpolated on output to a grid of this many.");
  EXPECT_EQ(SimulationPageFixedTip(1398, 0), "The time required for the slowest species to reach the bottom of the cell");
  EXPECT_FALSE(SimulationPageFixedTip(2800, 500)) << "built from the values";
  EXPECT_FALSE(SimulationPageFixedTip(1393, 500));
}

}  // namespace
}  // namespace brunvel
