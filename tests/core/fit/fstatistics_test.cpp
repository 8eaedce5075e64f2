// The F-statistics driver against models of F behind the refit table: a
// quadratic profile, the exact least-squares profile of a straight line with
// its textbook limits, direction switches, invalid targets and a stop.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/data/values/core_capacities.h"
#include "core/data/records/fit_status.h"
#include "core/fit/fit_criterion.h"
#include "core/fit/lm_fit.h"
#include "core/fit/minimiser_records.h"
#include "core/fit/minimiser_start.h"
#include "core/fit/simplex_fit.h"
#include "core/fit/status_table.h"
#include "core/output/output_names.h"
#include "tests/core/fit/fstat_search_fixture.h"

namespace fstat_test {
namespace {

// F(v) = F0 + a (v - best)^2 for every parameter, a differing per parameter.
class QuadraticProfile : public FStatSearchTest {
 protected:
  void SetUp() override {
    FStatSearchTest::SetUp();
    Build(best, 20);
    InstallModel([this](const PARAMETERDATATYPE& held, std::span<double> free) {
      for (double& v : free) v = 0.0;
      // The record's ID finds the right best value here. Its position would not, because the held
      // record is moved to the last place for the search.
      const double d = held.VALUE - best[static_cast<size_t>(held.ID - 1)];
      return CriterionOfF(F0() + Curvature(held.ID) * d * d);
    });
  }
  // F where the held value equals its best value. The sum of squares is then the best fit's, but
  // it is divided by N - 2 instead of N - 3 degrees of freedom, so F starts below 1: 17/18 = 0.944
  // for 20 points.
  double F0() const { return (N - 3.0) / (N - 2.0); }
  // The two curvatures take the search down different paths. For P1 the first step of 0.2 gives F
  // = 0.964, so the bracket must widen. For P2 the first step of 0.3 gives 0.944 + 40 x 0.09 =
  // 4.54, already past the target of 2.
  static double Curvature(int32_t id) { return id == 2 ? 40.0 : 0.5; }
  // Solves F(v) = 2 for v on the side given by dir, -1 or +1. For P1 the distance is sqrt((2 -
  // 0.944) / 0.5) = 1.453, so its limits are near 0.547 and 3.453.
  double Expected(int32_t id, int dir) const {
    return best[static_cast<size_t>(id - 1)] + dir * std::sqrt((2.0 - F0()) / Curvature(id));
  }
  double FOf(int32_t id, double v) const {
    const double d = v - best[static_cast<size_t>(id - 1)];
    return F0() + Curvature(id) * d * d;
  }
  std::vector<double> best{2.0, -3.0, 5.0};

