// Runs work on the interface thread, where every window lives, and gives its
// result back to the caller, who waits when it is on another thread. The
// interface thread must not wait on a worker that may be calling this.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>

namespace brunvel {

template <class Result, class Work>
Result OnInterfaceThread(Work work) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || QThread::currentThread() == application->thread()) return work();
  Result result{};
  // The blocking call waits inside Qt, where a race detector cannot see the
  // hand-over of the result; the flag's release and acquire make it visible.
  std::atomic<bool> done{false};
  QMetaObject::invokeMethod(
      application,
      [&] {
        result = work();
        done.store(true, std::memory_order_release);
      },
      Qt::BlockingQueuedConnection);
  (void)done.load(std::memory_order_acquire);
  return result;
}

}  // namespace brunvel
