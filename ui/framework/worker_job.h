// The one way long work leaves the interface thread: a snapshot of the inputs
// goes to a worker thread, whose progress and result come back by posted events.
//
// A screen owns a WorkerJob, created and used on the interface thread:
//
//   WorkerJob<DcdtInput, int, DcdtResult> job_{&ComputeDcdt};
//   job_.onProgress([this](const int& step) { progressBar_->advance(step); });
//   job_.onDone([this](DcdtResult result) { showCurves(result); });
//   job_.start(DcdtInput{...a const copy of every setting the work reads...});
//
// The work function runs on the worker thread with the const snapshot, a
// progress reporter and a stop token; it checks the token before each unit of
// work and reads nothing the interface thread may change meanwhile (captures
// are owned values, never the screen). It may ask questions through the
// prompt service.
//
// Guarantees, all callbacks being called on the interface thread:
// - every value reported reaches the progress callback, in the order reported,
//   and all of them before the final callback; at most one progress event
//   waits in the event queue at a time, carrying every value reported since
//   the previous one, so a fast worker cannot flood the queue;
// - exactly one final callback per start: done with the result, failed with
//   the text of an exception that left the work function, or cancelled after
//   cancel() (then neither done nor failed, and no progress after it); it
//   comes once the worker has left the work function, so the records the work
//   used are free again, and it may start the job again;
// - the interface thread never waits on the worker: destroying the job stops
//   the worker and leaves it to finish on its own with the shared state, and
//   no callback runs after that. A callback may cancel the job but must not
//   destroy it (close its owner with deleteLater).
//
// Work on the core's module records starts with a hold of the core's job
// gate (core/data/services/job_gate.h), taken before the inputs are written:
// start(snapshot, std::move(hold)). The worker then owns the gate: a stop
// request of the job sets the core's stop word, the core's progress posts
// become progress values when the job was given a conversion
// (onCoreProgress), and the gate opens as the worker leaves the work
// function, before the final callback.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include "core/data/services/job_gate.h"
#include "ui/framework/worker_thread.h"

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace brunvel {

// Given to the work function to report progress to the interface thread.
template <class Progress>
class ProgressReporter {
 public:
  virtual ~ProgressReporter() = default;
  // Queues one value for the progress callback; after a stop request it is dropped.
  virtual void report(Progress progress) = 0;
};

namespace worker_job_detail {

// The two event types of the recipe, registered with Qt once.
QEvent::Type ProgressEventType();
QEvent::Type FinishedEventType();

// What the failed callback receives for an exception that is not a std::exception.
extern const char* const kUnknownFailure;

// Receives the recipe's events on the thread it was created on and hands their type on.
class Receiver final : public QObject {
 public:
  explicit Receiver(std::function<void(QEvent::Type)> handle);
  bool event(QEvent* event) override;

 private:
  std::function<void(QEvent::Type)> handle_;
};

// One run of a job: what its worker thread and the interface side share. It
// lives as long as either holds it, so a worker outliving its job stays valid.
template <class Input, class Progress, class Result>
class Run final : public ProgressReporter<Progress> {
 public:
  using Work = std::function<Result(const Input&, ProgressReporter<Progress>&, std::stop_token)>;
  using CoreProgress = std::function<Progress(int32_t kind, int32_t value)>;

  Run(Input input, Work work, QObject* receiver, JobGateHold hold, CoreProgress coreProgress)
      : input_(std::move(input)),
        work_(std::move(work)),
        coreProgress_(std::move(coreProgress)),
        hold_(std::move(hold)),
        receiver_(receiver) {
    // Bound before the worker exists, so a stop at any time reaches the core.
    hold_.stopWith(stop_.get_token());
    if (coreProgress_) hold_.progressTo([this](int32_t kind, int32_t value) { report(coreProgress_(kind, value)); });
  }
  // A run that never reached a worker opens the gate before its members go.
  ~Run() override { hold_.end(); }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // The worker thread's whole life: the work, then its outcome posted last.
  void execute() {
    hold_.workOnThisThread();
    std::optional<Result> result;
    std::string failure;
    try {
      result.emplace(work_(input_, *this, stop_.get_token()));
    } catch (const std::exception& error) {
      failure = error.what();
    } catch (...) {
      failure = kUnknownFailure;
    }
    // The core's records are free for the next job before the final callback.
    hold_.end();
    std::lock_guard lock(mutex_);
    result_ = std::move(result);
    failure_ = std::move(failure);
    post(FinishedEventType());
  }

  // A progress event is posted only when the queue turns non-empty: the
  // interface side empties the queue whenever it handles one.
  void report(Progress progress) override {
    if (stop_.stop_requested()) return;
    std::lock_guard lock(mutex_);
    progress_.push_back(std::move(progress));
    if (progress_.size() == 1) post(ProgressEventType());
  }

  // Interface side.
  void requestStop() { stop_.request_stop(); }
  // After this returns nothing more is posted, so the receiver may go.
  void disconnect() {
    std::lock_guard lock(mutex_);
    receiver_ = nullptr;
  }
  std::vector<Progress> takeProgress() {
    std::lock_guard lock(mutex_);
    return std::exchange(progress_, {});
  }
  // After the finished event: the result, or nothing with the failure text.
  std::optional<Result> takeResult(std::string& failure) {
    std::lock_guard lock(mutex_);
    failure = failure_;
    return std::move(result_);
  }

 private:
  // Called with the mutex held, which disconnect() also takes.
  void post(QEvent::Type type) {
    if (receiver_ != nullptr) QCoreApplication::postEvent(receiver_, new QEvent(type));
  }

  const Input input_;
  const Work work_;
  const CoreProgress coreProgress_;
  std::stop_source stop_;
  JobGateHold hold_;  // the worker's once it runs
  std::mutex mutex_;  // guards everything below
  QObject* receiver_;
  std::vector<Progress> progress_;
  std::optional<Result> result_;
  std::string failure_;
};

}  // namespace worker_job_detail

template <class Input, class Progress, class Result>
class WorkerJob {
  using RunType = worker_job_detail::Run<Input, Progress, Result>;

 public:
  using Work = typename RunType::Work;

  // `thread` sets the stack and priority of the job's worker threads.
  explicit WorkerJob(Work work, WorkerThreadSettings thread = {})
      : work_(std::move(work)), threadSettings_(thread), receiver_([this](QEvent::Type type) {
          if (type == worker_job_detail::FinishedEventType()) {
            finished();
          } else {
            progressArrived();
          }
        }) {}

  ~WorkerJob() {
    if (!run_) return;
    run_->requestStop();
    run_->disconnect();
    thread_.detach();  // the worker holds the run until it leaves
  }

  WorkerJob(const WorkerJob&) = delete;
  WorkerJob& operator=(const WorkerJob&) = delete;

  void onProgress(std::function<void(const Progress&)> callback) { progressCallback_ = std::move(callback); }
  void onDone(std::function<void(Result)> callback) { doneCallback_ = std::move(callback); }
  void onFailed(std::function<void(const std::string&)> callback) { failedCallback_ = std::move(callback); }
  void onCancelled(std::function<void()> callback) { cancelledCallback_ = std::move(callback); }
  // Turns the core's progress posts of a gated run into progress values.
  void onCoreProgress(typename RunType::CoreProgress convert) { coreProgress_ = std::move(convert); }

  // Starts the work on a new worker thread with `snapshot`; false (and
  // nothing done) while a run has not yet had its final callback. A gated
  // run takes `hold` with it (an empty hold: an ungated run).
  bool start(Input snapshot, JobGateHold hold = {}) {
    if (run_) return false;
    run_ = std::make_shared<RunType>(std::move(snapshot), work_, &receiver_, std::move(hold), coreProgress_);
    cancelled_ = false;
    try {
      thread_ = WorkerThread(threadSettings_, [run = run_] { run->execute(); });
    } catch (...) {
      run_.reset();  // no worker: the job is free again, and so is its hold of the gate
      throw;
    }
    return true;
  }

  // Asks the worker to stop before its next unit of work; the run then ends
  // with the cancelled callback. Progress not yet delivered is dropped.
  void cancel() {
    if (!run_ || cancelled_) return;
    cancelled_ = true;
    run_->requestStop();
    inbox_.clear();
  }

  // True from start() until the run's final callback.
  bool running() const { return run_ != nullptr; }

 private:
  void progressArrived() {
    if (!run_ || cancelled_) return;
    for (Progress& progress : run_->takeProgress()) inbox_.push_back(std::move(progress));
    // Each value leaves the inbox before its callback, so a nested event loop
    // in a callback that delivers later events keeps the order.
    while (!inbox_.empty()) {
      Progress progress = std::move(inbox_.front());
      inbox_.pop_front();
      if (progressCallback_) progressCallback_(progress);
    }
  }

  void finished() {
    if (!run_) return;
    // The worker posted this as its last act; it only lets go of the run now.
    thread_.join();
    progressArrived();
    const std::shared_ptr<RunType> run = std::move(run_);
    if (cancelled_) {
      if (cancelledCallback_) cancelledCallback_();
      return;
    }
    std::string failure;
    std::optional<Result> result = run->takeResult(failure);
    if (result) {
      if (doneCallback_) doneCallback_(std::move(*result));
    } else if (failedCallback_) {
      failedCallback_(failure);
    }
  }

  const Work work_;
  const WorkerThreadSettings threadSettings_;
  worker_job_detail::Receiver receiver_;
  std::shared_ptr<RunType> run_;
  WorkerThread thread_;
  bool cancelled_ = false;
  std::deque<Progress> inbox_;
  std::function<void(const Progress&)> progressCallback_;
  std::function<void(Result)> doneCallback_;
  std::function<void(const std::string&)> failedCallback_;
  std::function<void()> cancelledCallback_;
  typename RunType::CoreProgress coreProgress_;
};

}  // namespace brunvel
