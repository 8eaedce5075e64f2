// Runs work on the interface thread, where every window lives, and gives its
// result back to the caller, who waits when it is on another thread. The
// interface thread must not wait on a worker that may be calling this.
#pragma once

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace brunvel {

namespace interface_thread_detail {

// Where a caller on another thread waits for its call to end.
class CallWait {
 public:
  void finish();
  void wait();

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
};

// Queues work for the interface thread; wait is finished once the call has
// run, or when it is dropped unrun because the application went first.
//
// The call travels as an event that this code builds whole before Qt's queue
// takes it: the queue's lock is out of a race detector's sight, so the event
// publishes itself with a release and the interface thread reads it after an
// acquire, and the wait is a mutex the detector sees. (A blocking queued call
// of Qt's would build its slot object after any release of ours.)
void Post(std::function<void()> work, CallWait& wait);

}  // namespace interface_thread_detail

template <class Result, class Work>
Result OnInterfaceThread(Work work) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || QThread::currentThread() == application->thread()) return work();
  Result result{};
  interface_thread_detail::CallWait wait;
  interface_thread_detail::Post([&] { result = work(); }, wait);
  wait.wait();
  return result;
}

}  // namespace brunvel
