// The reaction calculator in a fit: equilibration of A + B ⇌ AB against the
// equilibrium solved by hand, step control, integrator recovery, the warning
// after the step limit, the early exits and the report's name and lines.
#include "core/kinetics/reaction_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/data/services/unit_table.h"
#include "core/kinetics/equilibration_report.h"
#include "core/kinetics/kinetic_step.h"
#include "tests/core/kinetics/calculator_fixture.h"
#include "tests/support/scripted_answerer.h"

namespace {

using namespace EQUILIBRATEMODULE;
using namespace calculator_test;
using COMMON_CONCENTRATIONL::CONCINIT;
using COMMON_CONCENTRATIONL::CONCLOAD;
using COMMON_CONCENTRATIONL::CONCLOADPREV;

constexpr int32_t kRun = 3;
constexpr double kf = 2e4, kr = 0.05;   // K = 4e5 L/mol
constexpr double a0 = 6e-6, b0 = 4e-6;  // mol/L of A and B

// The AB concentration (mol/L) of K·(a − x)(b − x) = x, the smaller root.
double ComplexByHand(double K, double a, double b) {
  const double p = K * (a + b) + 1.0;
  return (p - std::sqrt(p * p - 4.0 * K * K * a * b)) / (2.0 * K);
}

class ReactionCalc : public CalculatorTest {
 protected:
  void Load() {
    CONCLOAD(1, kRun) = a0 * 2e4;
    CONCLOAD(2, kRun) = b0 * 5e4;
    CONCLOAD(3, kRun) = 0.7;  // AB is no component: not loaded in a fit
  }
  int32_t Run(int32_t produce, int32_t units = 0) {
    int32_t status = -1;
    REACTIONCALC(kRun, produce, units, status);
    return status;
  }
  void ExpectEquilibrium(double tolerance) const {
    const double x = ComplexByHand(kf / kr, a0, b0);
    EXPECT_NEAR(CONCINIT(3, kRun) / 7e4, x, tolerance * x);
    EXPECT_NEAR(CONCINIT(1, kRun) / 2e4 + CONCINIT(3, kRun) / 7e4, a0, 1e-12 * a0);  // component A kept
    EXPECT_NEAR(CONCINIT(2, kRun) / 5e4 + CONCINIT(3, kRun) / 7e4, b0, 1e-12 * b0);  // component B kept
  }
  std::string FitReport() const { return Report("run_Equilibration.txt"); }
};

TEST_F(ReactionCalc, FitEquilibrationReachesTheMassActionEquilibrium) {
  AssociationCalculatorModel(kf, kr);
  Load();
  EXPECT_EQ(Run(0), kReactionCalcOk);
  EXPECT_EQ(CONCLOAD(3, kRun), 0.0);
  ExpectEquilibrium(1e-6);
  for (int32_t s = 1; s <= 3; ++s) EXPECT_EQ(CONCLOADPREV(s, kRun), CONCLOAD(s, kRun));
  EXPECT_EQ(NCALCLEGENDS, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "run_Equilibration.txt"));
  EXPECT_EQ(COMMON_UNCLASSIFIED::CONCTREADY, 0);
}

TEST_F(ReactionCalc, EquilibriumFormIsDoneInTheFirstStep) {
  AssociationCalculatorModel(kf, kr, 6);
  Load();
  const int64_t calls = KINETICSTEPMODULE::KINSTEPCALLS;
  EXPECT_EQ(Run(0), kReactionCalcOk);
  EXPECT_EQ(KINETICSTEPMODULE::KINSTEPCALLS - calls, 1);
  ExpectEquilibrium(1e-9);
}

