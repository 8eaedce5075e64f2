// The gate every long job of the core passes (the fit or simulation, dc/dt,
// the WDA, the deconvolution, Quorbin): the core's module records serve one
// job at a time, so at most one job holds the gate and a second is refused.
//
// When it grants a job, the gate puts every record family that job reads
// back to its initial value (core/data/services/record_families.h), so the
// job starts from the state of a fresh process, whatever ran before it.
//
// The job that holds the gate owns the core's stop word
// (COMMON_UNCLASSIFIED::STOPWANTED, cleared when the gate is taken) and the
// core's posts: its progress counts and its status posts go to the sinks the
// holder names, and only to them, so a job never sees another job's posts.
// A job takes the gate on the interface thread before it writes the core's
// inputs, hands the hold to its worker, which names itself the working
// thread, and the hold ends (the gate opens) when the worker leaves the job,
// whatever way it leaves. The progress sink is called under the gate's lock,
// so no post reaches it after its hold has ended. The status sink is called
// outside it (it copies the job's records for a screen, and a test may hold
// the job there): a post made as the hold ends may still reach it, so it
// captures nothing that ends with the hold.
//
//   std::string refusal;
//   JobGateHold hold = JobGate::begin("The dc/dt computation", kDcdtJob, refusal);
//   if (!hold) { show refusal; return; }
//   hold.statusTo([](const JobStatusPost& post) { ... the screen's copy, a message ... });
//   ... set the core's inputs, start the worker with std::move(hold) ...
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

#include "core/data/services/record_families.h"

namespace brunvel {

// Receives the core's progress posts (kind, value) of the job holding the gate.
using JobProgressSink = std::function<void(int32_t kind, int32_t value)>;

// A status post of the core, made on the thread that wrote the status (a
// thread of a parallel loop too) or changed the plot records.
struct JobStatusPost {
  bool reset = false;  // every status line and row was written anew
  bool pages = false;  // the status rows were laid out anew
  // The plot records changed: posted by the thread that owns them, outside
  // its parallel loops, so the sink may copy them.
  bool plots = false;
  bool notify = false;  // the screen is to hear of it now (it asked, or the writer insists)
};

// Receives the core's status posts of the job holding the gate.
using JobStatusSink = std::function<void(const JobStatusPost& post)>;

// The right to run one job; move-only. Ending it (end() or the destructor)
// opens the gate; an empty hold holds nothing.
class JobGateHold {
 public:
  JobGateHold() = default;
  JobGateHold(JobGateHold&& other) noexcept;
  JobGateHold& operator=(JobGateHold&& other) noexcept;
  JobGateHold(const JobGateHold&) = delete;
  JobGateHold& operator=(const JobGateHold&) = delete;
  ~JobGateHold();

  explicit operator bool() const { return held_; }

  // The calling thread does the job's work from now on: the core's module
  // arrays may be allocated and freed only there (checked in debug builds).
  void workOnThisThread();
  // The core's progress posts go to `sink` until the hold ends.
  void progressTo(JobProgressSink sink);
  // The core's status posts go to `sink` until the hold ends.
  void statusTo(JobStatusSink sink);
  // A stop request on `token` sets the core's stop word, until the hold ends.
  void stopWith(std::stop_token token);
  // Opens the gate now; later calls do nothing.
  void end();

 private:
  friend class JobGate;
  // A stop callback cannot move: the hold keeps it on the heap.
  using StopLink = std::stop_callback<void (*)()>;
  std::unique_ptr<StopLink> stopLink_;
  bool held_ = false;
};

class JobGate {
 public:
  // Takes the gate for the job named `job` ("The fit", shown in a refusal),
  // clears the stop word and puts the record families that `reads` names
  // back to their initial values. While another job holds it, returns an
  // empty hold, changes nothing and sets `refusal` to the text the caller shows.
  [[nodiscard]] static JobGateHold begin(std::string_view job, CoreJobs reads, std::string& refusal);
  // True while a job holds the gate.
  static bool busy();
  // The number of the job holding the gate (1 for the first job granted in
  // this process, counting up); 0 while the gate is open.
  static uint64_t jobNumber();
  // Asks the job holding the gate to stop: sets the stop word.
  static void stop();
  // The core's progress post: to the sink of the job holding the gate;
  // dropped when none holds it or it named no sink. Any thread.
  static void progress(int32_t kind, int32_t value);
  // The core's status post: to the status sink of the job holding the gate;
  // dropped when none holds it or it named no status sink. Any thread.
  static void status(const JobStatusPost& post);
  // Whether the calling thread may allocate or free the core's module arrays:
  // any thread while the gate is open; while a job holds it, only its working
  // thread (until the worker names itself, the thread that took the gate) and
  // the threads of a parallel region, which the working thread starts.
  static bool arraysMayChangeHere();
};

}  // namespace brunvel
