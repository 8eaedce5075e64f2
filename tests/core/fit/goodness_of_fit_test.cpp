// The fit objective and the residual function with analytic run functions in
// place of the simulators, against sums, criteria and residual vectors the
// tests compute themselves.
#include "core/fit/goodness_of_fit.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/log_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/text_formats.h"
#include "core/fit/fit_criterion.h"
#include "core/fit/fit_fcn.h"
#include "core/fit/lm_fit.h"
#include "core/fit/minimiser_records.h"
#include "core/fit/minimiser_start.h"
#include "core/fit/objective_diagnostics.h"
#include "core/fit/objective_runs.h"
#include "core/fit/residual_calculate.h"
#include "core/fit/objective_state.h"
#include "core/fit/sim_arrays.h"
#include "tests/core/fit/fake_equations.h"
#include "tests/support/scoped_table.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace {

// Checks the objective and the residual function against an analytic signal whose sums, criteria
// and residuals can be worked out independently. The fixture fills the global records with three
// small runs and installs a run function that writes scans linear in A and B; GOODNESSOFFIT or
// FITFCN then scores them, and Expected repeats the scoring from the same signal, weight and range
// helpers. State passes through those global records, so SetUp resets what the tests change and
// TearDown removes the hook and arrays. Two further tests need no fixture: one for the order in
// which runs are dealt to threads, one for the thread diagnostics.
constexpr int32_t kAnalyticRuns = 3;
constexpr int32_t kAnalyticScans = 7;  // three pairs; the seventh scan belongs to none
constexpr int32_t kAnalyticPairs = 3;
constexpr int32_t kAnalyticPoints = 8;
constexpr int32_t kGridPoints = 21;  // 6.0 to 7.0 in steps of 0.05
constexpr double kAnalyticMeniscus = 6.0;
constexpr double kAnalyticBase = 7.0;

// The analytic run: scan s of run r at radius R and wavelength w carries
// r·s·w·(A + B·R), so pair p's difference is −P·r·w·(A + B·R), linear in A
// and B; its interpolation onto data radii is exact up to rounding.
double PairSignal(int32_t run, int32_t w, double radius, double a, double b) {
  // The pair number is not an argument because it cancels: scans p and p + 3 carry factors p and p
  // + 3, and their difference is −3 for every p.
  return -kAnalyticPairs * run * w * (a + b * radius);
}

// Run 2 has two wavelengths, the others one.
int32_t Wavelengths(int32_t run) { return run == 2 ? 2 : 1; }

double DataRadius(int32_t run, int32_t i) { return 6.1 + 0.1 * i + 0.01 * run; }
float Weight(int32_t run, int32_t w, int32_t p, int32_t i) {
  // The nonzero weights are 0.5, 0.75 and 1.0, which float holds exactly. Point 4 of pair 1 gets
  // zero, to show that such a point keeps its place in the count and the residual vector.
  return i == 4 && p == 1 ? 0.0f : 0.5f + 0.25f * static_cast<float>((i + p + w + run) % 3);
}
double Observed(int32_t run, int32_t w, int32_t p, int32_t i) {
  // The sine term is a repeatable disturbance of at most 0.01 around A = 1.5, B = −0.2, so the
  // best fit lies near those values with a sum of squares above zero.
  return PairSignal(run, w, DataRadius(run, i), 1.5, -0.2) + 0.01 * std::sin(3.0 * i + p + 7.0 * run + w);
}

// The fit range of pair p of run r: points 2..7; pair 3 of run 1 is empty.
int32_t First(int32_t, int32_t) { return 2; }
// A last point below the first marks an empty range: run 1's pair 3 runs from 2 to 1, and loops
// over it do nothing.
int32_t Last(int32_t run, int32_t p) { return run == 1 && p == 3 ? 1 : 7; }

struct OwnSums {
  double sum = 0.0, absSum = 0.0, weight = 0.0;
  int32_t count = 0;
  std::vector<double> residuals;  // √w·(calc − obs) in the residual vector's order
};

// What the test expects at (a, b), over all runs or one run.
OwnSums Expected(double a, double b, int32_t only = 0) {
  OwnSums own;
  for (int32_t r = 1; r <= kAnalyticRuns; ++r) {
    if (only != 0 && r != only) continue;
    // The nesting of pair, wavelength and point is also the order of the residual vector, so
    // changing it would break the entry-by-entry comparisons.
    for (int32_t p = 1; p <= kAnalyticPairs; ++p) {
      for (int32_t w = 1; w <= Wavelengths(r); ++w) {
        for (int32_t i = First(r, p); i <= Last(r, p); ++i) {
          const double dev = PairSignal(r, w, DataRadius(r, i), a, b) - Observed(r, w, p, i);
          const float wt = Weight(r, w, p, i);
          own.sum += wt * dev * dev;
          own.absSum += wt * std::fabs(dev);
          own.weight += wt;
          // Points of zero weight are counted too, which makes 66 in all: 12 for run 1, 36 for run
          // 2 and 18 for run 3.
          ++own.count;
          // The root is taken in single precision and only then widened. For a weight of 0.5 that
          // differs from the double root by about 1e-8, far more than the 1e-12 the comparisons
          // allow.
          own.residuals.push_back(static_cast<double>(std::sqrt(wt)) * dev);
        }
      }
    }
  }
  return own;
}

