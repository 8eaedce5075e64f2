// The fit screen's frames: no more are made than the screen takes, however
// many threads post, and each holds the last post; the status of posts the
// screen skipped is not lost, the alert keeps its own details when parallel runs post at once, and
// the residual map is copied once per fill and forgotten with its arrays.
#include "screens/fit/fit_screen_frame.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/data/records/fit_info.h"
#include "core/data/records/fit_plot_tables.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/services/fit_screen_services.h"
#include "core/data/services/job_gate.h"

namespace {

using namespace brunvel;

// Holds the job gate for the fit, its status posts going to the screen's
// sink: the fit's records and the frames start afresh.
class FitScreenFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string refusal;
    gate_ = JobGate::begin("The fit", kFitJob, refusal);
    ASSERT_TRUE(gate_) << refusal;
    gate_.statusTo(FitScreenFrameSink(nullptr));
    FITSTATUS::FITSTATUSLINE(0, "", true);
    FITSTATUS::FITSTATUSRUNLINE(-1, "", true);
    Composed();
  }
  // The job posts: the frame that post composed.
  static std::shared_ptr<const FitScreenFrame> Composed() {
    JobGate::status({});
    return FitScreenFrameTake();
  }
  JobGateHold gate_;
};

// A screen that applies only every third frame still learns every row that
// changed since the frame it applied, once.
TEST_F(FitScreenFrameTest, AScreenThatSkipsFramesGetsEveryRowChangedSinceItsLastOnce) {
  FitStatusSeen seen;
  FitStatusSince(Composed()->status, seen, true);
  FITSTATUS::FITSTATUSRUNLINE(2, "a", false);
  Composed();
  FITSTATUS::FITSTATUSRUNLINE(4, "b", false);
  Composed();
  FITSTATUS::FITSTATUSRUNLINE(2, "a", false);  // the same text again: a write all the same
  FITSTATUS::FITSTATUSLINE(3, "Iteration 7", false);
  const FitStatusSnapshot applied = FitStatusSince(Composed()->status, seen, false);
  std::vector<int> rows;
  for (size_t row = 0; row < applied.rows.size(); ++row)
    if (applied.rows[row]) rows.push_back(static_cast<int>(row));
  EXPECT_EQ(rows, (std::vector<int>{1, 3}));
  EXPECT_EQ(applied.rows[3].value_or(""), "b");
  EXPECT_EQ(applied.headerLines[2].value_or(""), "Iteration 7");
  const FitStatusSnapshot again = FitStatusSince(FitScreenFrameTake()->status, seen, false);
  for (const auto& row : again.rows) EXPECT_FALSE(row);
  const FitStatusSnapshot reset = FitStatusSince(FitScreenFrameTake()->status, seen, true);
  for (const auto& row : reset.rows) EXPECT_TRUE(row);
}

// Four runs' threads post their rows at once, 500 posts each, and the screen
// takes one frame after each of five such rounds: five frames are made, not
// one per post, and each holds every thread's last row of its round; the
// job's end makes one more.
TEST_F(FitScreenFrameTest, PostsOfManyThreadsMakeNoMoreFramesThanTheScreenTakesAndEachHoldsTheLastPost) {
  constexpr int kThreads = 4;
  constexpr int kPosts = 500;
  constexpr int kRounds = 5;
  const uint64_t before = FitScreenFrameTake()->number;
  for (int round = 1; round <= kRounds; ++round) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([t, round] {
        for (int post = 1; post <= kPosts; ++post)
          FITSTATUS::FITSTATUSRUNLINE(t + 2, std::to_string(round) + "/" + std::to_string(post), false);
      });
    for (std::thread& thread : threads) thread.join();
    const std::shared_ptr<const FitScreenFrame> taken = FitScreenFrameTake();
    EXPECT_EQ(taken->number, before + static_cast<uint64_t>(round)) << "round " << round;
    for (int t = 0; t < kThreads; ++t)
      EXPECT_EQ(taken->status.shown.rows[static_cast<size_t>(t + 1)].value_or(""),
                std::to_string(round) + "/" + std::to_string(kPosts))
          << "round " << round << ", thread " << t;
  }
  EXPECT_EQ(FitScreenFrameTake()->number, before + kRounds) << "a take with no post since makes none";
  EXPECT_EQ(FitScreenFrameEndTake()->number, before + kRounds + 1);
}