 public:
  // Run is protected in the fixture, and the free function LogOfRun needs a way to start a search.
  void RunForLog() { Run(0.1); }
};

TEST_F(QuadraticProfile, LimitsMeetTheTargetWithinTriesAndLeaveTheTableAsItWas) {
  // A byte copy of all records and names. The search exchanges records and changes held values as
  // it goes, and this catches a field that was not put back.
  const auto before = RecordBytes();
  // The marker 17 is no position in a table of three, so finding it afterwards would mean the
  // order was not rebuilt.
  COMMON_PARAMETERS::REPORTORDER.fill(17);
  Run(0.1);
  for (int32_t id = 1; id <= 3; ++id) {
    const auto i = static_cast<size_t>(id - 1);
    SCOPED_TRACE(id);
    EXPECT_DOUBLE_EQ(targets[i], 2.0);
    // The precision setting is scaled by the target's distance from 1, so the tolerance is 1e-4
    // for a target of 2.
    const double tol = 1e-4 * (2.0 - 1.0);
    EXPECT_LE(std::fabs(FOf(id, lower[i]) - 2.0), tol);
    EXPECT_LE(std::fabs(FOf(id, upper[i]) - 2.0), tol);
    EXPECT_NEAR(lower[i], Expected(id, -1), 1e-3);
    EXPECT_NEAR(upper[i], Expected(id, +1), 1e-3);
    EXPECT_EQ(lowerFailed[i], 0);
    EXPECT_EQ(upperFailed[i], 0);
  }
  // Three parameters in two directions make six limits, each with its tries and one refit more.
  EXPECT_LE(refits, 6 * (16 + 1));
  EXPECT_EQ(RecordBytes(), before);
  EXPECT_EQ(COMMON_PARAMETERS::NPARAMS, 3);
  EXPECT_NE(COMMON_PARAMETERS::REPORTORDER(1), 17) << "the report order is rebuilt";
  const std::string table = StatusTableText();
  EXPECT_NE(table.find("P1\t-\t16\t"), std::string::npos) << table;
  EXPECT_NE(table.find("Converged"), std::string::npos);
}

// Even with 0 tries a limit may take one refit. A limit that misses the target within its tries is
// flagged 1, so the flag is compared with F worked out from the reported limit itself.
TEST_F(QuadraticProfile, EachLimitTakesAtMostTheTriesAllowedPlusOne) {
  for (int tries : {0, 1, 3}) {
    SCOPED_TRACE(tries);
    Build(best, 20);
    // Must follow Build, which sets the tries back to 16. Build does not clear the refit counter,
    // so that is done by hand.
    DATAXFERCONTROL::XF_TRIESMAX = tries;
    refits = 0;
    Run(0.1);
    EXPECT_LE(refits, 6 * (tries + 1));
    for (size_t i = 0; i < 3; ++i) {
      const bool met = std::fabs(FOf(static_cast<int32_t>(i + 1), upper[i]) - 2.0) <= 1e-4;
      EXPECT_EQ(upperFailed[i], met ? 0 : 1);
    }
  }
}

TEST_F(QuadraticProfile, DeveloperOptionsSearchOneDirectionOnly) {
  FITINFO::DEVELOPEROPTIONS(12) = true;
  Run(0.1);
  // -7 is what Build fills the result arrays with, so it marks an entry the search never wrote.
  // The failure flag is untouched too: a direction left out is not a failed one.
  EXPECT_EQ(lower[0], -7.0);
  EXPECT_EQ(lowerFailed[0], -7);
  EXPECT_NEAR(upper[0], Expected(1, +1), 1e-3);
  EXPECT_NE(StatusTableText().find("P1\t-\n"), std::string::npos) << StatusTableText();

  // Build clears the developer options. Without it option 12 would still be on beside 13, and
  // neither direction would be searched.
  Build(best, 20);
  FITINFO::DEVELOPEROPTIONS(13) = true;
  Run(0.1);
  EXPECT_NEAR(lower[1], Expected(2, -1), 1e-3);
  EXPECT_EQ(upper[1], -7.0);
}

TEST_F(QuadraticProfile, ParametersWithoutSettingsOrWithAnInvalidTargetAreNotSearched) {
  // An initial guess of 0 takes the parameter out of the search: its target is NO_VALUE, its
  // limits are not written and it gets no row in the status table.
  COMMON_PARAMETERS::PARAMTABLE(2).FINITIALGUESS.VALUE = 0.0;
  Run(0.1);
  EXPECT_EQ(targets[1], NO_VALUE);
  EXPECT_EQ(lower[1], -7.0);
  EXPECT_EQ(StatusTableText().find("P2"), std::string::npos);

  // A target of 1 or less, or one that is not a number, is refused before the first refit. Unlike
  // a parameter left out, these limits are flagged as failed, but the limit values themselves stay
  // unwritten.
  for (double user : {0.0, 1.0, std::nan("")}) {
    Build(best, 20);
    M::fUserValue = user;
    refits = 0;
    Run(0.1);
    EXPECT_EQ(refits, 0);
    EXPECT_EQ(lower[0], -7.0);
    EXPECT_EQ(lowerFailed[0], 1);
    EXPECT_EQ(upperFailed[2], 1);
  }

  Build(best, 3);  // N - p = 0: nothing is done
  Run(0.1);
  EXPECT_EQ(targets[0], -7.0);
}

// No F ratio exists without a degree of freedom or with a best fit that meets
// every point: the search says why and refits nothing, and a refit reached
// anyway stops the fit by name rather than dividing by zero.
TEST_F(QuadraticProfile, NoDegreeOfFreedomOrAPerfectBestFitIsNamedAndNeverDivided) {
  struct Case {
    int32_t points;
    double rmsd;
    const char* reason;
  };
  // The first two cases leave 3 - 3 = 0 and 2 - 3 = -1 degrees of freedom. The third has points
  // enough, but its best-fit sum of squares, the divisor of F, is 0.
  for (const Case& c : {Case{3, 0.1, "3 data points for 3 fitted parameters"}, Case{2, 0.1, "2 data points"},
                        Case{20, 0.0, "sum of squares is 0"}}) {
    SCOPED_TRACE(c.points);
    Build(best, c.points);
    refits = 0;
    Run(c.rmsd);
    EXPECT_EQ(refits, 0);
    EXPECT_EQ(lower[0], -7.0);
    EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 0) << "the fit itself stands";
    const std::string status = FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1);
    EXPECT_NE(status.find("F-statistics limits were not computed"), std::string::npos) << status;
    EXPECT_NE(status.find(c.reason), std::string::npos) << status;
  }

