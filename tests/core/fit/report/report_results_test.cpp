// The results lines of the report's heading block by kind of run (fit,
// simulation, kinetic calculator) and the replicate line above the table.
#include "core/fit/report/report_results.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/run_info.h"
#include "core/output/report_texts.h"

namespace {

// Checks the builders of the heading block's result lines and the replicate line by comparing
// their returned strings, without writing a report. They take the iteration count, the outcome and
// the output paths as arguments and read the other figures from global records, which SetUp fills
// with distinct values so that a swapped field shows up. The fixture starts as an ordinary fit;
// single tests then set the simulation or kinetic calculator flag, which changes the wording of
// the same lines, and TearDown clears both.
class ReportResults : public ::testing::Test {
 protected:
  void SetUp() override {
    DATAXFERCONTROL::XF_OPARREPT = OUTPUTSWITCHTYPE{};
    DATAXFERCONTROL::XF_OPARREPT.TYPE = 1;  // plain text
    FITINFO::KINETICCALCULATOR = 0;
    FITINFO::SIMULATION = 0;
    FITINFO::FITCRITERION = "std dev";
    FITINFO::NPERTURBMIN = 2;
    FITINFO::NPERTURBMAX = 5;
    FITINFO::FNFRACTCHGPERTURB = 0.25;
    FITINFO::FITMETHOD = 2;
    FITINFO::NFITS = 11;
    FITINFO::FITREPEAT = 2;
    FITINFO::CLAVDTINITIAL = 1.5;
    COMMON_UNCLASSIFIED::MAXITERATIONS = 500;
    CLAVERIEINFO::NRADII = 300;
    CLAVERIEINFO::NBADSTEPS = 4;
    CLAVERIEINFO::NHALVETIMESTEP = 9;
    CLAVERIEINFO::NSPACINGS(1) = 1;
    KINETICS::KINTERRORCOUNT = {};
    // The nine counts print with the first index running fastest, so (2, 1) lands in second place
    // and (1, 3) in seventh.
    KINETICS::KINTERRORCOUNT(2, 1) = 7;
    KINETICS::KINTERRORCOUNT(1, 3) = 12;
    // Folder numbers in the lines come from this list, so it must be empty for them to start at
    // [1].
    REPORTTEXTS::OUTPUTDIRS.clear();
  }
  void TearDown() override {
    FITINFO::KINETICCALCULATOR = 0;
    FITINFO::SIMULATION = 0;
    DATAXFERCONTROL::XF_OPARREPT = OUTPUTSWITCHTYPE{};
  }
  const brunvel::FitRunOutcome outcome_{0.00123, 3};
};

TEST_F(ReportResults, FitLines) {
  // What each method's limit counts, and whether the limit ended the fit.
  struct Case {
    int32_t method;
    bool atLimit;
    const char* counts;
  };
  // Method 2 states its limit in function evaluations, so the 42 iterations are not set against it
  // as a ratio, as they are for method 1.
  const Case cases[] = {
      {2, false, "Iterations performed: 42; limit: 500 function evaluations"},
      {2, true, "Iterations performed: 42; limit: 500 function evaluations (the limit ended the fit, not convergence)"},
      {1, false, "Iterations performed/limit: 42/500"},
      {1, true, "Iterations performed/limit: 42/500 (the limit ended the fit, not convergence)"},
  };
  for (const Case& k : cases) {
    FITINFO::FITMETHOD = k.method;
    EXPECT_EQ(brunvel::ResultLine4(42, brunvel::FitRunOutcome{0.00123, 3, k.atLimit}, {}),
              std::string(k.counts) + "\tPerturbations min/max/best/fract: 2/5/3/0.2500");
  }
  FITINFO::FITMETHOD = 2;
  FITINFO::FNFRACTCHGPERTURB = NO_VALUE;
  const std::string line = brunvel::ResultLine4(42, outcome_, {});
  // Only the end of the line matters here: "2/5/3/[none]" is 12 characters long.
  EXPECT_EQ(line.substr(line.size() - 12), "2/5/3/[none]");
  EXPECT_EQ(brunvel::ResultLine5(),
            "Number of grid points between meniscus and base: 300\tKinetic integrator errors:    0    7    0    0    0"
            "    0   12    0    0");
  EXPECT_EQ(brunvel::ResultLine6(),
            "Initial time interval for simulation:  1.500 seconds\tClaverie retried/retries 4/9");
  EXPECT_EQ(brunvel::ResultLine7(42, outcome_),
            "Fitting criterion: minimize std dev\tBest fit std dev = 1.23e-3 after 42 iterations");
  EXPECT_EQ(brunvel::ResultLine8(), "Simulation on a uniform grid");
  EXPECT_EQ(brunvel::ResultLine9(), "Fitting method: Levenberg-Marquardt");
  // Values other than 2 fall back to simplex, including 0 and 7, which the other tests here do not
  // use as methods.
  for (const int32_t method : {1, 0, 7}) {
    FITINFO::FITMETHOD = method;
    EXPECT_EQ(brunvel::ResultLine9(), "Fitting method: simplex");
  }
}

TEST_F(ReportResults, GridRegions) {
  // One spacing counts as a uniform grid, so the regions are listed only for other counts.
  CLAVERIEINFO::NSPACINGS(1) = 3;
  const double fractions[] = {0.5, 0.25, 0.25};
  const int32_t densities[] = {100, 40, 7};
  for (int32_t j = 1; j <= 3; ++j) {
    CLAVERIEINFO::FRACTDIST(j, 1) = fractions[j - 1];
    CLAVERIEINFO::GRIDDENS(j, 1) = densities[j - 1];
  }
  EXPECT_EQ(brunvel::ResultLine8(),
            "Simulation grid regions (fraction meniscus-base, density): ( 0.50, 100), ( 0.25, 40), ( 0.25, 7)");
  // A count of zero still takes the listing branch and leaves the heading with nothing after it.
  CLAVERIEINFO::NSPACINGS(1) = 0;
  EXPECT_EQ(brunvel::ResultLine8(), "Simulation grid regions (fraction meniscus-base, density):");
}

TEST_F(ReportResults, KineticCalculatorLines) {
  FITINFO::KINETICCALCULATOR = 1;
  EXPECT_EQ(brunvel::ResultLine4(1, outcome_, {}), "\\iKinetic calculator ");
  // The grid text is gone but the tab stays, which keeps the error counts in the same column as in
  // a fit.
  EXPECT_EQ(brunvel::ResultLine5(), "\tKinetic integrator errors:    0    7    0    0    0    0   12    0    0");
  // Counts too wide for their five characters stay apart.
  KINETICS::KINTERRORCOUNT(2, 2) = 53536000;
  KINETICS::KINTERRORCOUNT(3, 2) = 12345;
  EXPECT_EQ(brunvel::ResultLine5(), "\tKinetic integrator errors:    0    7    0    0 53536000 12345   12    0    0");
  // Lines that do not apply return a blank instead of nothing, so the lines after them keep their
  // numbers.
  EXPECT_EQ(brunvel::ResultLine6(), " ");
  EXPECT_EQ(brunvel::ResultLine7(1, outcome_), " ");
  EXPECT_EQ(brunvel::ResultLine8(), " ");
  EXPECT_EQ(brunvel::ResultLine9(), " ");
}

TEST_F(ReportResults, SimulationLines) {
  FITINFO::SIMULATION = 1;
  // With the outputs left at their defaults, no file is named at all.
  EXPECT_EQ(brunvel::ResultLine4(0, outcome_, {}), "Simulation, producing no output files");

  brunvel::SimulationOutputs outputs;
  outputs.scans = true;
  outputs.firstScanPath = "/data/sim/00001.RA1";
  outputs.lastScanName = "00040.RA1";
  outputs.cellData = true;
  outputs.cellDataPath = "/data/sim/simulated.abr";
  outputs.controlFile = true;
  outputs.controlFilePath = "/data/ctl/run_FIT.abc";
  // The scans collapse into a range that takes its folder and first number from the first path and
  // its end from the last name. Folders are numbered as they first appear, so the cell data shares
  // [1] and the control file gets [2].
  EXPECT_EQ(brunvel::ResultLine4(0, outcome_, outputs),
            "Simulation, producing [1]\\\\00001-00040.RA1,  [1]\\\\simulated.abr,  [2]\\\\run_FIT.abc");

  // First and last scan are now the same, so a single name replaces the range.
  outputs.lastScanName = "00001.RA1";
  outputs.cellData = false;
  outputs.controlFile = false;
  EXPECT_EQ(brunvel::ResultLine4(0, outcome_, outputs), "Simulation, producing [1]\\\\00001.RA1");

  RUNINFO::NSCANS(1) = 40;
  DATAXFERCONTROL::XF_TIME0 = 600.0;
  DATAXFERCONTROL::XF_TIMEINTERVAL = 120000.0;
  EXPECT_EQ(brunvel::ResultLine7(0, outcome_),
            "Generating 40 scans\tStart = 600.00 seconds    Between scans = 1e5 seconds");
  EXPECT_EQ(brunvel::ResultLine9(), "\\bSimulation parameters:");
}

TEST_F(ReportResults, ReplicateLines) {
  struct Case {
    int32_t repeat;
    const char* method;
  };
  for (const Case& c : {Case{1, "Bootstrap           "}, Case{2, "Monte Carlo         "},
                        Case{3, "F-statistics        "}, Case{0, "*UNK ERR EST METH*  "}}) {
    FITINFO::FITREPEAT = c.repeat;
    // Fit 4 of 11 prints as 3 of 10, because the first fit is not a replicate. The digit 3
    // directly follows the colour code \\cFF0000, and the method name is padded to 20 characters.
    EXPECT_EQ(brunvel::ReplicateLine(4, 17, outcome_), std::string("\\b") + c.method + " fit \\cFF00003 of 10" +
                                                           std::string(20, ' ') +
                                                           "Best fit std dev = 1.23e-3 after 17 iterations");
  }
}

}  // namespace