TEST_F(ReactionCalc, ReportedEquilibrationRejectsLargeChanges) {
  AssociationCalculatorModel(kf, kr);
  Load();
  KINETICS::AKIN.STEPCHGLIMIT = 0.01;
  FITINFO::DEVELOPEROPTIONS(1) = 1;
  EXPECT_EQ(Run(1), kReactionCalcOk);
  ExpectEquilibrium(1e-6);
  EXPECT_FALSE(UNITTABLE::UnitIsOpen(kReportUnit));
  const auto lines = Lines(FitReport());
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[4],
            "Kinetics methods with/without analytical soln: initial = Analytical soln/Kinetic integrator "
            "(Bulirsch-Stoer) run = Analytical soln/Kinetic integrator (Bulirsch-Stoer)");
  EXPECT_EQ(lines[7],
            "Equilibration parameters: deltaMin =  1.0000000000000001E-09  deltaMax =  1.0000000000000000E-02  "
            "maxSteps = 10000");
  EXPECT_EQ(lines[9].substr(0, 14), "     Time,_sec");
  // The first step from 1 s: A falls by more than 1 %, so 1 s becomes
  // 0.6 s and so on; every accepted row changes A by 1 % at most.
  const std::string& first = lines[11];
  EXPECT_EQ(first.rfind("Species 1 conc chg from    1.2000000E-01 g/L to    1.1", 0), 0u) << first;
  EXPECT_NE(first.find("E-01 too large (delta =    7."), std::string::npos) << first;
  const std::string shortened = "); reduce step size to    5.9999999E-01 sec";
  EXPECT_EQ(first.substr(first.size() - shortened.size()), shortened);
  double previous = -1.0;
  int32_t rows = 0, rejected = 0;
  for (const std::string& line : lines) {
    if (line.rfind("Species ", 0) == 0) ++rejected;
    if (line.size() != 23 * 4 || line[0] != ' ') continue;
    const double A = std::stod(line.substr(23, 23));
    if (previous > 0) {
      EXPECT_LE(std::fabs(A - previous) / previous, 0.01 + 1e-12);
    }
    previous = A;
    ++rows;
  }
  EXPECT_GT(rejected, 0);
  EXPECT_GT(rows, 10);
  EXPECT_NE(FitReport().find("\nEquilibrium has been reached, with max fractional concentration change = "),
            std::string::npos);
  EXPECT_NE(FitReport().find("\nEquilibrium constants calculated from final concentrations above:\n   K(1) = "),
            std::string::npos);
}

TEST_F(ReactionCalc, StepStopsGrowingAtItsLimit) {
  // A slow isomerisation (rate 2e-8/s) needs steps far beyond 16770000 s.
  IsomerCalculatorModel(1e-8, 1e-8);
  COMMON_SPECIES::COMPONENTOFSPECIES(2) = 2;
  CONCLOAD(1, kRun) = 1.0;
  CONCLOAD(2, kRun) = 0.0;
  FITINFO::DEVELOPEROPTIONS(1) = 1;
  KINETICS::AKIN.EQUILMAXCHG = 1e-12;
  KINETICS::AKIN.STEPCHGLIMIT = 1e30;
  EXPECT_EQ(Run(1), kReactionCalcOk);
  double largest = 0.0;
  int32_t atLimit = 0;
  for (const std::string& line : Lines(FitReport())) {
    if (line.rfind("Time step changed to ", 0) == 0) largest = std::max(largest, std::stod(line.substr(21)));
    if (line.rfind("Time step at limit; remains ", 0) == 0) {
      ++atLimit;
      EXPECT_EQ(std::stod(line.substr(28)), largest);
    }
  }
  EXPECT_GE(largest, 16770000.0);
  EXPECT_LT(largest, 2 * 16770000.0);
  EXPECT_GT(atLimit, 10);
  EXPECT_NEAR(CONCINIT(1, kRun), 0.5, 1e-9);
}