  Build(best, 20);
  M::nDataPoints = 20;
  M::bestFitChi2 = 0.0;
  // A known value in place of an earlier F, to show that the refused refit does not overwrite it.
  M::fLast = 1.5;
  COMMON_PARAMETERS::NPARAMS = 2;
  refits = 0;
  brunvel::FSTAT_REFIT(1);
  EXPECT_EQ(refits, 0);
  EXPECT_EQ(M::fLast, 1.5);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 1);
  EXPECT_NE(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1).find("sum of squares is 0"), std::string::npos);
}

TEST_F(QuadraticProfile, AStopAtTheFirstRefitRestoresTheTableAndClosesTheLog) {
  const auto dir = std::filesystem::temp_directory_path() / "brunvel_fstat_stop";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  OUTPUTNAMES::OUTPUTBASE = (dir / "run").string();
  OUTPUTNAMES::OUTPUTNUMBER = 7;
  FITINFO::FSLOG = true;
  // Raises the stop flag from inside the first refit. The F of 1.5 it returns is an ordinary value
  // below the target, so the stop alone must end the search.
  InstallModel([this](const PARAMETERDATATYPE&, std::span<double>) {
    COMMON_UNCLASSIFIED::STOPWANTED = 1;
    return CriterionOfF(1.5);
  });
  const auto before = RecordBytes();
  Run(0.1);
  EXPECT_EQ(refits, 1);
  EXPECT_EQ(lower[0], -7.0) << "a stopped limit is not stored";
  EXPECT_EQ(upper[0], -7.0);
  EXPECT_EQ(lower[1], -7.0);
  // The second parameter was never reached, so even its failure flag keeps the fill value.
  EXPECT_EQ(lowerFailed[1], -7);
  EXPECT_EQ(RecordBytes(), before);
  EXPECT_EQ(COMMON_PARAMETERS::NPARAMS, 3);
  // The output number is padded to three digits in the file name, so 7 becomes 007.
  std::ifstream in(dir / "run_FStatLog007.txt");
  std::stringstream text;
  text << in.rdbuf();
  // N is the refit's degrees of freedom, 20 - 2 = 18, and M the best fit's, 20 - 3 = 17.
  EXPECT_NE(text.str().find("Fix param 1(P1) N=18 M=17"), std::string::npos) << text.str();
  // The footnotes are the last thing written to a log, so finding them shows that a stopped search
  // still finishes its file.
  EXPECT_NE(text.str().find("\xB2 The reason the fitter terminated:\n    0 Unknown reason.\n    1 Converged.\n"
                            "    2 Maximum iterations exceeded."),
            std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST_F(QuadraticProfile, ALevenbergMarquardtRefitWithoutMemoryStopsTheSearchAndSaysSo) {
  // Method 2 sends the refits to the levenbergMarquardt entry, so the simplex model installed by
  // SetUp is not called.
  FITINFO::FITMETHOD = 2;
  brunvel::FStatRefitTable().levenbergMarquardt = [this](double&, int32_t&, int32_t&) {
    ++refits;
    // A negative code reports that memory ran out. The status message shows it without the sign,
    // as 7.
    MINIMISERS::LMINFO = -7;
  };
  Run(0.1);
  EXPECT_EQ(refits, 1);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED, 1);
  EXPECT_EQ(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1),
            "\bMemory allocation failure during Levenberg-Marquardt fitting for F-statistic. Code 7");
}