// The parameter table: A and B fitted (user parameters), then what the
// species step needs held: one species given by M, s and density increment,
// and every run's temperature, viscosity, density, meniscus and base.
struct AnalyticParam {
  int32_t type, id;
  const char* symbol;
  double value;
};
std::vector<AnalyticParam> AnalyticTable() {
  // A and B have to be rows 1 and 2: SetUp marks those two as fitted, and the run function reads
  // them by position.
  std::vector<AnalyticParam> table{
      {18, 1, "A", 1.0}, {18, 2, "B", 0.0}, {4, 1, "M", 20000.0}, {30, 1, "s", 2e-13}, {15, 1, "di", 0.26}};
  for (int32_t r = 1; r <= kAnalyticRuns; ++r) {
    const int32_t id = r * 1000 + 1;
    for (const AnalyticParam& p :
         {AnalyticParam{1, id, "T", 293.15}, AnalyticParam{2, id, "visc", 1.0}, AnalyticParam{3, id, "dens", 0.99823},
          AnalyticParam{16, id, "men", kAnalyticMeniscus}, AnalyticParam{17, id, "bas", kAnalyticBase}}) {
      table.push_back(p);
    }
  }
  return table;
}

class GoodnessOfFit : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::vector<AnalyticParam> table = AnalyticTable();
    const auto total = static_cast<int32_t>(table.size());
    ASSERT_EQ(PARAMETERS_ALLOCATE(total), 0);
    COMMON_PARAMETERS::NPARAMTABLE = total;
    for (int32_t i = 1; i <= total; ++i) {
      PARAMETERDATATYPE& p = COMMON_PARAMETERS::PARAMTABLE(i);
      p.PTYPE = table[i - 1].type;
      p.ID = table[i - 1].id;
      p.SYMBOL = table[i - 1].symbol;
      p.VALUE = table[i - 1].value;
      p.FIT = i <= 2 ? 1 : 0;
    }
    // The index serves lookups by type, run and number, such as PARAMINDEX(17, 2, 1) for run 2's
    // base, so the rows must be complete first.
    PARAMINDEX_BUILD();
    COMMON_PARAMETERS::NPARAMS = 2;
    FITINFO::SIMULATION = 0;
    FITINFO::GNLOG = FITINFO::LMLOG = FITINFO::SHOWSYMBOLS = 0;
    FITINFO::KINETICCALCULATOR = 0;
    FITINFO::MOLPARSETCODE = 7;
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    // The count does not depend on the parameters, so any point gives the 66 residuals; (0, 0) is
    // as good as another.
    MINIMISERS::NRESIDUALS = Expected(0, 0).count;
    std::vector<double> zero(2, 0.0);
    ASSERT_TRUE(brunvel::LMFIT_SETUP(1, 2, zero));
    FITINFO::FITTYPE = 1;
    FITINFO::EQUILIBRIUMFIT = 0;
    TEXTFORMATS::NUMBERFORMAT_SET();
    // Clears option 32, which the thread test turns on and leaves set.
    FITINFO::DEVELOPEROPTIONS.fill(0);
    for (int32_t i = 1; i <= 2; ++i) {
      COMMON_PARAMETERS::PARAMLIMITS(i, 1) = -10.0;
      COMMON_PARAMETERS::PARAMLIMITS(i, 2) = 10.0;
      COMMON_PARAMETERS::PARAMNAME(i) = i == 1 ? "A" : "B";
    }
    OBJECTIVE::PARAMLIMITCHECK = 1;
    COMMON_SPECIES::NSPECIES = 1;
    COMMON_SPECIES::NCOMPONENTS = 1;
    COMMON_SPECIES::COMPONENTISSPECIES(1) = COMMON_SPECIES::COMPONENTOFSPECIES(1) = 1;
    KINETICS::NRXNS = 0;
    KINETICS::NOKINETICS = 1;
    SELFASSOCINFO::NSELFASSN = 0;
    DATAXFERCONTROL::XF_OPARCONCT.PRODUCE = 0;
    for (int32_t r = 1; r <= kAnalyticRuns; ++r) {
      RUNINFO::RPM(r) = 50000.0;
      equations.symbols["L(" + std::to_string(r) + ", 1)"] = 1.0;
    }
    RUNINFO::NRUNS = kAnalyticRuns;
    SCANDATA::MAXRADII = kAnalyticPoints;
    SCANDATA::MAXWAVELENGTHS = 2;
    // The arrays start unallocated, whatever an earlier test left.
    SCANDATA::SIM.deallocate();
    SCANDATA::OBS.deallocate();
    SCANDATA::WT.deallocate();
    SCANDATA::RADII.deallocate();
    SCANDATA::WAVELENGTHS.deallocate();
    ASSERT_EQ(SCANDATA::SIM.allocate(kGridPoints, 2, kAnalyticScans, kAnalyticRuns), 0);
    ASSERT_EQ(SCANDATA::OBS.allocate(kAnalyticPoints, 2, kAnalyticScans, kAnalyticRuns), 0);
    ASSERT_EQ(SCANDATA::WT.allocate(kAnalyticPoints, 2, kAnalyticScans, kAnalyticRuns), 0);
    ASSERT_EQ(SCANDATA::RADII.allocate(kAnalyticPoints, kAnalyticScans, kAnalyticRuns), 0);
    ASSERT_EQ(SCANDATA::WAVELENGTHS.allocate(2, kAnalyticRuns), 0);
    for (int32_t r = 1; r <= kAnalyticRuns; ++r) {
      RUNINFO::NPOINTSCALC(r) = kGridPoints;
      RUNINFO::RM(r) = kAnalyticMeniscus;
      RUNINFO::RB(r) = kAnalyticBase;
      RUNINFO::NSCANS(r) = kAnalyticScans;
      RUNINFO::NWL(r) = Wavelengths(r);
      CLAVERIEINFO::NSPACINGS(r) = 1;
      CLAVERIEINFO::FRACTDIST(1, r) = 1.0;
      CLAVERIEINFO::GRIDDENS(1, r) = 1;
      for (int32_t p = 1; p <= kAnalyticPairs; ++p) {
        RUNINFO::NPOINTSEXP(p, r) = kAnalyticPoints;
        // Run 1's third pair gets start 2 and cutoff 1 here, so the code under test meets the same
        // empty range as Expected.
        RUNINFO::NSTART(p, r) = First(r, p);
        RUNINFO::NCUTOFF(p, r) = Last(r, p);
        for (int32_t i = 1; i <= kAnalyticPoints; ++i) {
          SCANDATA::RADII(i, p, r) = DataRadius(r, i);
          for (int32_t w = 1; w <= Wavelengths(r); ++w) {
            SCANDATA::OBS(i, w, p, r) = Observed(r, w, p, i);
            SCANDATA::WT(i, w, p, r) = Weight(r, w, p, i);
          }
        }
      }
    }
    // The run function reads A and B as the objective stored them.
    OBJECTIVE::RUNSIMULATIONHOOK = [this](int32_t run, std::span<const double>) {
      // Runs may be simulated on several threads at once, hence the atomic counter. The SIM writes
      // need no lock, since each call touches only its own run's part.
      simulated.fetch_add(1);
      const double a = COMMON_PARAMETERS::PARAMTABLE(1).VALUE, b = COMMON_PARAMETERS::PARAMTABLE(2).VALUE;
      for (int32_t s = 1; s <= kAnalyticScans; ++s) {
        for (int32_t w = 1; w <= Wavelengths(run); ++w) {
          for (int32_t g = 1; g <= kGridPoints; ++g) {
            // The fixture never fills SIMRADIUS, so this relies on the objective having laid out
            // the run's grid before it calls the hook.
            SCANDATA::SIM(g, w, s, run) = run * s * w * (a + b * OBJECTIVE::SIMRADIUS(g, 1, run));
          }
        }
      }
    };
  }
  void TearDown() override {
    OBJECTIVE::RUNSIMULATIONHOOK = nullptr;
    SCANDATA::SIM.deallocate();
    SCANDATA::OBS.deallocate();
    SCANDATA::WT.deallocate();
    SCANDATA::RADII.deallocate();
    SCANDATA::WAVELENGTHS.deallocate();
    COMMON_UNCLASSIFIED::STOPWANTED = 0;
    FITINFO::GNLOG = 0;
    // Undoes the thread counts some tests set, which otherwise would carry over to later tests in
    // the process.
    omp_set_num_threads(omp_get_num_procs());
    PARAMETERS_DEALLOCATE();
  }

  // Takes the point as the minimiser would pass it: a parameter with USELOG set is given as its
  // logarithm, not its value.
  double Evaluate(double a, double b) {
    const double x[2] = {a, b};
    return GOODNESSOFFIT(2, x);
  }

  std::atomic<int32_t> simulated{0};
  brunvel::testing::FakeEquations equations;
};