TEST_F(ReactionCalc, IntegratorFailuresAreRecoveredOrReported) {
  // An integrator limit of 3 steps fails once the time steps grow: doubling
  // the limit (and shortening the step) recovers; without doublings left the
  // failure is reported and the step goes on. A smallest step of 50 s fails
  // every step from 15 s on; halving it recovers until the halvings run out.
  struct Case {
    int64_t maxSteps;
    double minStep;
    int32_t halvings, doublings;
    int32_t status;
    const char* line;  // the start of a line the report must hold
    const char* errors;
    const char* control;  // the control values' line from column 63
  };
  const Case cases[] = {
      {3, 1e-14, 3, 20, kReactionCalcOk, "Increasing max steps to 6 (19 increases left) and decreasing time step to  ",
       "Too many steps (", "           3       1.00000E-14"},
      {3, 1e-14, 3, 0, kReactionCalcStepLimitExceeded, "Exceeded max steps during kinetic integration, now 3\n",
       "Too many steps (", "           3       1.00000E-14"},
      {100000, 50.0, 30, 3, kReactionCalcMinStepExceeded,
       "Decreasing min step size to  2.5000000000000000E+01 (29 decreases left)\n", "Step size smaller than minimum (",
       "      100000       5.00000E+01"},
  };
  for (const Case& c : cases) {
    SetUp();
    AssociationCalculatorModel(kf, kr);
    Load();
    FITINFO::DEVELOPEROPTIONS(1) = 1;
    KINETICS::AKIN.MAXKINTSTEPS = c.maxSteps;
    KINETICS::AKIN.MINKINTSTEP = c.minStep;
    KINETICS::AKIN.STEPCHGLIMIT = 1e30;
    KINETICS::AKIN.STEPSIZEHALVED = c.halvings;
    KINETICS::AKIN.NUMSTEPSDOUBLED = c.doublings;
    EXPECT_EQ(Run(1), c.status) << c.line;
    const std::string report = FitReport();
    EXPECT_NE(report.find(std::string("\n") + c.line), std::string::npos) << c.line;
    EXPECT_NE(report.find(std::string("\nErrors occurred during kinetic integration:\n") + c.errors), std::string::npos)
        << c.line;
    EXPECT_NE(
        report.find(c.status == kReactionCalcOk ? " times) but adjusting kinetic integrator parameters succeeded\n"
                                                : " times) and could not be recovered from\n"),
        std::string::npos)
        << c.line;
    const std::string control =
        "\nControl file values for kinetic integrator" + std::string(20, ' ') + c.control + "\n";
    EXPECT_NE(report.find(control), std::string::npos) << c.line;
    EXPECT_NE(report.find("\nAdjusted values (you may want to change control file to these) "), std::string::npos);
    // Recovered steps reach the equilibrium; unrecovered ones keep what the
    // failed integration reached, which may stall short of it.
    if (c.status == kReactionCalcOk) ExpectEquilibrium(1e-6);
  }
  EXPECT_NE(FitReport().find("\nExceeded minimum time step during kinetic integration, now    4.6566129E-08\n"),
            std::string::npos);
}

// An isomerisation too slow to reach equilibrium within the step limit, all of
// the loading in the first form.
void SlowIsomerLoad() {
  IsomerCalculatorModel(1e-12, 1e-12);
  COMMON_SPECIES::COMPONENTOFSPECIES(2) = 2;
  CONCLOAD(1, kRun) = 1.0;
  CONCLOAD(2, kRun) = 0.0;
}

TEST_F(ReactionCalc, StepLimitWarnsAndNoStopsTheFit) {
  for (const auto answer : {brunvel::PromptAnswer::Yes, brunvel::PromptAnswer::No}) {
    SetUp();
    SlowIsomerLoad();
    brunvel::testing::ScriptedAnswerer answerer;
    brunvel::testing::ScopedCorePrompt scoped(answerer);
    answerer.nextMessageAnswer(answer);
    EXPECT_EQ(Run(0), kReactionCalcOk);
    const auto messages = answerer.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Problem with initial equilibration");
    EXPECT_EQ(messages[0].icon, brunvel::PromptIcon::Warning);
    EXPECT_EQ(messages[0].buttons, brunvel::PromptButtons::YesNo);
    EXPECT_EQ(messages[0].text.rfind("WARNING: Max steps = 100 taken, but equilibrium was not reached by ", 0), 0u);
    EXPECT_NE(messages[0].text.find(" sec\n\nLast time step's max fractional concentration change = "),
              std::string::npos);
    EXPECT_NE(messages[0].text.find("\n\nExpect incorrect results. Do you want to continue?"), std::string::npos);
    EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, answer == brunvel::PromptAnswer::No ? 1 : 0);
    EXPECT_GT(CONCINIT(2, kRun), 0.0);  // the equilibration so far is kept
    EXPECT_EQ(CONCLOADPREV(1, kRun), 1.0);
  }
}

