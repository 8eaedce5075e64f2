// Runs work on the interface thread, where every window lives, and gives its
// result back to the caller, who waits when it is on another thread. The
// interface thread must not wait on a worker that may be calling this.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace brunvel {

template <class Result, class Work>
Result OnInterfaceThread(Work work) {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || QThread::currentThread() == application->thread()) return work();
  Result result{};
  QMetaObject::invokeMethod(
      application, [&] { result = work(); }, Qt::BlockingQueuedConnection);
  return result;
}

}  // namespace brunvel
