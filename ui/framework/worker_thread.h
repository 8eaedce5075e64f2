// The thread a worker job runs on: std::thread's shape (join or detach before
// it goes) with the two settings std::thread cannot give, the size of the
// thread's stack and the lowest scheduling priority.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>

namespace brunvel {

struct WorkerThreadSettings {
  size_t stackBytes = 0;        // 0: the system's default stack
  bool lowestPriority = false;  // the thread, and the threads it starts, give way to the interface
};

// The niceness a worker of the lowest priority takes, with the threads of any
// team it starts, so that the computations give way to the interface. Tests
// running beside each other set 0: at 19 other processes starve their workers.
inline int workerLowestNiceness = 19;

class WorkerThread {
 public:
  WorkerThread() = default;
  // Runs `body` on a new thread; throws std::system_error when no thread can
  // be created (nothing then runs).
  WorkerThread(const WorkerThreadSettings& settings, std::function<void()> body);
  WorkerThread(WorkerThread&& other) noexcept;
  WorkerThread& operator=(WorkerThread&& other) noexcept;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  // Like std::thread, ends the process when the thread was neither joined nor detached.
  ~WorkerThread();

  void join();
  void detach();

 private:
  pthread_t handle_{};
  bool joinable_ = false;
};

}  // namespace brunvel
