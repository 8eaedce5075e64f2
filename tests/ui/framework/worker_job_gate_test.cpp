// Worker jobs on the core's records: a run holding the job gate owns the
// stop word and the core's progress and opens the gate before its final
// callback; the worker thread's stack size and priority.
#include "ui/framework/worker_job.h"
#include "ui/framework/worker_thread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/data/records/common_unclassified.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scoped_table.h"

namespace brunvel {
namespace {

using namespace std::chrono_literals;
using COMMON_UNCLASSIFIED::STOPWANTED;

// Begins a fit-kind job under the given name and hands the hold to the caller, who passes it on to
// start(). A refusal fails the test with the gate's own reason, but does not end it, so the empty
// hold is still returned.
JobGateHold Take(const char* job) {
  std::string refusal;
  JobGateHold hold = JobGate::begin(job, kFitJob, refusal);
  EXPECT_TRUE(hold) << refusal;
  return hold;
}

// A core computation: three progress posts, then it polls the stop word as
// the core's loops do; its result says whether it could change the arrays.
int CoreLikeWork(const int&, ProgressReporter<int>&, std::stop_token) {
  // Kind 2 with steps 1 to 3; the interface side's converter turns these into the numbers the test
  // compares.
  for (int32_t step = 1; step <= 3; ++step) JobGate::progress(2, step);
  while (STOPWANTED == 0) std::this_thread::sleep_for(1ms);
  // Asked on the worker's thread, so 1 means that this thread is the one that may change the
  // arrays. The stop token is ignored, so the stop word alone ends the loop above.
  return JobGate::arraysMayChangeHere() ? 1 : 0;
}

TEST(WorkerJobGate, ACancelReachesTheCoreAsTheStopWordAndTheGateOpensBeforeTheCallback) {
  WorkerJob<int, int, int> job(&CoreLikeWork);
  // Folds both numbers into one value, so a mixed-up kind or step would show: kind 2 with step 1
  // gives 2 * 100 + 1 = 201.
  job.onCoreProgress([](int32_t kind, int32_t value) { return kind * 100 + value; });
  std::vector<int> progress;
  std::vector<std::string> outcomes;
  job.onProgress([&](const int& value) { progress.push_back(value); });
  // Whether the gate is held is read inside the callback, because by the time the test looks at
  // the outcomes the order could no longer be told.
  job.onCancelled([&] { outcomes.push_back(JobGate::busy() ? "cancelled, gate held" : "cancelled"); });
  STOPWANTED = 1;  // an earlier job's stop is not this one's
  ASSERT_TRUE(job.start(0, Take("The dc/dt computation")));
  ASSERT_TRUE(testing::SettleUntil([&] { return progress.size() == 3; }));
  EXPECT_EQ(progress, (std::vector<int>{201, 202, 203}));
  EXPECT_EQ(STOPWANTED, 0);
  // The same question that the work asks at its end, here put from the interface thread while the
  // run holds the gate.
  EXPECT_FALSE(JobGate::arraysMayChangeHere()) << "the worker, not the interface, owns the arrays now";
  std::string refusal;
  EXPECT_FALSE(JobGate::begin("The fit", kFitJob, refusal));

  job.cancel();
  // Checked before any event is processed: cancel() itself must set the word, as the core's loop
  // looks at nothing else.
  EXPECT_EQ(STOPWANTED, 1);
  ASSERT_TRUE(testing::SettleUntil([&] { return !outcomes.empty(); }));
  EXPECT_EQ(outcomes, (std::vector<std::string>{"cancelled"}));
  EXPECT_TRUE(JobGate::begin("The fit", kFitJob, refusal));
}

TEST(WorkerJobGate, TheNextJobStartsFromTheFinalCallbackWhetherTheWorkSucceededOrFailed) {
  WorkerJob<int, int, int> job([](const int& input, ProgressReporter<int>&, std::stop_token) {
    if (input < 0) throw std::runtime_error("no memory for the work arrays");
    return JobGate::arraysMayChangeHere() ? 1 : 0;
  });
  std::vector<std::string> outcomes;
  job.onDone([&](int mayChange) {
    outcomes.push_back(mayChange == 1 ? "done on the working thread" : "done elsewhere");
    // Starts the second run from inside the first one's final callback, which works only if the
    // gate is open and the job is no longer running by then. Input -1 makes that run throw, so the
    // three outcomes are one from here and two from onFailed.
    if (outcomes.size() == 1) job.start(-1, Take("The deconvolution"));
  });
  job.onFailed([&](const std::string& why) {
    outcomes.push_back("failed: " + why);
    std::string refusal;
    outcomes.push_back(JobGate::begin("The fit", kFitJob, refusal) ? "gate open" : refusal);
  });
  ASSERT_TRUE(job.start(1, Take("The deconvolution")));
  ASSERT_TRUE(testing::SettleUntil([&] { return outcomes.size() == 3; }));
  EXPECT_EQ(outcomes, (std::vector<std::string>{"done on the working thread", "failed: no memory for the work arrays",
                                                "gate open"}));
}

TEST(WorkerJobGate, ADestroyedJobStopsTheCoreAndItsWorkerOpensTheGateOnLeaving) {
  // Starts from 0, so that the 1 found after the block comes from the job's destruction.
  STOPWANTED = 0;
  {
    WorkerJob<int, int, int> job(&CoreLikeWork);
    ASSERT_TRUE(job.start(0, Take("The wide distribution analysis")));
    // Holds without a race: the work cannot end before the stop word is set.
    EXPECT_TRUE(JobGate::busy());
  }
  EXPECT_EQ(STOPWANTED, 1);
  // The gate is waited for, since the worker may still be on its way out when the destructor has
  // returned.
  ASSERT_TRUE(testing::SettleUntil([] { return !JobGate::busy(); }));
}

TEST(WorkerJobGate, AThreadThatCannotBeCreatedLeavesTheJobAndTheGateFree) {
  // Half of the size_t range is more stack than a process can map, so creating the thread fails.
  // By then start() has already been given the hold and must let go of it as it throws.
  WorkerJob<int, int, int> job(&CoreLikeWork, {.stackBytes = std::numeric_limits<size_t>::max() / 2});
  EXPECT_THROW(job.start(0, Take("The fit")), std::system_error);
  EXPECT_FALSE(job.running());
  EXPECT_FALSE(JobGate::busy());
}

TEST(WorkerJobGate, TheWorkerHasTheStackAndPriorityItWasGiven) {
  // The program's lowest priority, which the window tests' main lowers to 0.
  brunvel::testing::ScopedTable niceness(workerLowestNiceness);
  workerLowestNiceness = 19;
  // 96 shifted by 20 bits is 96 MiB, or 100663296 bytes.
  constexpr size_t kStack = 96u << 20;
  struct Facts {
    size_t stack = 0;
    int nice = 0;
  };
  WorkerJob<int, int, Facts> job(
      [](const int&, ProgressReporter<int>&, std::stop_token) {
        Facts facts;
        pthread_attr_t attributes;
        pthread_getattr_np(pthread_self(), &attributes);
        pthread_attr_getstacksize(&attributes, &facts.stack);
        pthread_attr_destroy(&attributes);
        // Linux keeps a nice value for each thread, so the thread id is passed to read this
        // worker's own value and not the main thread's.
        facts.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
        return facts;
      },
      {.stackBytes = kStack, .lowestPriority = true});
  Facts facts;
  bool done = false;
  job.onDone([&](Facts f) {
    facts = f;
    done = true;
  });
  ASSERT_TRUE(job.start(0));
  ASSERT_TRUE(testing::SettleUntil([&] { return done; }));
  // At least, not exactly: the system may round a stack size up.
  EXPECT_GE(facts.stack, kStack);
  EXPECT_EQ(facts.nice, 19);
}

}  // namespace
}  // namespace brunvel