TEST_F(GoodnessOfFit, CriterionOfEachTypeEqualsTheTestsOwn) {
  const OwnSums own = Expected(1.2, -0.1);
  struct Case {
    int32_t fitType;
    double expected;
  };
  // The four types are, in order, the root of the weighted mean square, the weighted mean absolute
  // deviation, the weighted mean square, and Chi2. Only Chi2 divides by points less parameters,
  // here 66 − 2 = 64; the others divide by the total weight.
  for (const Case c : {Case{1, std::sqrt(own.sum / own.weight)}, Case{2, own.absSum / own.weight},
                       Case{3, own.sum / own.weight}, Case{4, own.sum / (own.count - 2)}}) {
    SCOPED_TRACE(c.fitType);
    FITINFO::FITTYPE = c.fitType;
    EXPECT_NEAR(Evaluate(1.2, -0.1), c.expected, 1e-12 * c.expected);
    EXPECT_EQ(FITINFO::GRAND_TOTAL_COUNT, own.count);
  }
  // Each run's own statistic (here Chi2).
  for (int32_t r = 1; r <= kAnalyticRuns; ++r) {
    const OwnSums run = Expected(1.2, -0.1, r);
    // FITTYPE is still 4 from the last case, so these are Chi2 values. Each run subtracts both
    // fitted parameters from its own count: run 1 divides by 12 − 2 = 10.
    EXPECT_NEAR(FITPLOTS::RUNFITSTATISTIC[r - 1], run.sum / (run.count - 2), 1e-12 * run.sum);
  }
  // Four evaluations of three runs give 12 calls: every evaluation simulates each run once.
  EXPECT_EQ(simulated.load(), 4 * kAnalyticRuns);
}