// Parallel runs whose solves fail write the alert with its details and post
// at once, while the screen takes frames: every frame's alert comes with the
// details written with it.
TEST_F(FitScreenFrameTest, AlertsOfParallelRunsPostingAtOnceKeepTheirOwnDetails) {
  constexpr int kRuns = 4;
  constexpr int kFailures = 300;
  std::atomic<int> running{kRuns};
  std::atomic<int> mismatched{0};
  std::atomic<int> seen{0};
  const auto check = [&](const FitStatusSnapshot& status) {
    int run = 0, point = 0;
    if (std::sscanf(status.alert.c_str(), "\x08Run %d point %d", &run, &point) != 2) return;
    ++seen;
    if (status.progressIntegers[0] != run || status.progressReals[0] != point) ++mismatched;
  };
  std::thread screen([&] {
    while (running.load() > 0)
      if (const auto frame = FitScreenFrameTake()) check(frame->status.shown);
  });
  std::vector<std::thread> runs;
  for (int run = 1; run <= kRuns; ++run)
    runs.emplace_back([&, run] {
      for (int point = 1; point <= kFailures; ++point) {
        std::array<double, 10> reals{};
        reals[0] = point;
        FITSTATUS::FITDETAILTYPE detail;
        detail.INTEGERS[0] = run;
        const std::string text = "\x08Run " + std::to_string(run) + " point " + std::to_string(point);
        FITSTATUS::FITSTATUSSET(text, &reals, &detail);
      }
      --running;
    });
  for (std::thread& run : runs) run.join();
  screen.join();
  EXPECT_GE(seen.load(), 1);
  EXPECT_EQ(mismatched.load(), 0);
}

// The residual map is copied at the first full post after each fill, shared
// by the frames after it, and gone from the frames once its arrays are freed.
TEST_F(FitScreenFrameTest, TheResidualMapIsCopiedOncePerFillAndForgottenWithItsArrays) {
  gate_.workOnThisThread();
  FITINFO::EQUILIBRIUMFIT = 1;  // a row per scan
  RUNINFO::NRUNS = 1;
  RUNINFO::NSCANS(1) = 2;
  RUNINFO::NSTART(1, 1) = RUNINFO::NSTART(2, 1) = 1;
  RUNINFO::NCUTOFF(1, 1) = RUNINFO::NCUTOFF(2, 1) = 3;
  ASSERT_EQ(SCANDATA::RESIDPLOT.allocate(3, 1, 2, 1), 0);
  ASSERT_EQ(SCANDATA::RADII.allocate(3, 2, 1), 0);
  SCANDATA::RESIDPLOT(2, 1, 1, 1) = 0.5f;
  FitScreenFramePublish(false);
  EXPECT_EQ(FitScreenFrameTake()->residuals, nullptr) << "no map filled yet";

  FITPLOTS::ResidualMapFills.fetch_add(1);
  FitScreenFramePublish(false);
  const auto copied = FitScreenFrameTake()->residuals;
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->runs.size(), 1u);
  ASSERT_EQ(copied->runs[0].size(), 2u);
  EXPECT_EQ(copied->runs[0][0].residuals[1], 0.5);
  Composed();
  FitScreenFramePublish(false);
  EXPECT_EQ(FitScreenFrameTake()->residuals, copied) << "the same fill is not copied again";

  SCANDATA::RESIDPLOT(2, 1, 1, 1) = -0.25f;
  FITPLOTS::ResidualMapFills.fetch_add(1);
  FitScreenFramePublish(false);
  EXPECT_EQ(FitScreenFrameTake()->residuals->runs[0][0].residuals[1], -0.25);
  EXPECT_EQ(copied->runs[0][0].residuals[1], 0.5) << "a copy taken stays as it was";

  SCANDATA::SCANARRAYSFREE();
  FitScreenFramePublish(false);
  EXPECT_EQ(FitScreenFrameTake()->residuals, nullptr);
}

}  // namespace