// y = a + b x with seeded noise; the refit of a straight line with one
// coefficient held is exact: S(v) = S_min + (v - v^)^2 / c.
class StraightLine : public FStatSearchTest {
 protected:
  void SetUp() override {
    FStatSearchTest::SetUp();
    // The seed is fixed so that runs repeat. The expected limits are worked out from the same
    // points, so they hold for whatever noise the library's distribution draws.
    std::mt19937 random(5);
    std::normal_distribution<double> noise(0.0, 0.3);
    for (int k = 0; k < 20; ++k) {
      xs.push_back(0.5 * k);
      ys.push_back(1.5 + 0.8 * xs.back() + noise(random));
    }
    const double n = 20.0;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t k = 0; k < xs.size(); ++k) {
      sx += xs[k], sy += ys[k], sxx += xs[k] * xs[k], sxy += xs[k] * ys[k];
    }
    // Determinant of the normal equations. The x values 0 to 9.5 give sx = 95 and sxx = 617.5, so
    // det = 20 x 617.5 - 95 x 95 = 3325, cA is about 0.1857 and cB about 0.0060.
    const double det = n * sxx - sx * sx;
    b = (n * sxy - sx * sy) / det;
    a = (sy - b * sx) / n;
    cA = sxx / det;  // diagonal of (X^T X)^-1
    cB = n / det;
    Build({a, b}, 20);
    FITINFO::FITTYPE = 1;
    InstallModel([this](const PARAMETERDATATYPE& held, std::span<double> free) {
      double sum = 0.0, other = 0.0;
      // Tests the ID because the held record sits in the last place whichever coefficient it is.
      // Only one coefficient is free, so its least-squares value has a closed form and the profile
      // carries no minimiser error.
      if (held.ID == 1) {  // a held: b = sum x (y - a) / sum x^2
        double num = 0, den = 0;
        for (size_t k = 0; k < xs.size(); ++k) num += xs[k] * (ys[k] - held.VALUE), den += xs[k] * xs[k];
        other = num / den;
        for (size_t k = 0; k < xs.size(); ++k) sum += std::pow(ys[k] - held.VALUE - other * xs[k], 2);
      } else {  // b held: a = mean(y - b x)
        for (size_t k = 0; k < xs.size(); ++k) other += (ys[k] - held.VALUE * xs[k]) / xs.size();
        for (size_t k = 0; k < xs.size(); ++k) sum += std::pow(ys[k] - other - held.VALUE * xs[k], 2);
      }
      free[0] = other;
      return Criterion(sum, 1);
    });
  }
  // The fit's criterion of a sum of squares with `fitted` free coefficients.
  double Criterion(double sum, int32_t fitted) const {
    // The label is only there because the call needs somewhere to write the criterion's name; it
    // is not used.
    brunvel::FixedText<20> label;
    return FITCRITERION_VALUE(sum, N, fitted, static_cast<double>(N), label);
  }
  double Smin() const {
    double s = 0;
    for (size_t k = 0; k < xs.size(); ++k) s += std::pow(ys[k] - a - b * xs[k], 2);
    return s;
  }
  // Residual k of the line with the held coefficient at its value and the other one at free.
  double Residual(const PARAMETERDATATYPE& held, double free, size_t k) const {
    // The free value is the slope when the intercept is held and the intercept when the slope is
    // held.
    const double intercept = held.ID == 1 ? held.VALUE : free;
    const double slope = held.ID == 1 ? free : held.VALUE;
    return ys[k] - intercept - slope * xs[k];
  }
  // Both coefficients' limits found, at the textbook interval best +- t s sqrt(c)
  // with s^2 = S_min / 18.
  void ExpectTextbookLimits(double t) const {
    const double s = std::sqrt(Smin() / 18.0);
    for (auto [i, best, c] : {std::tuple{size_t{0}, a, cA}, std::tuple{size_t{1}, b, cB}}) {
      SCOPED_TRACE(i);
      const double half = t * s * std::sqrt(c);
      EXPECT_EQ(lowerFailed[i], 0);
      EXPECT_EQ(upperFailed[i], 0);
      // The search stops within 1e-4 x (target - 1), about 1.8e-5 in F. At the limit F changes by
      // 2 t^2 / 19 = 0.46 per half-width, so the limit can be off by about 4e-5 of the half-width,
      // inside the 2e-4 allowed.
      EXPECT_NEAR(lower[i], best - half, 2e-4 * half);
      EXPECT_NEAR(upper[i], best + half, 2e-4 * half);
    }
  }
  std::vector<double> xs, ys;
  double a = 0, b = 0, cA = 0, cB = 0;
};