// Every parameter held (an F-statistics refit): nothing is stored, the runs
// are still simulated and scored, and Chi2 counts no parameter.
TEST_F(GoodnessOfFit, NoFittedParameterStillScoresTheRuns) {
  COMMON_PARAMETERS::NPARAMS = 0;
  // With nothing fitted the point is empty and the null pointer has no elements to read, so the
  // values the run function uses are put straight into the table.
  COMMON_PARAMETERS::PARAMTABLE(1).VALUE = 1.2;
  COMMON_PARAMETERS::PARAMTABLE(2).VALUE = -0.1;
  FITINFO::FITTYPE = 4;
  const OwnSums own = Expected(1.2, -0.1);
  EXPECT_NEAR(GOODNESSOFFIT(0, nullptr), own.sum / own.count, 1e-12 * own.sum);
  EXPECT_EQ(simulated.load(), kAnalyticRuns);
}

TEST_F(GoodnessOfFit, ABaseBelowItsMeniscusIsItsPenaltyWithoutSimulating) {
  // Only run 2's base is moved, to 5.9 against a meniscus at 6.0. One impossible run is enough to
  // keep all three from being simulated.
  COMMON_PARAMETERS::PARAMTABLE(COMMON_PARAMETERS::PARAMINDEX(17, 2, 1)).VALUE = kAnalyticMeniscus - 0.1;
  EXPECT_EQ(Evaluate(1.0, 0.0), 2.999999894026671e30);
  EXPECT_EQ(simulated.load(), 0);
}

TEST_F(GoodnessOfFit, ResidualVectorLaysOutRunsPairsWavelengthsAndPointsInOrder) {
  const OwnSums own = Expected(0.7, 0.3);
  const size_t m = own.residuals.size();
  // Run 1 has one empty pair; run 2 two wavelengths; the zero weights give 0.
  EXPECT_EQ(m, static_cast<size_t>((2 * 6) + (3 * 2 * 6) + (3 * 6)));
  // Three entries beyond m hold 77 as a marker, so a write past the end of the vector shows up.
  std::vector<double> fvec(m + 3, 77.0);
  int32_t iflag = 1;
  const std::vector<double> x{0.7, 0.3};
  const double criterion = FITFCN(static_cast<int32_t>(m), 2, x, fvec, iflag);
  EXPECT_NEAR(criterion, std::sqrt(own.sum / own.weight), 1e-12);
  EXPECT_EQ(iflag, 1);
  for (size_t k = 0; k < m; ++k) EXPECT_NEAR(fvec[k], own.residuals[k], 1e-12) << k;
  for (size_t k = m; k < m + 3; ++k) EXPECT_EQ(fvec[k], 77.0);
  // Pair 1, point 4 of run 1 has weight 0: entry 3 of the vector.
  EXPECT_EQ(fvec[2], 0.0);
}

// The residual vector takes the differences the objective interpolated at
// its point; with the listing of differences on, every caller interpolates
// again, and the vector is the same to the last bit. A second point's vector
// is that point's, not the first's kept again.
TEST_F(GoodnessOfFit, TheVelocityVectorFromTheObjectivesDifferencesIsTheVectorInterpolatedAgain) {
  const std::vector<double> first{0.7, 0.3}, second{1.1, -0.3};
  const size_t m = Expected(0.7, 0.3).residuals.size();
  int32_t iflag = 1;
  std::vector<double> kept(m), keptSecond(m);
  FITFCN(static_cast<int32_t>(m), 2, first, kept, iflag);
  FITFCN(static_cast<int32_t>(m), 2, second, keptSecond, iflag);
  const OwnSums own = Expected(1.1, -0.3);
  // Compared with values worked out for the second point, because differences left over from the
  // first call would otherwise go unnoticed.
  for (size_t k = 0; k < m; ++k) EXPECT_NEAR(keptSecond[k], own.residuals[k], 1e-12) << k;

  brunvel::testing::TempDir dir;
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(31, (dir.path() / "differences.txt").string(), "differences"), 0);
  UNITTABLE::DEBUGOUTPUTUNIT(kResidualDifferenceOutput) = 31;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(kResidualDifferenceOutput) = 1;
  std::vector<double> again(m);
  // Goes back to the first point after the second, so the result has to be computed afresh to
  // match kept. The final comparison is exact, not within a tolerance.
  FITFCN(static_cast<int32_t>(m), 2, first, again, iflag);
  // Listing is switched off before its unit is closed, so that nothing is directed to a closed
  // unit.
  CLAVERIEINFO::DEBUGOUTPUTENABLED(kResidualDifferenceOutput) = 0;
  UNITTABLE::UNIT_CLOSE(31);
  EXPECT_EQ(again, kept);
}

