// Private window messages as Qt events: each message number of the user and
// application ranges is its own event type, optionally carrying a record that
// the event owns. Posted from any thread; delivered on the receiver's thread
// (the interface thread for every window), where the receiver takes the record.
#pragma once

#include <QCoreApplication>
#include <QEvent>

#include <atomic>
#include <memory>
#include <typeindex>
#include <utility>

class QObject;

namespace brunvel {

// First numbers of the two ranges of private messages.
inline constexpr int kUserMessageBase = 0x0400;
inline constexpr int kAppMessageBase = 0x8000;
inline constexpr int kLastPrivateMessage = 0xBFFF;

class PrivateMessageEvent : public QEvent {
 public:
  // The event type of a message number; the number must lie in
  // [kUserMessageBase, kLastPrivateMessage].
  static QEvent::Type TypeOf(int message);
  // The message number of an event, or 0 when it is not a private message.
  static int MessageOf(const QEvent* event);

  PrivateMessageEvent(int message, long long wParam, long long lParam);

  template <class Record>
  PrivateMessageEvent(int message, std::unique_ptr<Record> record, long long wParam = 0, long long lParam = 0)
      : PrivateMessageEvent(message, wParam, lParam) {
    record_ = Owned(record.release(), [](void* p) { delete static_cast<Record*>(p); });
    recordType_ = typeid(Record);
    publish();
  }
  ~PrivateMessageEvent() override { received(); }

  int message() const {
    received();
    return message_;
  }
  long long wParam() const {
    received();
    return wParam_;
  }
  long long lParam() const {
    received();
    return lParam_;
  }

  // The carried record when it is of type Record, else nullptr.
  template <class Record>
  Record* record() const {
    received();
    return recordType_ == typeid(Record) ? static_cast<Record*>(record_.get()) : nullptr;
  }
  // Takes ownership of the carried record (nullptr if none or another type).
  template <class Record>
  std::unique_ptr<Record> takeRecord() {
    received();
    if (recordType_ != typeid(Record)) return nullptr;
    recordType_ = typeid(void);
    return std::unique_ptr<Record>(static_cast<Record*>(record_.release()));
  }

 private:
  // The event goes from the posting thread to the receiver's through Qt's
  // event queue, whose lock a race detector cannot see: the release at the
  // end of construction and the acquire before every read on the receiving
  // side (and before the record is freed) make the hand-over visible to it.
  void publish() { published_.store(true, std::memory_order_release); }
  void received() const { (void)published_.load(std::memory_order_acquire); }

  using Owned = std::unique_ptr<void, void (*)(void*)>;
  std::atomic<bool> published_{false};
  int message_;
  long long wParam_;
  long long lParam_;
  Owned record_{nullptr, [](void*) {}};
  std::type_index recordType_{typeid(void)};
};

// Posts a message with its record; the receiver's event() or customEvent() gets
// a PrivateMessageEvent. If the receiver is gone before delivery, Qt deletes
// the event and with it the record.
template <class Record>
void PostPrivateMessage(QObject* receiver, int message, std::unique_ptr<Record> record, long long wParam = 0,
                        long long lParam = 0) {
  QCoreApplication::postEvent(receiver, new PrivateMessageEvent(message, std::move(record), wParam, lParam));
}

void PostPrivateMessage(QObject* receiver, int message, long long wParam = 0, long long lParam = 0);

}  // namespace brunvel