TEST_F(StraightLine, LimitsAreTheTextbookConfidenceInterval) {
  const double t = 2.10092204024096;  // Student t, 0.975 quantile, 18 degrees of freedom
  // The target that turns the search into the t interval. At best +- t s sqrt(c) the sum of
  // squares is S_min (1 + t^2 / 18). Divided by 19 degrees of freedom, and by S_min / 18 for the
  // best fit, that gives (18 + t^2) / 19, about 1.1797.
  const double target = (18.0 + t * t) / 19.0;
  M::fUserValue = target;
  Run(std::sqrt(Smin() / 20.0));
  const double fTolOf = 1e-4 * (target - 1.0);
  for (auto [i, best, c] : {std::tuple{size_t{0}, a, cA}, std::tuple{size_t{1}, b, cB}}) {
    SCOPED_TRACE(i);
    // F from the profile: (S(v) / 19) / (S_min / 18).
    for (double v : {lower[i], upper[i]}) {
      const double f = ((Smin() + (v - best) * (v - best) / c) / 19.0) / (Smin() / 18.0);
      // The small extra factor allows for rounding, since F is worked out here by another route
      // than in the search.
      EXPECT_LE(std::fabs(f - target), fTolOf * 1.0000001);
    }
  }
  ExpectTextbookLimits(t);
}

// Root-mean-square deviation, variance and reduced chi-square all stand for
// the same sum of squares, so the limits must not depend on which the fit
// minimised.
TEST_F(StraightLine, EveryCriterionOfSquaresGivesTheTextbookLimits) {
  const double t = 2.10092204024096;
  M::fUserValue = (18.0 + t * t) / 19.0;
  for (const int32_t criterion : {1, 3, 4}) {
    SCOPED_TRACE(criterion);
    // Set before Run, so that the best fit's criterion and those of the refits are of the same
    // kind. The table needs no rebuilding between passes because a search leaves it as it found
    // it.
    FITINFO::FITTYPE = criterion;
    // The best fit has two free coefficients and each refit one, so the count passed here differs
    // from the model's.
    Run(Criterion(Smin(), 2));
    ExpectTextbookLimits(t);
  }
}