// Equilibrium runs are laid out scan by scan from SCANSEQHAT against SCANSEQ.
TEST_F(GoodnessOfFit, EquilibriumResidualsComeScanByScan) {
  FITINFO::EQUILIBRIUMFIT = 1;
  SCANDATA::SCANSEQ.deallocate();
  CLAVERIEINFO::SCANSEQHAT.deallocate();
  ASSERT_EQ(SCANDATA::SCANSEQ.allocate(kAnalyticPoints, 2, kAnalyticScans, kAnalyticRuns), 0);
  ASSERT_EQ(CLAVERIEINFO::SCANSEQHAT.allocate(kAnalyticPoints, 2, kAnalyticScans, kAnalyticRuns), 0);
  for (int32_t r = 1; r <= kAnalyticRuns; ++r) {
    // Equilibrium scans are scored singly, so all seven need ranges, including the seventh that
    // belongs to no velocity pair. Scan 5 gets the empty range 2 to 1 and must add no entries.
    for (int32_t k = 1; k <= kAnalyticScans; ++k) {
      RUNINFO::NPOINTSEXP(k, r) = kAnalyticPoints;
      RUNINFO::NSTART(k, r) = k == 5 ? 2 : 1;
      RUNINFO::NCUTOFF(k, r) = k == 5 ? 1 : kAnalyticPoints - 1;
      for (int32_t i = 1; i <= kAnalyticPoints; ++i) {
        for (int32_t w = 1; w <= Wavelengths(r); ++w) {
          // The scan number is added to both the observed and the calculated values, so it cancels
          // when the same scan is compared; matching neighbouring scans by mistake would leave an
          // error of 1.
          SCANDATA::SCANSEQ(i, w, k, r) = 0.1 * i * w + k;
          SCANDATA::WT(i, w, k, r) = 0.25f * static_cast<float>(w);
        }
      }
    }
  }
  OBJECTIVE::RUNSIMULATIONHOOK = [](int32_t run, std::span<const double>) {
    const double a = COMMON_PARAMETERS::PARAMTABLE(1).VALUE;
    for (int32_t k = 1; k <= kAnalyticScans; ++k) {
      for (int32_t w = 1; w <= Wavelengths(run); ++w) {
        for (int32_t i = 1; i <= kAnalyticPoints; ++i) CLAVERIEINFO::SCANSEQHAT(i, w, k, run) = a * i + k;
      }
    }
  };
  std::vector<double> expected;
  for (int32_t r = 1; r <= kAnalyticRuns; ++r) {
    for (int32_t k = 1; k <= kAnalyticScans; ++k) {
      if (k == 5) continue;
      for (int32_t w = 1; w <= Wavelengths(r); ++w) {
        for (int32_t i = 1; i < kAnalyticPoints; ++i)
          expected.push_back(static_cast<double>(std::sqrt(0.25f * static_cast<float>(w))) * (0.3 * i - 0.1 * i * w));
      }
    }
  }
  std::vector<double> fvec(expected.size());
  int32_t iflag = 0;
  FITFCN(static_cast<int32_t>(fvec.size()), 2, std::vector<double>{0.3, 0.0}, fvec, iflag);
  // With the listing of scored points on, the residual function scores every
  // run again for it, and the vector stays the same.
  brunvel::testing::TempDir dir;
  const std::string path = (dir.path() / "detail.txt").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(31, path, "detail"), 0);
  UNITTABLE::DEBUGOUTPUTUNIT(kResidualDetailOutput) = 31;
  CLAVERIEINFO::DEBUGOUTPUTENABLED(kResidualDetailOutput) = 1;
  std::vector<double> listed(expected.size());
  FITFCN(static_cast<int32_t>(listed.size()), 2, std::vector<double>{0.3, 0.0}, listed, iflag);
  CLAVERIEINFO::DEBUGOUTPUTENABLED(kResidualDetailOutput) = 0;
  UNITTABLE::UNIT_CLOSE(31);
  SCANDATA::SCANSEQ.deallocate();
  CLAVERIEINFO::SCANSEQHAT.deallocate();
  // Comes after the deallocations, because a failed ASSERT leaves the test at once and would skip
  // them.
  ASSERT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 0);
  for (size_t k = 0; k < fvec.size(); ++k) EXPECT_NEAR(fvec[k], expected[k], 1e-12) << k;
  EXPECT_EQ(listed, fvec);
  const std::string listing = brunvel::testing::FileText(path);
  for (int32_t r = 1; r <= kAnalyticRuns; ++r)
    EXPECT_NE(listing.find("iRun=" + std::to_string(r) + " from 1 "), std::string::npos) << r;
}

