// The steps of one limit search taken alone: the refit's start point, the
// opening and moving of the bracket with its plot marks, and the exits of the
// root search that make no refit.
#include <gtest/gtest.h>

#include <cmath>

#include "core/data/values/core_capacities.h"
#include "core/data/records/fit_status.h"
#include "core/fit/fstat_bracket.h"
#include "core/fit/fstat_root_search.h"
#include "core/fit/objective_state.h"
#include "tests/core/fit/fstat_search_fixture.h"

namespace fstat_test {
namespace {

using brunvel::FSTAT_BRACKETUPDATE;
using brunvel::FSTAT_ROOTSEARCH;

// Three parameters, the third held at position 3 after the exchange.
class SearchSteps : public FStatSearchTest {
 protected:
  void SetUp() override {
    FStatSearchTest::SetUp();
    Build({10.0, 20.0, 30.0}, 20);
    FSTAT_ARRAYS_ALLOCATE(3);
    // Offsets on the plot and the refit's start values are taken from these saved values, so they
    // must agree with the best values given to Build.
    for (int32_t i = 1; i <= 3; ++i) M::paramBestValSave(i) = 10.0 * i;
    M::nParamsActual = 3;
    // The held parameter is already the last one, so these tests need no exchange of records
    // before they call a step.
    M::iParamFix = 3;
    M::fToMatch(3) = 2.0;
    M::fTol = 0.001;
    M::triesMax = 16;
    M::tryCount = 0;
    // Slot 0 of x and y belongs to the best fit itself, so the first recorded refit goes to slot
    // 1.
    M::nPlotPoints = 1;
    M::nLowerPoints = 0;
    M::statusRow = 1;
    // One of the three parameters is held, which leaves two for the refit to vary.
    COMMON_PARAMETERS::NPARAMS = 2;
    x.assign(40, 0.0);
    y.assign(40, 0.0);
  }
  void TearDown() override {
    FSTAT_ARRAYS_FREE();
    // The stage-one test switches this check on, and the base class does not switch it off.
    OBJECTIVE::PARAMLIMITCHECK = 0;
    FStatSearchTest::TearDown();
  }
  PARAMETERDATATYPE& Held() { return COMMON_PARAMETERS::PARAMTABLE(3); }
  // Records a refit at v with F ratio f.
  int32_t Record(double v, double f) {
    Held().VALUE = v;
    M::fLast = f;
    int32_t done = -1;
    FSTAT_BRACKETUPDATE(x, y, done);
    return done;
  }
  std::vector<double> x, y;
};

TEST_F(SearchSteps, RefitStartsFromTheSavedBestValuesInTheMinimisersCoordinates) {
  std::vector<double> source{10.0, 20.0, 30.0}, start(2), lo(2), hi(2);
  // The logarithm belongs to the record at position 1, whichever source value is put there. So 30
  // starts as log(30) in the first call and 10 as log(10) in the second, and the limits 1 and 1000
  // become 0 and log(1000).
  COMMON_PARAMETERS::PARAMTABLE(1).USELOG = true;
  COMMON_PARAMETERS::PARAMTABLE(1).PARAMLIMITLO = 1.0;
  COMMON_PARAMETERS::PARAMTABLE(1).PARAMLIMITHI = 1000.0;
  brunvel::FSTAT_REFITSTART(2, 3, 1, source, start, lo, hi);  // held was first: position 1 holds the last
  EXPECT_DOUBLE_EQ(start[0], std::log(30.0));
  EXPECT_DOUBLE_EQ(lo[0], 0.0);
  EXPECT_DOUBLE_EQ(hi[0], std::log(1000.0));
  EXPECT_DOUBLE_EQ(start[1], 20.0);
  brunvel::FSTAT_REFITSTART(2, 3, 3, source, start, lo, hi);  // held was last: no substitution
  EXPECT_DOUBLE_EQ(start[0], std::log(10.0));
}

TEST_F(SearchSteps, BracketOpensAtTheBestValue) {
  struct Case {
    bool absolute;
    double setting, best;
    int32_t direction;
    double inc;
  };
  // A relative setting is scaled by the best value, 0.1 x 30 = 3, and signed by the direction. For
  // a best value of 0 that product would be 0 and the bracket could never move, so the step
  // becomes 1. An absolute setting is used as it stands, even at 0.
  for (const Case& c : {Case{false, 0.1, 30.0, -1, -3.0}, Case{true, 0.01, 5.9, +1, 0.01},
                        Case{false, 0.1, 0.0, +1, 1.0}, Case{true, 0.5, 0.0, -1, -0.5}}) {
    Held().FINITIALGUESS.ABSOLUTE = c.absolute;
    Held().FINITIALGUESS.VALUE = c.setting;
    M::paramBestValSave(3) = c.best;
    M::direction = c.direction;
    brunvel::FStatBracketOpen(0.9);
    EXPECT_DOUBLE_EQ(M::inc, c.inc);
    EXPECT_DOUBLE_EQ(M::nearLimit, c.best);
    EXPECT_DOUBLE_EQ(M::fNearLimit, 0.9);
    EXPECT_DOUBLE_EQ(M::farLimit, c.best + c.inc);
    EXPECT_EQ(M::bracketFound, 0);
  }
}

TEST_F(SearchSteps, RefitsBelowTheTargetDoubleTheStepWithinTheLimits) {
  M::direction = +1;
  Held().FINITIALGUESS.VALUE = 0.1;
  Held().PARAMLIMITHI = 45.0;
  brunvel::FStatBracketOpen(0.95);  // inc 3, far 33
  // The step is added to the far limit first and doubled afterwards: 33 + 3 = 36, then 36 + 6 =
  // 42, then 42 + 12 = 54. The step therefore stands at 24 after the third refit, although the
  // clamp let the limit move by only 3.
  EXPECT_EQ(Record(33.0, 1.2), 0);
  EXPECT_DOUBLE_EQ(M::farLimit, 36.0);
  EXPECT_DOUBLE_EQ(M::nearLimit, 33.0);
  EXPECT_EQ(Record(36.0, 1.5), 0);
  EXPECT_DOUBLE_EQ(M::farLimit, 42.0);
  EXPECT_EQ(Record(42.0, 1.8), 0);
  EXPECT_DOUBLE_EQ(M::farLimit, 45.0) << "54 clamped to the upper limit";
  EXPECT_DOUBLE_EQ(M::inc, 24.0);
  // F has passed the target of 2 for the first time, so 45 stays as the far end with its F. The
  // return is still 0 because a bracket is not yet a match.
  EXPECT_EQ(Record(45.0, 2.5), 0);
  EXPECT_EQ(M::bracketFound, 1);
  EXPECT_DOUBLE_EQ(M::farLimit, 45.0);
  EXPECT_DOUBLE_EQ(M::fFarLimit, 2.5);
  EXPECT_EQ(Record(44.0, 2.0 + 0.001), 1) << "target plus fTol still matches";
  // Five refits were recorded after slot 0, so the last one is in slot 5, stored as its distance
  // from the best value.
  EXPECT_DOUBLE_EQ(x[5], 44.0 - 30.0);
  EXPECT_EQ(M::nPlotPoints, 6);
}

TEST_F(SearchSteps, MarksAreRedForLowerGreenForUpperAndBlueForTheNewest) {
  M::direction = -1;
  // Each curve post empties the captured marks, so the vector holds only the latest redraw and not
  // the sum of all redraws.
  Record(29.0, 1.5);
  Record(28.0, 1.7);
  ASSERT_EQ(marks.size(), 3u);  // black point 0, one red, the newest blue
  EXPECT_EQ(marks[0].colour, brunvel::kFStatBlack);
  EXPECT_EQ(marks[1].colour, brunvel::kFStatRed);
  EXPECT_EQ(marks[1].x.size(), 1u);
  EXPECT_EQ(marks[2].colour, brunvel::kFStatBlue);
  // The newest point is plotted as an offset, 28 - 30 = -2.
  EXPECT_DOUBLE_EQ(marks[2].x[0], -2.0);
  M::direction = +1;
  Record(31.0, 1.5);
  Record(32.0, 1.7);
  ASSERT_EQ(marks.size(), 4u);
  EXPECT_EQ(marks[1].colour, brunvel::kFStatRed);
  EXPECT_EQ(marks[1].x.size(), 2u) << "every lower point red once upper points exist";
  EXPECT_EQ(marks[2].colour, brunvel::kFStatGreen);
  EXPECT_EQ(marks[2].x.size(), 1u);
  EXPECT_EQ(marks[3].colour, brunvel::kFStatBlue);
  EXPECT_EQ(lines.back().label, "F to match");
  EXPECT_DOUBLE_EQ(lines.back().value, 2.0);
}

TEST_F(SearchSteps, StageOneProposesTheFarLimit) {
  int32_t hit = -1, done = -1, status = -1, points = 0;
  double step = -1.0;
  M::bracketFound = 0;
  M::nearLimit = 30.0;
  M::farLimit = 40.0;
  Held().VALUE = 30.0;
  FSTAT_ROOTSEARCH(hit, done, status, step, points, x, y);
  EXPECT_EQ(hit, 0);
  EXPECT_DOUBLE_EQ(Held().VALUE, 40.0);
  EXPECT_EQ(step, 0.0);
  EXPECT_EQ(points, 1);
  // The held value now equals the far limit, so proposing it again would repeat the same refit.
  // The hit flag tells the caller so, while done stays 0.
  FSTAT_ROOTSEARCH(hit, done, status, step, points, x, y);
  EXPECT_EQ(hit, 1) << "the far limit was tried already";
  EXPECT_EQ(done, 0);

  OBJECTIVE::PARAMLIMITCHECK = 1;
  Held().PARAMLIMITHI = 35.0;
  // INITVALUE is given a value unlike the others, so that a proposal that wrote to it would show.
  Held().INITVALUE = 31.0;
  Held().VALUE = 30.0;
  FSTAT_ROOTSEARCH(hit, done, status, step, points, x, y);
  EXPECT_DOUBLE_EQ(Held().VALUE, 35.0) << "midpoint of 30 and 40";
  EXPECT_DOUBLE_EQ(Held().INITVALUE, 31.0);
  EXPECT_EQ(refits, 0);
}

TEST_F(SearchSteps, StageTwoEndsWithoutARefitWhenItCannotSearch) {
  struct Case {
    double fNear, fFar;
    int32_t tryCount, status;
  };
  // not bracketed; no tries left; the far end already on the target
  for (const Case& c : {Case{1.5, 1.8, 0, -1}, Case{2.5, 2.8, 0, -1}, Case{1.5, 2.5, 17, -2}, Case{1.5, 2.0, 0, 0}}) {
    // The flag claims a bracket in every case, so the first two show that the F values are checked
    // as well: both ends lie below the target 2, then both above it. In the third case 17 tries
    // exceed the 16 allowed.
    M::bracketFound = 1;
    M::nearLimit = 33.0;
    M::farLimit = 36.0;
    M::fNearLimit = c.fNear;
    M::fFarLimit = c.fFar;
    M::tryCount = c.tryCount;
    Held().VALUE = 34.0;
    int32_t hit = -1, done = -1, status = -9, points = 0;
    double step = -1.0;
    FSTAT_ROOTSEARCH(hit, done, status, step, points, x, y);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(hit, 0);
    // Even when the far end already meets the target, the held value is left at 34 and not moved
    // to 36.
    EXPECT_DOUBLE_EQ(Held().VALUE, 34.0);
    EXPECT_EQ(refits, 0);
  }
}

TEST_F(SearchSteps, StageTwoFindsTheRootWithinTheBudget) {
  // F linear in v: Brent's first secant step lands on the root.
  InstallModel([this](const PARAMETERDATATYPE& held, std::span<double>) {
    // F is 1.5 at 35 and 2.5 at 45, so a straight line through the two ends meets the target 2 at
    // 40.
    return CriterionOfF(1.0 + (held.VALUE - 30.0) / 10.0);
  });
  // CriterionOfF reads this when the refit runs, not when the model is installed, so it must be
  // set before the search; at 0 every criterion would be 0.
  M::bestFitChi2 = 1.0;
  M::nDataPoints = N;
  M::bracketFound = 1;
  M::nearLimit = 35.0;
  M::fNearLimit = 1.5;
  M::farLimit = 45.0;
  M::fFarLimit = 2.5;
  int32_t hit = 0, done = 0, status = -9, points = 0;
  double step = 0.0;
  FSTAT_ROOTSEARCH(hit, done, status, step, points, x, y);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(Held().VALUE, 40.0, 0.01);
  EXPECT_LE(refits, 2);
}

TEST_F(SearchSteps, RefitGivesTheFRatioAndReportsWhatGoesWrong) {
  M::nDataPoints = N;
  M::bestFitChi2 = 0.04;
  M::fBestFit = static_cast<double>(17.0f / 18.0f);
  FITINFO::FITMETHOD = 1;
  InstallModel([](const PARAMETERDATATYPE&, std::span<double> free) {
    free[0] = 1.5;
    return 0.2;  // the best fit's RMSD: F = (N - p) / (N - p + 1) in double precision
  });
  brunvel::FSTAT_REFIT(1);
  // Traced: 0.2 squared times 20 points is 0.8, over 18 degrees of freedom 0.0444, over the best
  // fit's 0.04 gives about 1.111.
  EXPECT_DOUBLE_EQ(M::fLast, 0.04 * 20.0 / 18.0 / 0.04);
  // The fitted value goes to refitParams, while PARAMS keeps the value the refit started from,
  // here 10.
  EXPECT_DOUBLE_EQ(M::refitParams(1), 1.5);
  EXPECT_DOUBLE_EQ(COMMON_PARAMETERS::PARAMS(1, 1), 10.0);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 0);

  // A criterion of 0.1 gives F = 0.01 x 20 / 18 / 0.04, about 0.278. That is below the best fit's
  // own 0.944, so a refit with one parameter fewer did better than the original fit, hence the
  // warning.
  InstallModel([](const PARAMETERDATATYPE&, std::span<double>) { return 0.1; });
  brunvel::FSTAT_REFIT(2);
  EXPECT_EQ(FITSTATUS::FitStatusTake(FITSTATUS::StatusBuffer::Main, 1),
            "5Warning: Original fit may not have been best");

  const double before = M::fLast;
  brunvel::FStatRefitTable().setUp = [](int32_t, int32_t) { return 1; };
  brunvel::FSTAT_REFIT(3);
  EXPECT_EQ(COMMON_UNCLASSIFIED::STOPWANTED.load(), 1) << "a refused set-up ends the search";
  // Without a set-up there is no new criterion, so the F of the previous refit must stay.
  EXPECT_EQ(M::fLast, before);
}

}  // namespace
}  // namespace fstat_test