TEST_F(StraightLine, RealLevenbergMarquardtRefitsGiveTheSameLimits) {
  const double t = 2.10092204024096;
  M::fUserValue = (18.0 + t * t) / 19.0;
  FITINFO::FITMETHOD = 2;
  auto& table = brunvel::FStatRefitTable();
  table.setUp = [](int32_t trial, int32_t) {
    const int32_t n = COMMON_PARAMETERS::NPARAMS;
    std::vector<double> start;
    // The refit has already put its start values in PARAMS, in the order of the exchanged table.
    for (int32_t i = 1; i <= n; ++i) start.push_back(COMMON_PARAMETERS::PARAMS(i, 1));
    MINIMISERS::NRESIDUALS = 20;
    // LMFIT_SETUP returns true on success, while the table's set-up reports success as 0.
    return brunvel::LMFIT_SETUP(trial, n, start) ? 0 : 1;
  };
  table.levenbergMarquardt = [this](double& criterion, int32_t& evaluations, int32_t& iterations) {
    const PARAMETERDATATYPE& held = COMMON_PARAMETERS::PARAMTABLE(M::nParamsActual);
    // Fills one residual per point and returns their root mean square, the same measure as the
    // best-fit value given to Run, so that the two can be compared as F.
    auto residuals = [&](int32_t, int32_t, std::span<const double> free, std::span<double> r, int32_t&) {
      double sum = 0.0;
      for (size_t k = 0; k < xs.size(); ++k) {
        r[k] = Residual(held, free[0], k);
        sum += r[k] * r[k];
      }
      return std::sqrt(sum / N);
    };
    std::vector<double> diag(1, 1.0), qtf(1);
    std::vector<int32_t> pivots(1);
    brunvel::LMFIT(residuals, 20, 1, {MINIMISERS::STARTPOINT.data(), 1}, 1e-14, 1e-14, 0.0, 2000, 0.0, diag, 1, 100.0,
                   0, criterion, evaluations, pivots, qtf);
    iterations = 1;
    ++refits;
  };
  Run(std::sqrt(Smin() / 20.0));
  EXPECT_GT(refits, 0);
  ExpectTextbookLimits(t);
}

TEST_F(StraightLine, RealSimplexRefitsGiveTheSameLimits) {
  const double t = 2.10092204024096;
  M::fUserValue = (18.0 + t * t) / 19.0;
  FITINFO::FITMETHOD = 1;
  COMMON_PARAMETERS::SIMPLEXINITMETHOD = 1;
  // The search compares F with its target to about 1.8e-5, so the simplex has to settle far more
  // closely than that before its criterion is of use.
  COMMON_PARAMETERS::RELSTDDEVTOEXIT = 1e-13;
  auto& table = brunvel::FStatRefitTable();
  // SIMPLEXSTART reports nothing here, so the set-up always counts as successful.
  table.setUp = [](int32_t, int32_t) {
    brunvel::SIMPLEXSTART();
    return 0;
  };
  table.simplex = [this](int32_t trial, std::span<double> end, double& criterion, int32_t& evaluations,
                         int32_t& iterations, int32_t& status) {
    const PARAMETERDATATYPE& held = COMMON_PARAMETERS::PARAMTABLE(M::nParamsActual);
    auto rmsd = [&](int32_t, std::span<const double> free) {
      double sum = 0.0;
      for (size_t k = 0; k < xs.size(); ++k) sum += std::pow(Residual(held, free[0], k), 2);
      return std::sqrt(sum / N);
    };
    int32_t bestIteration = 0;
    brunvel::SIMPLEXFIT(trial, rmsd, 5000, bestIteration, end, criterion, evaluations, status);
    iterations = bestIteration;
    ++refits;
  };
  Run(std::sqrt(Smin() / 20.0));
  EXPECT_GT(refits, 0);
  ExpectTextbookLimits(t);
  // Put back by hand, because neither Build nor the fixture's TearDown touches these two settings.
  COMMON_PARAMETERS::SIMPLEXINITMETHOD = 0;
  COMMON_PARAMETERS::RELSTDDEVTOEXIT = 0.0;
}

}  // namespace
}  // namespace fstat_test