TEST_F(GoodnessOfFit, APointOnItsLimitsPassesAndOneOutsideIsAPenaltyWithoutSimulating) {
  struct Case {
    double a, b;
    bool inside;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Limits are inclusive, so ±10 passes while the very next double outside fails. NaN needs its
  // own case: it is neither below nor above a limit, so a check that only looked for those would
  // let it through.
  for (const Case c : {Case{-10.0, 10.0, true}, Case{10.0, -10.0, true}, Case{std::nextafter(10.0, 11.0), 0.0, false},
                       Case{0.0, std::nextafter(-10.0, -11.0), false}, Case{nan, 0.0, false},
                       Case{0.0, inf, false}}) {
    SCOPED_TRACE(::testing::Message() << c.a << " " << c.b);
    // The counter is cleared for each case, since it would otherwise add up over the whole loop.
    simulated = 0;
    const double result = Evaluate(c.a, c.b);
    EXPECT_EQ(result == kLimitsPenalty, !c.inside);
    EXPECT_EQ(simulated.load(), c.inside ? kAnalyticRuns : 0);
  }
}

TEST_F(GoodnessOfFit, TheLimitsLineNamesTheFirstFailingParameterOnly) {
  brunvel::testing::TempDir dir;
  const std::string path = (dir.path() / "log.txt").string();
  ASSERT_EQ(UNITTABLE::UNIT_OPEN(9, path, "log"), 0);
  FITINFO::GNLOG = 1;
  // A log parameter's limits and value are compared and printed as logarithms: the line shows 12
  // for B, not exp(12), and ends with a note saying so.
  COMMON_PARAMETERS::PARAMTABLE(2).USELOG = 1;
  EXPECT_EQ(Evaluate(11.0, 12.0), kLimitsPenalty);
  // An evaluation's records are in the file when it returns, the log still open.
  EXPECT_EQ(brunvel::testing::FileText(path).rfind("GoF param exceeds limit: Parameter 1: A =", 0), 0u);
  // Both parameters were outside at first and only A was named. Raising A's upper limit to 20
  // admits its 11, so the same point now fails on B.
  COMMON_PARAMETERS::PARAMLIMITS(1, 2) = 20.0;
  EXPECT_EQ(Evaluate(11.0, 12.0), kLimitsPenalty);
  UNITTABLE::UNIT_CLOSE(9);
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "GoF param exceeds limit: Parameter 1: A = 1.1000000000000000E+01 Limits: -1.0000000000000000E+01 "
            " 1.0000000000000000E+01 ");
  EXPECT_EQ(lines[1],
            "GoF param exceeds limit: Parameter 2: B = 1.2000000000000000E+01 Limits: -1.0000000000000000E+01 "
            " 1.0000000000000000E+01 [values shown are ln(param)]");
}

TEST_F(GoodnessOfFit, APenaltyFillsTheResidualVectorWithItsRootMeanSquare) {
  std::vector<double> fvec(10, 77.0);
  int32_t iflag = 1;
  const std::vector<double> x{11.0, 0.0};
  EXPECT_EQ(FITFCN(10, 2, x, fvec, iflag), kLimitsPenalty);
  // Every entry is √(penalty / 10), so the ten squares add up to the penalty again and a minimiser
  // working on the vector sees the same bad point as one working on the criterion.
  for (const double v : fvec) EXPECT_DOUBLE_EQ(v * v * 10, kLimitsPenalty);
  EXPECT_EQ(iflag, 1);
}

TEST_F(GoodnessOfFit, ThePointIsStoredAsValuesWithLogParametersExponentiated) {
  // The limits of a log parameter also apply to its logarithm: 0 lies inside −1 to 10 and is
  // stored as exp(0) = 1, while B, which is not logarithmic, is stored unchanged.
  COMMON_PARAMETERS::PARAMTABLE(1).USELOG = 1;
  COMMON_PARAMETERS::PARAMLIMITS(1, 1) = -1.0;
  Evaluate(0.0, 0.25);
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(1).VALUE, 1.0);
  EXPECT_EQ(COMMON_PARAMETERS::PARAMTABLE(2).VALUE, 0.25);
}

TEST_F(GoodnessOfFit, NoWeightAtAllGivesThePenaltyAndNoRunStatistic) {
  // A total weight of zero leaves the mean square without a divisor, so the objective answers with
  // the penalty and marks each run's statistic as having no value.
  SCANDATA::WT.fill(0.0f);
  EXPECT_EQ(Evaluate(1.0, 0.0), kLimitsPenalty);
  for (int32_t r = 1; r <= kAnalyticRuns; ++r) EXPECT_EQ(FITPLOTS::RUNFITSTATISTIC[r - 1], NO_VALUE);
}

