// The worker recipe: progress in order and in chunks, cancel, failures, and a
// job destroyed while its worker runs or waits for an answer.
#include "ui/framework/worker_job.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/data/services/prompt_services.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/scripted_answerer.h"
#include "ui/framework/prompt_service.h"

namespace brunvel {
namespace {

using namespace std::chrono_literals;

// Holds a worker until the test opens it; copies share the one gate.
class Gate {
 public:
  // To be called once for a gate and all its copies: a promise that already has its value throws
  // on a second set_value. It is const because a lambda that captures a gate by value holds it as
  // const.
  void open() const { opener_->set_value(); }
  // Gives up after 20 seconds and returns false, so a worker that never gets its signal fails a
  // test instead of hanging the run.
  bool wait() const { return opened_.wait_for(20s) == std::future_status::ready; }

 private:
  std::shared_ptr<std::promise<void>> opener_ = std::make_shared<std::promise<void>>();
  // Must stay declared below opener_, from which it is initialised. A promise gives out its future
  // once, so that one is made shared and the copies of the gate wait on the same state.
  std::shared_future<void> opened_ = opener_->get_future().share();
};

bool OnInterfaceThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

using CountJob = WorkerJob<int, int, long long>;

// What the interface side received, in order.
struct Journal {
  // The handlers keep a pointer to this Journal, so it must live until the run's final callback
  // has come; the tests wait for ended() before they let it go.
  explicit Journal(CountJob& job) {
    job.onProgress([this](const int& value) {
      progress.push_back(value);
      everyCallOnInterfaceThread = everyCallOnInterfaceThread && OnInterfaceThread();
    });
    job.onDone([this](long long value) {
      outcomes.push_back("done");
      result = value;
      everyCallOnInterfaceThread = everyCallOnInterfaceThread && OnInterfaceThread();
    });
    job.onFailed([this](const std::string& what) { outcomes.push_back("failed: " + what); });
    job.onCancelled([this] { outcomes.push_back("cancelled"); });
  }
  // Done, failed and cancelled each add an outcome, while progress does not, so any entry means
  // the run is over.
  bool ended() const { return !outcomes.empty(); }

  std::vector<int> progress;
  std::vector<std::string> outcomes;
  long long result = 0;
  // Turns false at the first progress or done call made on another thread, and stays so.
  bool everyCallOnInterfaceThread = true;
};

// Counts the recipe's progress events that reach any receiver.
class ProgressEventCounter : public QObject {
 public:
  // A filter on the application object sees events before their receivers do, so the job's
  // internal receiver need not be known here.
  ProgressEventCounter() { QCoreApplication::instance()->installEventFilter(this); }
  ~ProgressEventCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == worker_job_detail::ProgressEventType()) ++count;
    // Lets the event go on to its receiver; true would swallow it and the progress would be lost.
    return false;
  }
  int count = 0;
};

TEST(WorkerJob, EveryProgressValueArrivesInOrderBeforeTheResult) {
  // The worker reports as fast as it can while the interface thread drains.
  CountJob job([](const int& count, ProgressReporter<int>& progress, std::stop_token) {
    long long sum = 0;
    for (int value = 1; value <= count; ++value) {
      progress.report(value);
      sum += value;
      // Gives the interface thread a chance to drain in the middle of the run, so that values
      // arrive in several chunks and the order between chunks is tested too.
      if (value % 64 == 0) std::this_thread::yield();
    }
    return sum;
  });
  Journal journal(job);
  constexpr int kCount = 20000;
  ASSERT_TRUE(job.start(kCount));
  // Must hold however fast the worker is, even if it has already returned: the run ends for the
  // job when its outcome is delivered on this thread.
  EXPECT_FALSE(job.start(kCount)) << "one run at a time";
  ASSERT_TRUE(testing::SettleUntil([&] { return journal.ended(); }));

  ASSERT_EQ(journal.progress.size(), static_cast<size_t>(kCount));
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(journal.progress[static_cast<size_t>(i)], i + 1) << "at " << i;
  EXPECT_EQ(journal.outcomes, std::vector<std::string>{"done"});
  // For 20000 values the sum is 20000 * 20001 / 2 = 200010000; a value lost or doubled inside the
  // work would change it.
  EXPECT_EQ(journal.result, 1LL * kCount * (kCount + 1) / 2);
  EXPECT_TRUE(journal.everyCallOnInterfaceThread);
  EXPECT_FALSE(job.running());
}