namespace fstat_test {
namespace {

// The log of the run in dir, with or without the detail lines.
std::string LogOfRun(QuadraticProfile& test, bool detail, const std::filesystem::path& dir) {
  // Starts from an empty directory, so the log read back can only be the one written by this run.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  OUTPUTNAMES::OUTPUTBASE = (dir / "run").string();
  OUTPUTNAMES::OUTPUTNUMBER = 3;
  // The logging switch, the detail option and the tries are all reset by Build, so they are set
  // here, after the fixture's SetUp.
  FITINFO::FSLOG = true;
  FITINFO::DEVELOPEROPTIONS(3) = detail;
  // Few enough tries for P1 to fail. Its far limit moves out by 0.2, 0.4, 0.8 and 1.6, and only
  // the fourth passes the target, which lies at 1.453. Too little is left to close in on it, and
  // the log must say so.
  DATAXFERCONTROL::XF_TRIESMAX = 4;
  test.RunForLog();
  std::ifstream in(dir / "run_FStatLog003.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove_all(dir);
  return text.str();
}

TEST_F(QuadraticProfile, LogHoldsBestFitTargetHeadingPointsAndFootnotes) {
  const std::string log = LogOfRun(*this, true, std::filesystem::temp_directory_path() / "brunvel_fstat_log");
  // The numbers follow from the model: chi^2 is 0.1 squared x 20 / 17 = 0.0117647, and F at 1.8 is
  // 17/18 + 0.5 x 0.04 = 0.96444. P3 is listed before P2 because holding P1 exchanges it with the
  // last record.
  const std::string expected[] = {
      "Best fit RMSD for 3 params= 1.0000000000000001E-01 chi^2= 1.1764705882352943E-02\n"
      "  1 (P1): 2.0000000000000000E+00  2 (P2):-3.0000000000000000E+00  3 (P3): 5.0000000000000000E+00\n",
      "Fix param 1(P1) N=18 M=17  Prob=  0.95000  FTest=  2.00000000000 (  1.99990000000   2.00010000000)\n"
      "Pt#    Func\xB9 X\xB2  Fixed P1                 RMSD                     F=chi^2/bestFit_chi^2"
      "                  P3                        P2\n"
      "Initial inc =  -2.0000000000000001E-01\nCloser: nearLimit =   2.0000000000000000E+00\n",
      "Fit result: param =   1.8000000000000000E+00 F =   9.6444444444444444E-01\n"
      "  2       1  1   1.8000000000000000E+00   1.0105327657172901E-01   9.6444444444444444E-01",
      "Desired F cannot be achieved because function is too sensitive to parameter changes\n"
      "Dir+ Best(3)      2.0000000000000000E+00   1.0000000000000001E-01   9.4444444444444453E-01"
      "   5.0000000000000000E+00  -3.0000000000000000E+00\n",
      "Enter Brent: x1=",
      "Fix param 3(P3)",
      "\n\n\xB9 The number of function evaluations\n\xB2 The reason the fitter terminated:\n    0 Unknown reason.\n"
      "    1 Converged.\n    2 Maximum iterations exceeded.\n"};
  size_t at = 0;
  for (const std::string& part : expected) {
    // Each search begins where the last match ended, so the parts must come in this order. After a
    // miss the position stays, and the remaining parts are still checked.
    const size_t found = log.find(part, at);
    EXPECT_NE(found, std::string::npos) << part;
    if (found != std::string::npos) at = found + part.size();
  }
  EXPECT_EQ(at, log.size()) << "the footnotes end the log";

  // The same search without the detail option: the working lines must go, while the point rows and
  // the message about a missed target stay.
  const std::string plain = LogOfRun(*this, false, std::filesystem::temp_directory_path() / "brunvel_fstat_log");
  for (const char* detail : {"Initial inc", "Fit result", "Enter Brent", "Starting values", "Normal case"})
    EXPECT_EQ(plain.find(detail), std::string::npos) << detail;
  EXPECT_NE(plain.find("  2       1  1   1.8000000000000000E+00"), std::string::npos);
  EXPECT_NE(plain.find("Desired F cannot be achieved"), std::string::npos);
}

// The criterion column and the best-fit block name the criterion the refits
// report: a fit that minimised reduced chi-square logs chi-square there.
TEST_F(QuadraticProfile, LogNamesTheFitCriterionItsColumnHolds) {
  // Set after SetUp, because Build chooses criterion 1. The model's numbers do not change, so only
  // the wording of the log is tested.
  FITINFO::FITTYPE = 4;
  const std::string log = LogOfRun(*this, false, std::filesystem::temp_directory_path() / "brunvel_fstat_chi2_log");
  EXPECT_NE(log.find("Best fit Chi^2 for 3 params="), std::string::npos) << log;
  EXPECT_NE(log.find("Pt#    Func\xB9 X\xB2  Fixed P1                 Chi^2                    F=chi^2/bestFit_chi^2"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("RMSD"), std::string::npos);
}

}  // namespace
}  // namespace fstat_test
