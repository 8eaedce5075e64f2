// The one job gate of the core: who holds it, its working thread, its
// progress sink and the stop word.
#include "core/data/services/job_gate.h"

#include <omp.h>

#include <mutex>
#include <thread>
#include <utility>

#include "core/data/records/common_unclassified.h"

namespace brunvel {

namespace {

constexpr const char* kRefusalEnd = " is still running. Wait until it has ended, then try again.";

// Everything below is guarded by the lock. The progress sink is called under
// it, so no post reaches it after its hold has ended; the status sink is
// called outside it, on its own pointer.
struct GateState {
  std::mutex lock;
  bool held = false;
  uint64_t jobsGranted = 0;
  std::string job;
  std::thread::id workingThread;
  JobProgressSink sink;
  std::shared_ptr<const JobStatusSink> statusSink;
};

GateState& Gate() {
  static GateState state;
  return state;
}

void StopWordSet() { COMMON_UNCLASSIFIED::STOPWANTED = 1; }

}  // namespace

JobGateHold::JobGateHold(JobGateHold&& other) noexcept
    : stopLink_(std::move(other.stopLink_)), held_(std::exchange(other.held_, false)) {}

JobGateHold& JobGateHold::operator=(JobGateHold&& other) noexcept {
  if (this != &other) {
    end();
    stopLink_ = std::move(other.stopLink_);
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

JobGateHold::~JobGateHold() { end(); }

void JobGateHold::workOnThisThread() {
  if (!held_) return;
  GateState& gate = Gate();
  const std::lock_guard guard(gate.lock);
  gate.workingThread = std::this_thread::get_id();
}

void JobGateHold::progressTo(JobProgressSink sink) {
  if (!held_) return;
  GateState& gate = Gate();
  const std::lock_guard guard(gate.lock);
  gate.sink = std::move(sink);
}

void JobGateHold::statusTo(JobStatusSink sink) {
  if (!held_) return;
  GateState& gate = Gate();
  const std::lock_guard guard(gate.lock);
  gate.statusSink = sink ? std::make_shared<const JobStatusSink>(std::move(sink)) : nullptr;
}

void JobGateHold::stopWith(std::stop_token token) {
  if (!held_) return;
  stopLink_ = std::make_unique<StopLink>(std::move(token), &StopWordSet);
}

void JobGateHold::end() {
  if (!held_) return;
  stopLink_.reset();
  GateState& gate = Gate();
  const std::lock_guard guard(gate.lock);
  gate.held = false;
  gate.job.clear();
  gate.workingThread = {};
  gate.sink = nullptr;
  gate.statusSink = nullptr;
  held_ = false;
}

JobGateHold JobGate::begin(std::string_view job, CoreJobs reads, std::string& refusal) {
  GateState& gate = Gate();
  const std::lock_guard guard(gate.lock);
  JobGateHold hold;
  if (gate.held) {
    refusal = gate.job + kRefusalEnd;
    return hold;
  }
  gate.held = true;
  ++gate.jobsGranted;
  gate.job = std::string(job);
  gate.workingThread = std::this_thread::get_id();
  gate.sink = nullptr;
  gate.statusSink = nullptr;
  COMMON_UNCLASSIFIED::STOPWANTED = 0;
  // The taking thread is the working thread now, so module arrays may be freed here.
  RecordFamiliesReset(reads);
  hold.held_ = true;
  return hold;
}

bool JobGate::busy() {
  GateState& gate = Gate();
  const std::lock_guard guard(gate.lock);
  return gate.held;
}

uint64_t JobGate::jobNumber() {
  GateState& gate = Gate();
  const std::lock_guard guard(gate.lock);
  return gate.held ? gate.jobsGranted : 0;
}

void JobGate::stop() { StopWordSet(); }

void JobGate::progress(int32_t kind, int32_t value) {
  GateState& gate = Gate();
  const std::lock_guard guard(gate.lock);
  if (gate.held && gate.sink) gate.sink(kind, value);
}

void JobGate::status(const JobStatusPost& post) {
  std::shared_ptr<const JobStatusSink> sink;
  {
    GateState& gate = Gate();
    const std::lock_guard guard(gate.lock);
    if (gate.held) sink = gate.statusSink;
  }
  if (sink) (*sink)(post);
}

bool JobGate::arraysMayChangeHere() {
  GateState& gate = Gate();
  const std::lock_guard guard(gate.lock);
  return !gate.held || gate.workingThread == std::this_thread::get_id() || omp_in_parallel() != 0;
}

}  // namespace brunvel
