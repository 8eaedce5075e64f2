// The event that carries a call to the interface thread, and its receiver.
#include "ui/framework/interface_thread.h"

#include <QEvent>
#include <QObject>

#include <atomic>
#include <utility>

namespace brunvel::interface_thread_detail {

// Notified under the lock: the waiter may end, and take this object with it,
// as soon as it can lock again.
void CallWait::finish() {
  const std::lock_guard lock(mutex_);
  done_ = true;
  ended_.notify_all();
}

void CallWait::wait() {
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [this] { return done_; });
}

namespace {

QEvent::Type CallEventType() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

class CallEvent final : public QEvent {
 public:
  CallEvent(std::function<void()> work, CallWait& wait) : QEvent(CallEventType()), work_(std::move(work)), wait_(wait) {
    published_.store(true, std::memory_order_release);
  }
  // Run or dropped, the caller stops waiting.
  ~CallEvent() override {
    (void)published_.load(std::memory_order_acquire);
    work_ = nullptr;
    wait_.finish();
  }
  CallEvent(const CallEvent&) = delete;
  CallEvent& operator=(const CallEvent&) = delete;

  void run() {
    (void)published_.load(std::memory_order_acquire);
    work_();
  }

 private:
  std::function<void()> work_;
  CallWait& wait_;
  std::atomic<bool> published_{false};
};

class CallReceiver final : public QObject {
 public:
  bool event(QEvent* event) override {
    if (event->type() != CallEventType()) return QObject::event(event);
    static_cast<CallEvent*>(event)->run();
    return true;
  }
};

// Made by the first caller and moved to the interface thread; it lives as
// long as the process, so no call can outlive it.
QObject& Receiver() {
  static CallReceiver* const receiver = [] {
    auto* made = new CallReceiver;
    made->moveToThread(QCoreApplication::instance()->thread());
    return made;
  }();
  return *receiver;
}

}  // namespace

void Post(std::function<void()> work, CallWait& wait) {
  QCoreApplication::postEvent(&Receiver(), new CallEvent(std::move(work), wait));
}

}  // namespace brunvel::interface_thread_detail