TEST_F(GoodnessOfFit, OneThreadAndAllThreadsAgree) {
  const size_t m = Expected(1.1, -0.3).residuals.size();
  const std::vector<double> x{1.1, -0.3};
  std::vector<double> serialVector(m), parallelVector(m);
  int32_t iflag = 1;
  omp_set_num_threads(1);
  const double serial = Evaluate(1.1, -0.3);
  const auto serialRuns = FITPLOTS::RUNFITSTATISTIC;
  const std::string serialCurrent = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Page, 7);
  FITFCN(static_cast<int32_t>(m), 2, x, serialVector, iflag);
  // Asks for at least one thread per run, even on a machine with fewer processors than runs.
  omp_set_num_threads(std::max(omp_get_num_procs(), kAnalyticRuns));
  const double parallel = Evaluate(1.1, -0.3);
  // Floating-point sums depend on the order of addition, so exact equality holds only while the
  // per-run sums are combined in a fixed order, not as the threads finish.
  EXPECT_EQ(parallel, serial) << "the runs' sums are added in run order whatever the threads";
  // The current values: the evaluated point as the user sees it.
  EXPECT_EQ(serialCurrent.rfind("curr\t", 0), 0u) << serialCurrent;
  EXPECT_NE(serialCurrent.find("1.1"), std::string::npos) << serialCurrent;
  EXPECT_EQ(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Page, 7), serialCurrent);
  for (int32_t r = 0; r < kAnalyticRuns; ++r) EXPECT_EQ(FITPLOTS::RUNFITSTATISTIC[r], serialRuns[r]);
  FITFCN(static_cast<int32_t>(m), 2, x, parallelVector, iflag);
  EXPECT_EQ(parallelVector, serialVector) << "each run's residuals have their own entries whatever the threads";
  // Developer option 32 caps the threads and changes nothing else.
  FITINFO::DEVELOPEROPTIONS(32) = 1;
  PARALLELINFO::OMPTHREADCAP = 2;
  EXPECT_EQ(Evaluate(1.1, -0.3), serial);
}

// The loop's turns give every run once, whatever the team; with run costs
// rising through the series (cost r for run r) and the runs making an even
// number of whole passes of the team, every thread carries the same total.
TEST(ObjectiveRunOfTurn, EveryRunHasOneTurnAndRisingCostsBalance) {
  for (int32_t runs = 1; runs <= 40; ++runs) {
    for (int32_t team = 1; team <= 9; ++team) {
      // Runs are numbered from 1 and turns from 0; the extra element lets run index the vector
      // directly, with element 0 unused.
      std::vector<int32_t> turns(static_cast<size_t>(runs) + 1, 0);
      for (int32_t turn = 0; turn < runs; ++turn) {
        const int32_t run = ObjectiveRunOfTurn(turn, team, runs);
        ASSERT_GE(run, 1) << runs << " runs, team " << team;
        ASSERT_LE(run, runs) << runs << " runs, team " << team;
        ++turns[static_cast<size_t>(run)];
      }
      for (int32_t run = 1; run <= runs; ++run) EXPECT_EQ(turns[static_cast<size_t>(run)], 1) << runs << " " << team;
    }
  }
  // Each pair gives an even number of passes: 32 runs on 8 threads make 4, and 30 on 5 make 6.
  // With an odd number the last pass has no partner to even it out.
  for (const auto& [runs, team] : {std::pair{32, 8}, std::pair{32, 4}, std::pair{12, 3}, std::pair{30, 5}}) {
    std::vector<int32_t> load(static_cast<size_t>(team), 0);
    for (int32_t turn = 0; turn < runs; ++turn)
      load[static_cast<size_t>(turn % team)] += ObjectiveRunOfTurn(turn, team, runs);
    // Multiplying the share by the team size, not dividing the total, keeps integer division from
    // hiding a remainder.
    for (const int32_t share : load) EXPECT_EQ(share * team, runs * (runs + 1) / 2) << runs << " runs, team " << team;
  }
}

TEST_F(GoodnessOfFit, AStopDuringTheLoopReturnsZeroAndSkipsLaterRuns) {
  // One thread makes the outcome definite: with more, run 3 could already be under way when run 2
  // asks to stop.
  omp_set_num_threads(1);
  // Copied before the hook is replaced, so the wrapper can still call the fixture's run function
  // and its counter.
  const auto analytic = OBJECTIVE::RUNSIMULATIONHOOK;
  OBJECTIVE::RUNSIMULATIONHOOK = [&](int32_t run, std::span<const double> x) {
    analytic(run, x);
    if (run == 2) COMMON_UNCLASSIFIED::STOPWANTED = 1;
  };
  EXPECT_EQ(Evaluate(1.0, 0.0), 0.0);
  EXPECT_EQ(simulated.load(), 2);
  // Run 2 was simulated but not scored, because the stop came before its residuals were added;
  // only run 1's 12 points are counted.
  EXPECT_EQ(FITINFO::GRAND_TOTAL_COUNT, Expected(1.0, 0.0, 1).count);
  std::vector<double> fvec(4, 0.0);
  int32_t iflag = 1;
  // STOPWANTED is still 1 here. The stop is reported through iflag = −1, because a criterion of 0
  // alone would look like a perfect fit.
  FITFCN(4, 2, std::vector<double>{1.0, 0.0}, fvec, iflag);
  EXPECT_EQ(iflag, -1);
}

TEST_F(GoodnessOfFit, ASimulationScoresNothingAndKeepsTheGridAsDataRadii) {
  FITINFO::SIMULATION = 1;
  Evaluate(1.0, 0.0);
  FITINFO::SIMULATION = 0;
  // Without scoring, the total is one for each run, 3 here, where a fit would count 66 points.
  EXPECT_EQ(FITINFO::GRAND_TOTAL_COUNT, kAnalyticRuns);
  // The data radii set up earlier are replaced by the grid: point 2 becomes 6.05, where the
  // fixture had put 6.32 for run 2.
  for (int32_t i = 1; i <= kAnalyticPoints; ++i) EXPECT_EQ(SCANDATA::RADII(i, 1, 2), OBJECTIVE::SIMRADIUS(i, 1, 2));
  EXPECT_NEAR(OBJECTIVE::SIMRADIUS(kGridPoints, 1, 1), kAnalyticBase, 1e-12);
  EXPECT_NEAR(OBJECTIVE::SIMRADIUS(2, 1, 1), kAnalyticMeniscus + 0.05, 1e-12);
}