TEST_F(ReactionCalc, ReportAtTheStepLimitSaysWhatToChange) {
  SlowIsomerLoad();
  brunvel::testing::ScriptedAnswerer answerer;
  brunvel::testing::ScopedCorePrompt scoped(answerer);
  answerer.nextMessageAnswer(brunvel::PromptAnswer::Yes);
  EXPECT_EQ(Run(1), kReactionCalcOk);
  const std::string report = FitReport();
  EXPECT_NE(report.find("\nMax steps = 10000 taken, but equilibrium was not reached; last time step's max fractional "
                        "concentration change =  "),
            std::string::npos);
  EXPECT_NE(report.find("\nTry increasing \"When conc(t)...fractional change of any concentration\" in "
                        "Advanced/Kinetics/equilibrium control.\nThis will not affect the accuracy of the solution, "
                        "just the time between points.\n"),
            std::string::npos);
}

TEST_F(ReactionCalc, NonNumberEndsWithStatusAndWarning) {
  IsomerCalculatorModel(std::nan(""), 0.3, 1);
  COMMON_SPECIES::COMPONENTOFSPECIES(2) = 2;
  CONCLOAD(1, kRun) = 1.0;
  CONCLOAD(2, kRun) = 0.5;
  brunvel::testing::ScriptedAnswerer answerer;
  brunvel::testing::ScopedCorePrompt scoped(answerer);
  EXPECT_EQ(Run(0), kReactionCalcNotFinite);
  ASSERT_EQ(answerer.messages().size(), 1u);
  // The question names what happened, not a step limit that was never reached.
  const std::string text = answerer.messages()[0].text;
  EXPECT_EQ(text.rfind("WARNING: The kinetic integration gave a concentration that is not a number after ", 0), 0u)
      << text;
  EXPECT_EQ(text.find("Max steps"), std::string::npos);
  EXPECT_NE(text.find("Expect incorrect results. Do you want to continue?"), std::string::npos);
  EXPECT_EQ(CONCINIT(1, kRun), 1.0);  // the last accepted state
  EXPECT_EQ(CONCINIT(2, kRun), 0.5);
}

// In the calculator the same question decides the plot: No stops the run
// with no course offered for plotting, Yes plots it.
TEST_F(ReactionCalc, CalculatorPlotsOnlyWhenTheUserGoesOnPastANonNumber) {
  for (const auto answer : {brunvel::PromptAnswer::Yes, brunvel::PromptAnswer::No}) {
    SetUp();
    IsomerCalculatorModel(std::nan(""), 0.3, 1);
    FITINFO::KINETICCALCULATOR = 1;
    CONCLOAD(1, kRun) = 1.0;
    CONCLOAD(2, kRun) = 0.5;
    brunvel::testing::ScriptedAnswerer answerer;
    brunvel::testing::ScopedCorePrompt scoped(answerer);
    answerer.nextMessageAnswer(answer);
    EXPECT_EQ(Run(0), kReactionCalcNotFinite);
    ASSERT_EQ(answerer.messages().size(), 1u);
    EXPECT_NE(answerer.messages()[0].text.find("Do you want to continue?"), std::string::npos);
    const bool goOn = answer == brunvel::PromptAnswer::Yes;
    EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, goOn ? 0 : 1);
    EXPECT_EQ(COMMON_UNCLASSIFIED::CONCTREADY, goOn ? 1 : 0) << (goOn ? "Yes plots" : "No plots nothing");
  }
}

