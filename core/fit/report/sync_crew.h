// The threads that sync a batch of minimum files beside the committing
// thread. A sync waits on the disk, not on a processor, so a few run at once;
// the threads are made at the first batch that wants them and wait for the
// next batch after, instead of being made and ended for every batch (each
// end unmaps a stack, which interrupts every processor that runs a thread of
// the program, the fit's own among them).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brunvel {

class SyncCrew {
 public:
  SyncCrew() = default;
  ~SyncCrew();  // the threads end once the batch under way is done
  SyncCrew(const SyncCrew&) = delete;
  SyncCrew& operator=(const SyncCrew&) = delete;

  // Runs work on the calling thread and on up to helpers threads of the
  // crew at once, and returns when every run of it has returned. work takes
  // the batch's items one after another until none is left, so a thread
  // that comes late finds nothing to do; the caller does not wait for it.
  void run(size_t helpers, const std::function<void()>& work);

 private:
  void serve();

  std::mutex lock_;
  std::condition_variable wake_, done_;
  const std::function<void()>* work_ = nullptr;
  uint64_t round_ = 0;
  size_t places_ = 0;  // helpers still wanted in this round
  size_t running_ = 0;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace brunvel
