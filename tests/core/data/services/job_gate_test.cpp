// The core's job gate: one job at a time, the stop word, the progress sink
// and the check of the thread that may change the module arrays.
#include "core/data/services/job_gate.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "core/data/records/common_unclassified.h"

namespace brunvel {
namespace {

using COMMON_UNCLASSIFIED::STOPWANTED;

bool ArraysMayChangeOnAnotherThread() {
  bool may = true;
  std::thread([&may] { may = JobGate::arraysMayChangeHere(); }).join();
  return may;
}

TEST(JobGate, ASecondJobIsRefusedWithTheHoldersNameUntilTheFirstEnds) {
  std::string refusal;
  JobGateHold fit = JobGate::begin("The fit", kFitJob, refusal);
  ASSERT_TRUE(fit);
  EXPECT_TRUE(refusal.empty());
  EXPECT_TRUE(JobGate::busy());

  JobGateHold dcdt = JobGate::begin("The dc/dt computation", kDcdtJob, refusal);
  EXPECT_FALSE(dcdt);
  EXPECT_EQ(refusal, "The fit is still running. Wait until it has ended, then try again.");

  // A moved hold still holds; the moved-from one ends nothing.
  JobGateHold moved = std::move(fit);
  fit.end();
  EXPECT_TRUE(JobGate::busy());
  moved.end();
  EXPECT_FALSE(JobGate::busy());
  refusal.clear();
  EXPECT_TRUE(JobGate::begin("The dc/dt computation", kDcdtJob, refusal));
  EXPECT_TRUE(refusal.empty());
}

// Two families of the test's own: one the dc/dt reads, one the fit and the
// WDA read; each starts a job with a default member value to come back to.
struct TestRecords {
  int32_t count = 7;
  double values[4]{};
};
TestRecords dcdtRecords;
TestRecords sharedRecords;
const bool dcdtJoined = RecordFamilyJoin(kDcdtJob, [] { RecordsToInitial(dcdtRecords); });
const bool sharedJoined = RecordFamilyJoin(kFitJob | kWdaJob, [] { RecordsToInitial(sharedRecords); });

TEST(JobGate, AGrantedJobStartsFromTheInitialValueOfEveryFamilyItReads) {
  ASSERT_TRUE(dcdtJoined && sharedJoined);
  const auto leaveValues = [] {
    dcdtRecords = {3, {1, 2, 3, 4}};
    sharedRecords = {5, {5, 6, 7, 8}};
  };
  leaveValues();
  std::string refusal;
  {
    const JobGateHold wda = JobGate::begin("The wide distribution analysis", kWdaJob, refusal);
    ASSERT_TRUE(wda);
    EXPECT_EQ(sharedRecords.count, 7);
    EXPECT_EQ(sharedRecords.values[3], 0.0);
    EXPECT_EQ(dcdtRecords.count, 3) << "a family the job does not read is kept";

    // A refused job changes nothing.
    sharedRecords.count = 9;
    EXPECT_FALSE(JobGate::begin("The dc/dt computation", kDcdtJob, refusal));
    EXPECT_EQ(dcdtRecords.count, 3);
    EXPECT_EQ(sharedRecords.count, 9);
  }
  leaveValues();
  const JobGateHold dcdt = JobGate::begin("The dc/dt computation", kDcdtJob, refusal);
  EXPECT_EQ(dcdtRecords.count, 7);
  EXPECT_EQ(dcdtRecords.values[0], 0.0);
  EXPECT_EQ(sharedRecords.count, 5);
  EXPECT_GE(RecordFamilyCount(kDcdtJob), 1);
}

TEST(JobGate, AJobLeftByAnExceptionOpensTheGate) {
  std::string refusal;
  try {
    const JobGateHold hold = JobGate::begin("The deconvolution", kDeconvolutionJob, refusal);
    ASSERT_TRUE(hold);
    throw std::runtime_error("a spectrum file vanished");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(JobGate::busy());
  EXPECT_TRUE(JobGate::begin("The fit", kFitJob, refusal));
}

TEST(JobGate, TheHolderOwnsTheStopWord) {
  STOPWANTED = 1;  // left by an earlier job's stop
  std::string refusal;
  std::stop_source stop;
  {
    JobGateHold hold = JobGate::begin("The wide distribution analysis", kWdaJob, refusal);
    EXPECT_EQ(STOPWANTED, 0) << "a job starts with the stop word clear";
    hold.stopWith(stop.get_token());
    EXPECT_EQ(STOPWANTED, 0);
    stop.request_stop();
    EXPECT_EQ(STOPWANTED, 1);
  }
  // After the end the token no longer reaches the core: the next job's word is its own.
  JobGateHold next = JobGate::begin("The fit", kFitJob, refusal);
  std::stop_source late;
  next.stopWith(late.get_token());
  next.end();
  late.request_stop();
  EXPECT_EQ(STOPWANTED, 0);
  JobGate::stop();
  EXPECT_EQ(STOPWANTED, 1);
  STOPWANTED = 0;
}

TEST(JobGate, ProgressReachesTheHoldersSinkOnlyWhileItHolds) {
  std::vector<std::pair<int32_t, int32_t>> received;
  JobGate::progress(2, 0);  // nobody holds the gate: dropped
  std::string refusal;
  JobGateHold hold = JobGate::begin("The dc/dt computation", kDcdtJob, refusal);
  JobGate::progress(2, 1);  // no sink named yet: dropped
  hold.progressTo([&received](int32_t kind, int32_t value) { received.emplace_back(kind, value); });
  // The core posts from the threads of its team.
  std::vector<std::thread> team;
  for (int32_t t = 0; t < 4; ++t) team.emplace_back([t] { JobGate::progress(3, t); });
  for (std::thread& thread : team) thread.join();
  hold.end();
  JobGate::progress(3, 99);
  ASSERT_EQ(received.size(), 4u);
  for (const auto& [kind, value] : received) EXPECT_EQ(kind, 3);
}

TEST(JobGate, ModuleArraysMayChangeOnlyOnTheJobsWorkingThreadAndItsTeam) {
  EXPECT_TRUE(ArraysMayChangeOnAnotherThread()) << "an open gate lets any thread set up";
  std::string refusal;
  JobGateHold hold = JobGate::begin("The fit", kFitJob, refusal);
  EXPECT_TRUE(JobGate::arraysMayChangeHere()) << "the taker writes the inputs before the start";
  EXPECT_FALSE(ArraysMayChangeOnAnotherThread());

  // The worker names itself: from then on the taker is the other thread.
  std::thread worker([&hold] {
    hold.workOnThisThread();
    EXPECT_TRUE(JobGate::arraysMayChangeHere());
    bool teamMay = true;
    int teamSize = 0;
#pragma omp parallel num_threads(3) reduction(&& : teamMay)
    {
      teamMay = JobGate::arraysMayChangeHere();
#pragma omp single
      teamSize = omp_get_num_threads();
    }
    EXPECT_TRUE(teamMay);
    EXPECT_EQ(teamSize, 3);
  });
  worker.join();
  EXPECT_FALSE(JobGate::arraysMayChangeHere());
  hold.end();
  EXPECT_TRUE(JobGate::arraysMayChangeHere());
}

}  // namespace
}  // namespace brunvel