TEST_F(ReactionCalc, CalculatorRefusesASpeciesWithoutMolarMassOrStart) {
  struct Case {
    const char* name;
    double mass2, load2;
    const char* says;
  };
  for (const Case& c : {Case{"no molar mass", NO_VALUE, 0.0, "the molar mass of every species, and A* has none"},
                        Case{"zero molar mass", 0.0, 0.0, "the molar mass of every species, and A* has none"},
                        Case{"negative start", 2e4, -1.0, "The starting concentration of A* is not a concentration"},
                        Case{"start not a number", 2e4, std::nan(""), "The starting concentration of A*"}}) {
    SetUp();
    IsomerCalculatorModel(0.8, 0.3);
    FITINFO::KINETICCALCULATOR = 1;
    COMMON_SPECIES::MOLARMASS(2) = c.mass2;
    CONCLOAD(1, kRun) = 1.0;
    CONCLOAD(2, kRun) = c.load2;
    brunvel::testing::ScriptedAnswerer answerer;
    brunvel::testing::ScopedCorePrompt scoped(answerer);
    const int64_t calls = KINETICSTEPMODULE::KINSTEPCALLS;
    EXPECT_EQ(Run(1), kReactionCalcInputUnusable) << c.name;
    EXPECT_EQ(KINETICSTEPMODULE::KINSTEPCALLS, calls) << c.name;  // nothing integrated
    EXPECT_EQ(COMMON_UNCLASSIFIED::CONCTREADY, 0) << c.name;
    ASSERT_EQ(answerer.messages().size(), 1u) << c.name;
    EXPECT_EQ(answerer.messages()[0].icon, brunvel::PromptIcon::Error) << c.name;
    EXPECT_NE(answerer.messages()[0].text.find(c.says), std::string::npos) << answerer.messages()[0].text;
  }
}

TEST_F(ReactionCalc, EarlyExits) {
  AssociationCalculatorModel(kf, kr);
  Load();
  KINETICS::NOKINETICS = 1;
  EXPECT_EQ(Run(1), kReactionCalcOk);
  for (int32_t s = 1; s <= 3; ++s) {
    EXPECT_EQ(CONCINIT(s, kRun), CONCLOAD(s, kRun));
    EXPECT_EQ(CONCLOADPREV(s, kRun), CONCLOAD(s, kRun));
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "run_Equilibration.txt"));

  // Newton-Raphson with every rate constant zero: back at once, the report
  // opened for it closed with only its head, CONCLOADPREV untouched.
  KINETICS::NOKINETICS = 0;
  KINETICS::KF(1) = KINETICS::KR(1) = 0.0;
  KINETICS::AKIN.INITIALEQUILKINMETH(1) = 3;
  CONCLOADPREV(1, kRun) = -1.0;
  EXPECT_EQ(Run(1), kReactionCalcOk);
  EXPECT_EQ(CONCLOADPREV(1, kRun), -1.0);
  EXPECT_EQ(CONCINIT(1, kRun), CONCLOAD(1, kRun));
  EXPECT_FALSE(UNITTABLE::UnitIsOpen(kReportUnit));
  EXPECT_NE(FitReport().find("     Time,_sec"), std::string::npos);

  // A stop request ends the call after the kinetics step, report closed.
  AssociationCalculatorModel(kf, kr);
  KINETICS::AKIN.INITIALEQUILKINMETH(1) = 2;
  COMMON_UNCLASSIFIED::STOPWANTED = 1;
  CONCINIT(1, kRun) = -1.0;
  EXPECT_EQ(Run(1), kReactionCalcOk);
  EXPECT_EQ(CONCINIT(1, kRun), CONCLOAD(1, kRun));
  EXPECT_FALSE(UNITTABLE::UnitIsOpen(kReportUnit));
}

TEST_F(ReactionCalc, ReportNamesNumberedAndReplaced) {
  AssociationCalculatorModel(kf, kr);
  Load();
  Run(1);
  MODELINFO::MODEL.MODELNAME = "Second";
  Run(1);
  EXPECT_EQ(Lines(FitReport())[1].substr(0, 13), "Model: Second");
  EXPECT_EQ(EquilibrationReportName(), (dir / "run_Equilibration.txt").string());
  OUTPUTNAMES::EQUILIBRATIONNUMBER = 7;
  Run(1);
  EXPECT_EQ(OUTPUTNAMES::EQUILIBRATIONNUMBER, 8);
  EXPECT_TRUE(std::filesystem::exists(dir / "run_Equilibration007.txt"));
  EXPECT_EQ(EquilibrationReportName(), (dir / "run_Equilibration008.txt").string());
  EXPECT_EQ(OUTPUTNAMES::EQUILIBRATIONNUMBER, 9);
}

}  // namespace