// The weighted linear least-squares solution in A and B is the minimum that
// Levenberg-Marquardt on the residual function must reach.
TEST_F(GoodnessOfFit, LevenbergMarquardtOnTheResidualFunctionReachesTheLeastSquaresMinimum) {
  // Normal equations of Σ w·(c·(A + B·R) − obs)², c = −P·r·w.
  double saa = 0, sab = 0, sbb = 0, sa = 0, sb = 0;
  for (int32_t r = 1; r <= kAnalyticRuns; ++r) {
    for (int32_t p = 1; p <= kAnalyticPairs; ++p) {
      for (int32_t w = 1; w <= Wavelengths(r); ++w) {
        for (int32_t i = First(r, p); i <= Last(r, p); ++i) {
          const double c = -kAnalyticPairs * r * w, R = DataRadius(r, i), wt = Weight(r, w, p, i),
                       y = Observed(r, w, p, i);
          saa += wt * c * c;
          sab += wt * c * c * R;
          sbb += wt * c * c * R * R;
          sa += wt * c * y;
          sb += wt * c * R * y;
        }
      }
    }
  }
  const double det = saa * sbb - sab * sab;
  // Cramer's rule for the two equations saa·A + sab·B = sa and sab·A + sbb·B = sb. The determinant
  // is nonzero because the data lie at more than one radius.
  const double a = (sa * sbb - sb * sab) / det, b = (saa * sb - sab * sa) / det;

  const int32_t m = MINIMISERS::NRESIDUALS;
  std::vector<double> x{0.0, 0.0}, diag(2, 1.0), qtf(2);
  std::vector<int32_t> ipvt(2);
  double fbest = 0.0;
  int32_t bestCount = 0;
  // x is the starting point (0, 0) on entry and holds the solution on return, so the exact minimum
  // is worked out separately beforehand.
  brunvel::LMFIT(FITFCN, m, 2, x, 1e-12, 1e-12, 0.0, 400, 0.0, diag, 1, 100.0, 0, fbest, bestCount, ipvt, qtf);
  EXPECT_NEAR(x[0], a, 1e-8);
  EXPECT_NEAR(x[1], b, 1e-8);
  EXPECT_NEAR(x[0], 1.5, 0.05);
  // The total weight does not depend on A and B, so the least sum of squares is also the least
  // criterion. fbest is compared as that criterion, a root mean square, and not as the sum.
  EXPECT_NEAR(fbest, std::sqrt(Expected(a, b).sum / Expected(a, b).weight), 1e-10);
}

// The thread diagnostics of the fit thread before the loop over runs and of
// a loop thread at the start of its run.
TEST(ObjectiveDiagnostics, TraceNamesThePlaceTheThreadAndTheRuntimeCounts) {
  // The functions installed below capture local variables by reference, so the table must get its
  // earlier entries back when the test ends.
  brunvel::testing::ScopedTable<brunvel::LogServices> scoped(brunvel::logServices());
  std::vector<std::string> traced;
  brunvel::logServices().trace = [&](std::string_view line) { traced.emplace_back(line); };
  brunvel::logServices().stackSpaceAvailable = [] { return int64_t{65536}; };
  FITINFO::GNLOG = 0;
  // Run 0 stands for the fit thread before the loop and gives the "Loc A" line without a run
  // number; a positive number gives "Loc B" with iRun.
  ObjectiveThreadsTrace(0);
  ObjectiveThreadsTrace(3);
  // A sink that shows nothing now, and no text log: no text is made.
  int stackReadings = 0;
  brunvel::logServices().stackSpaceAvailable = [&stackReadings] {
    ++stackReadings;
    return int64_t{65536};
  };
  brunvel::logServices().traceOn = [] { return false; };
  ObjectiveThreadsTrace(3);
  // Counting the stack readings shows that the values are not even gathered when nobody would see
  // the line, which an empty trace alone could not prove.
  EXPECT_EQ(stackReadings, 0);
  ASSERT_EQ(traced.size(), 2u);
  // Outside a parallel region the thread is alone: one thread, number 0.
  for (const auto& [line, head] :
       {std::pair{traced[0], std::string("Loc A, Th0: Stack avail=65536 KMP_Stacksize=")},
        std::pair{traced[1], std::string("Loc B, Th0: iRun=3 Stack avail=65536 KMP_Stacksize=")}}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(line.rfind(head, 0), 0u);
    EXPECT_NE(line.find(" nThreads=1 nMaxThreads="), std::string::npos);
    EXPECT_NE(line.find(" nThreadLimit="), std::string::npos);
    EXPECT_NE(line.find(" nProcessors="), std::string::npos);
    // The expected ending is 16 characters long including its leading space, so this also checks
    // that nothing follows the last count.
    EXPECT_EQ(line.substr(line.size() - 16), " nThreadsInUse=1");
  }
}

}  // namespace
