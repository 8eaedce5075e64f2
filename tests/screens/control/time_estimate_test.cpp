// Tests of the simulated run's time estimate against the sedimentation
// equation, the Svedberg relation, the approach-to-equilibrium limit and
// published viscosities of water.
#include "screens/control/time_estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/data/values/core_capacities.h"

namespace brunvel {
namespace {

// Checks the run time estimates by working out the expected seconds from closed formulas in
// centimetres, grams and seconds, which is why the gas constant is in erg per mole and kelvin. A
// species lists s, D, M and b in that order, and the row flags follow the same order. The geometry
// gives meniscus, base, rpm and degrees Celsius.
constexpr double R = 83144720.0;
constexpr HydroRows kAllRows{true, true, true, true};

// Converts to radians per second before squaring: 40,000 rpm is about 4188.8 rad/s, squared about
// 1.755e7.
double Omega2(double rpm) {
  const double w = 2.0 * std::numbers::pi * rpm / 60.0;
  return w * w;
}

TEST(TimeEstimateTest, SlowestSpeciesReachesTheBaseByTheSedimentationEquation) {
  // omega^2 s t = ln(rb/rm): 4 S at 40,000 rpm from 6.0 to 7.2 cm.
  const std::vector<SpeciesHydro> species = {{8e-13, NO_VALUE, NO_VALUE, NO_VALUE},
                                             {4e-13, NO_VALUE, NO_VALUE, NO_VALUE},
                                             {4e-13, NO_VALUE, NO_VALUE, NO_VALUE}};
  // The 8 S species would need only half the time, about 12,989 s, so the result must follow the
  // two at 4 S.
  const TimeEstimate estimate = TimeEstimateCompute(species, kAllRows, {6.0, 7.2, 40000.0, 20.0});
  EXPECT_NEAR(estimate.seconds, std::log(1.2) / (Omega2(40000.0) * 4e-13), 1e-9);
  EXPECT_NEAR(estimate.seconds, 25977.7, 0.1);
  EXPECT_EQ(estimate.slowestSpecies, 1) << "the first of equal values wins";
  EXPECT_EQ(SecondsText(estimate.seconds), "25978");
  // 25,978 s is 7 hr 12 min 58 s: the minutes are cut off, not rounded.
  EXPECT_EQ(HoursMinutesText(estimate.seconds), "7 hr 12 min");
  EXPECT_FALSE(estimate.equilibriumKnown) << "no D, M or b";
}

TEST(TimeEstimateTest, MissingSedimentationRowIsCompletedBySvedberg) {
  const double T = 20.0 + 273.15;
  const double M = 50000.0, b = 0.27, D = 6e-7;
  // Gives about 3.32e-13 s. The first row flag below is false, which lets the estimate work s out
  // from the other three.
  const double s = M * b * D / (R * T);
  const TimeEstimate estimate =
      TimeEstimateCompute({{NO_VALUE, D, M, b}}, {false, true, true, true}, {6.0, 7.2, 50000.0, 20.0});
  EXPECT_NEAR(estimate.seconds, std::log(7.2 / 6.0) / (Omega2(50000.0) * s), 1e-6 * estimate.seconds);
}

TEST(TimeEstimateTest, ApproachToEquilibriumOfASlowSpeciesTendsToTheDiffusionLimit) {
  // alpha -> 0: tau = ln(8000 / pi^2) / pi^2, and water at 20 C has ratio 1.
  const double pi2 = std::numbers::pi * std::numbers::pi;
  const double D = 1e-6, L = 1.2;
  const TimeEstimate estimate =
      TimeEstimateCompute({{1e-16, D, 1000.0, 0.5}}, kAllRows, {6.0, 7.2, 40000.0, 20.0});
  ASSERT_TRUE(estimate.equilibriumKnown);
  // With L = 1.2 and D = 1e-6 this is about 977,000 s. The tiny s of 1e-16 keeps alpha close to
  // zero but not at it, hence the comparison as a ratio.
  const double limit = std::log(8000.0 / pi2) / pi2 * L * L / D;
  EXPECT_NEAR(estimate.equilibriumSeconds / limit, 1.0, 1e-3);
}

TEST(TimeEstimateTest, WaterViscosityRatioMatchesPublishedValues) {
  // Water: 1.0016 mPa s at 20 C, 0.8900 at 25 C, 1.5674 at 4 C, 0.6527 at 40 C.
  EXPECT_NEAR(WaterViscosityRatio(20.0), 1.0, 1e-3);
  // The function returns viscosity relative to 20 C, so the expected value here is about 0.8886.
  EXPECT_NEAR(WaterViscosityRatio(25.0), 0.8900 / 1.0016, 2e-3);
  EXPECT_NEAR(WaterViscosityRatio(4.0), 1.5674 / 1.0016, 5e-3);
  EXPECT_NEAR(WaterViscosityRatio(40.0), 0.6527 / 1.0016, 2e-3);
}

TEST(TimeEstimateTest, ImpossibleGeometryOrNoSpeciesGivesNoEstimate) {
  const std::vector<SpeciesHydro> one = {{4e-13, NO_VALUE, NO_VALUE, NO_VALUE}};
  // In turn: base inside the meniscus, meniscus at zero, a rotor at rest, and a missing meniscus.
  const RunGeometry cases[] = {{7.2, 6.0, 40000.0, 20.0}, {0.0, 7.2, 40000.0, 20.0}, {6.0, 7.2, 0.0, 20.0},
                               {NO_VALUE, 7.2, 40000.0, 20.0}};
  for (const RunGeometry& run : cases) {
    const TimeEstimate estimate = TimeEstimateCompute(one, kAllRows, run);
    EXPECT_EQ(estimate.seconds, -1.0);
    EXPECT_EQ(estimate.slowestSpecies, -1);
  }
  // D, M and b would be enough to find s, but the flags say the sedimentation row exists, so its
  // missing value is not filled in.
  EXPECT_EQ(TimeEstimateCompute({{NO_VALUE, 1e-7, 1e4, 0.3}}, kAllRows, {6.0, 7.2, 4e4, 20.0}).seconds, -1.0);
}

TEST(TimeEstimateTest, CaptionTakesTheSpeciesBetweenItsParentheses) {
  EXPECT_EQ(SlowestSpeciesCaption("Time for slowest species () to reach", "A2"), "Time for slowest species (A2) to reach");
  // A name already there is replaced, so the same caption can be updated again and again.
  EXPECT_EQ(SlowestSpeciesCaption("Time for slowest species (B) to reach", "C"), "Time for slowest species (C) to reach");
}

}  // namespace
}  // namespace brunvel