TEST(WorkerJob, ValuesReportedMeanwhileShareOneEvent) {
  Gate reportedAll;
  Gate release;
  CountJob job([=](const int& count, ProgressReporter<int>& progress, std::stop_token) {
    for (int value = 0; value < count; ++value) progress.report(value);
    reportedAll.open();
    release.wait();
    return 0LL;
  });
  Journal journal(job);
  ProgressEventCounter events;
  ASSERT_TRUE(job.start(1000));
  // Blocks this thread without running its event loop, so all 1000 values pile up behind the first
  // one's event. Waiting with SettleUntil would deliver some early and lead to more events.
  ASSERT_TRUE(reportedAll.wait());  // the interface thread has not looked at its queue yet
  release.open();
  ASSERT_TRUE(testing::SettleUntil([&] { return journal.ended(); }));

  EXPECT_EQ(events.count, 1);
  ASSERT_EQ(journal.progress.size(), 1000u);
  EXPECT_EQ(journal.progress.front(), 0);
  EXPECT_EQ(journal.progress.back(), 999) << "the last value before the result is kept";
  EXPECT_EQ(journal.outcomes, std::vector<std::string>{"done"});
}

TEST(WorkerJob, CancelStopsBeforeTheNextUnit) {
  // Shared, because the work holds a copy of the pointer, and atomic, because the worker counts
  // while the test reads.
  auto unitsDone = std::make_shared<std::atomic<int>>(0);
  Gate afterThirdUnit;
  CountJob job([=](const int& units, ProgressReporter<int>& progress, std::stop_token stop) {
    for (int unit = 0; unit < units; ++unit) {
      if (stop.stop_requested()) break;
      ++*unitsDone;
      progress.report(unit);
      if (unit == 2) {
        // Holds the worker inside unit 2 until the stop has been requested. It then reports -1,
        // goes on to unit 3, sees the stop at the top of the loop and leaves with the count at 3.
        afterThirdUnit.wait();
        progress.report(-1);  // reported after the stop request: dropped
      }
    }
    return static_cast<long long>(unitsDone->load());
  });
  Journal journal(job);
  ASSERT_TRUE(job.start(100));
  // Units 0, 1 and 2 must have been delivered before the cancel, which also drops values still
  // waiting in the queue.
  ASSERT_TRUE(testing::SettleUntil([&] { return journal.progress.size() == 3; }));
  // Cancel comes before the gate opens; the other way round the worker could report -1 and begin
  // unit 3 before the stop is seen.
  job.cancel();
  afterThirdUnit.open();
  ASSERT_TRUE(testing::SettleUntil([&] { return journal.ended(); }));

  EXPECT_EQ(unitsDone->load(), 3);
  EXPECT_EQ(journal.progress, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(journal.outcomes, std::vector<std::string>{"cancelled"}) << "the work's own return is not a result";
  EXPECT_FALSE(job.running());
}

TEST(WorkerJob, CancelAfterTheWorkEndedStillEndsCancelled) {
  Gate returning;
  CountJob job([=](const int& value, ProgressReporter<int>& progress, std::stop_token) {
    progress.report(value);
    returning.open();
    return 1LL;
  });
  Journal journal(job);
  ASSERT_TRUE(job.start(5));
  // No events run during this wait, so the reported 5 is still undelivered when the job is
  // cancelled.
  ASSERT_TRUE(returning.wait());
  job.cancel();  // the result may already be on its way
  ASSERT_TRUE(testing::SettleUntil([&] { return journal.ended(); }));
  // The 5 was reported before the cancel and is dropped all the same: after cancel() the sole
  // callback is the cancelled one.
  EXPECT_TRUE(journal.progress.empty());
  EXPECT_EQ(journal.outcomes, std::vector<std::string>{"cancelled"});
}

TEST(WorkerJob, FailingWorkReportsItsFailureAndTheJobRunsAgain) {
  enum Behaviour { kThrowsRuntimeError, kThrowsInt, kSucceeds };
  CountJob job([](const int& behaviour, ProgressReporter<int>& progress, std::stop_token) -> long long {
    progress.report(7);
    if (behaviour == kThrowsRuntimeError) throw std::runtime_error("no meniscus");
    // An int carries no message and is not a std::exception, so the job must catch it separately
    // and report a fixed text.
    if (behaviour == kThrowsInt) throw 42;
    return 99;
  });
  struct Case {
    int behaviour;
    const char* outcome;
  };
  // Success comes last, to show that the same job still works after two failures.
  for (const Case& c : {Case{kThrowsRuntimeError, "failed: no meniscus"}, Case{kThrowsInt, "failed: unknown exception"},
                        Case{kSucceeds, "done"}}) {
    // A new Journal for each run on the one job: its handlers must take the place of the previous
    // ones, which point into a Journal that is gone.
    Journal journal(job);
    ASSERT_TRUE(job.start(c.behaviour)) << c.outcome;
    ASSERT_TRUE(testing::SettleUntil([&] { return journal.ended(); })) << c.outcome;
    EXPECT_EQ(journal.progress, std::vector<int>{7}) << "progress before the failure still arrives first";
    EXPECT_EQ(journal.outcomes, std::vector<std::string>{c.outcome});
  }
}

// Answers the worker's question on the interface thread after running `act`.
class ActingAnswerer : public testing::ScriptedAnswerer {
 public:
  explicit ActingAnswerer(std::function<void()> act) : act_(std::move(act)) {}
  PromptAnswer answerMessage(const PromptRequest& request) override {
    // Runs before the answer is given, so whatever it does happens while the worker is still
    // blocked in its question.
    act_();
    return ScriptedAnswerer::answerMessage(request);
  }

 private:
  std::function<void()> act_;
};

// The snapshot carries a probe: it expires when the worker lets go of its run.
struct ProbedInput {
  std::shared_ptr<int> probe;
};
using ProbedJob = WorkerJob<ProbedInput, int, int>;

TEST(WorkerJob, DestroyedWhileItsWorkerWaitsForAnAnswer) {
  // Joining here would wait forever: the worker waits for the interface
  // thread, which is in the job's destructor.
  auto sawStop = std::make_shared<std::atomic<bool>>(false);
  auto job = std::make_unique<ProbedJob>([=](const ProbedInput&, ProgressReporter<int>& progress, std::stop_token stop) {
    // Blocks the worker until the interface thread has answered; the answer itself is not used.
    CorePrompt({"Continue the analysis?", "Brunvel", PromptButtons::YesNo, PromptIcon::Question, 1});
    // By now the job is gone, so the reporter must not depend on it, and the value must reach no
    // handler.
    progress.report(1);
    *sawStop = stop.stop_requested();
    return 0;
  });
  bool anyCallback = false;
  job->onProgress([&](const int&) { anyCallback = true; });
  job->onDone([&](int) { anyCallback = true; });
  job->onCancelled([&] { anyCallback = true; });
  // Destroys the job on the interface thread from inside the handling of its own worker's
  // question.
  ActingAnswerer answerer([&] { job.reset(); });
  PromptService::SetAnswerer(&answerer);

  auto probe = std::make_shared<int>(0);
  // Taken before the probe is moved into the input, after which the run holds the last owning
  // pointer.
  const std::weak_ptr<int> watch = probe;
  ASSERT_TRUE(job->start(ProbedInput{std::move(probe)}));
  const bool released = testing::SettleUntil([&] { return watch.expired(); });
  // The service was given a pointer to a local, so it is cleared before the assertion below, which
  // may leave the test at once.
  PromptService::SetAnswerer(nullptr);
  ASSERT_TRUE(released);
  // Runs what is still queued, so that a stray callback would show before the check below.
  QCoreApplication::processEvents();

  EXPECT_TRUE(job == nullptr);
  EXPECT_EQ(answerer.messages().size(), 1u);
  EXPECT_TRUE(sawStop->load()) << "destroying the job asks the worker to stop";
  EXPECT_FALSE(anyCallback);
}

TEST(WorkerJob, DestroyedWithProgressStillQueued) {
  Gate reported;
  Gate release;
  auto job = std::make_unique<ProbedJob>([=](const ProbedInput&, ProgressReporter<int>& progress, std::stop_token) {
    progress.report(1);
    reported.open();
    release.wait();
    progress.report(2);
    return 0;
  });
  bool anyCallback = false;
  job->onProgress([&](const int&) { anyCallback = true; });
  job->onDone([&](int) { anyCallback = true; });
  job->onCancelled([&] { anyCallback = true; });

  auto probe = std::make_shared<int>(0);
  const std::weak_ptr<int> watch = probe;
  ASSERT_TRUE(job->start(ProbedInput{std::move(probe)}));
  ASSERT_TRUE(reported.wait());  // its progress event waits in the queue
  // The worker is still held at the release gate, which opens on the next line, so a destructor
  // that joined it would wait for something this thread has yet to do.
  job.reset();
  // The worker now reports 2 and returns its result with no job left to receive either.
  release.open();
  ASSERT_TRUE(testing::SettleUntil([&] { return watch.expired(); }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(anyCallback);
}

}  // namespace
}  // namespace brunvel
