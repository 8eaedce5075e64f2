// Private messages carry their records from any thread to the interface thread.
#include "ui/framework/private_message.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace brunvel {
namespace {

// Follows a message from PostPrivateMessage through Qt's posted-event queue to the receiver's
// event() override, where its number, wParam and record are read back. Receiver keeps what it saw
// in public fields, which the tests inspect once sendPostedEvents has run on their own thread. The
// posting tests differ in whether the worker has ended by then and whether the event is delivered
// at all, and one test checks the number mapping without posting.
struct FitStatusRecord {
  int fitNumber = 0;
  std::string line;
};

constexpr int kFitStatusMessage = kAppMessageBase + 17;

class Receiver : public QObject {
 public:
  bool event(QEvent* event) override {
    // MessageOf gives 0 for an event that is not a private message, so the static_cast below is
    // reached only by a PrivateMessageEvent.
    if (PrivateMessageEvent::MessageOf(event) != kFitStatusMessage) return QObject::event(event);
    auto* message = static_cast<PrivateMessageEvent*>(event);
    onInterfaceThread = QThread::currentThread() == thread();
    wParam = message->wParam();
    // Asked before takeRecord, while the event still holds its record, so the null result can only
    // come from the type mismatch.
    EXPECT_EQ(message->record<int>(), nullptr) << "a record is only handed out as its own type";
    // Ownership moves to the receiver, because Qt deletes the posted event after delivery and the
    // test reads the record later.
    record = message->takeRecord<FitStatusRecord>();
    ++received;
    return true;
  }
  int received = 0;
  bool onInterfaceThread = false;
  long long wParam = 0;
  std::unique_ptr<FitStatusRecord> record;
};

TEST(PrivateMessage, RecordArrivesOnInterfaceThread) {
  Receiver receiver;
  std::thread worker([&] {
    PostPrivateMessage(&receiver, kFitStatusMessage,
                       std::make_unique<FitStatusRecord>(FitStatusRecord{3, "Iteration 12"}), 5);
  });
  worker.join();
  EXPECT_EQ(receiver.received, 0) << "delivery waits for the event loop";
  QCoreApplication::sendPostedEvents(&receiver);

  ASSERT_EQ(receiver.received, 1);
  EXPECT_TRUE(receiver.onInterfaceThread);
  EXPECT_EQ(receiver.wParam, 5);
  ASSERT_NE(receiver.record, nullptr);
  EXPECT_EQ(receiver.record->fitNumber, 3);
  EXPECT_EQ(receiver.record->line, "Iteration 12");
}

// The worker is still running while the interface thread reads its message,
// so nothing but the event's own hand-over orders the record's writes before
// those reads (ThreadSanitizer reports them otherwise).
TEST(PrivateMessage, RecordFromARunningWorkerArrivesWhole) {
  Receiver receiver;
  std::atomic<bool> delivered{false};  // relaxed: it must not order anything itself
  std::thread worker([&] {
    PostPrivateMessage(&receiver, kFitStatusMessage,
                       std::make_unique<FitStatusRecord>(FitStatusRecord{4, "Iteration 30"}), 7);
    while (!delivered.load(std::memory_order_relaxed)) std::this_thread::yield();
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (receiver.received == 0 && std::chrono::steady_clock::now() < deadline)
    QCoreApplication::sendPostedEvents(&receiver);
  // Must come before join, and also after a timeout, since the worker spins until it sees this
  // flag.
  delivered.store(true, std::memory_order_relaxed);
  worker.join();

  ASSERT_EQ(receiver.received, 1);
  EXPECT_EQ(receiver.wParam, 7);
  ASSERT_NE(receiver.record, nullptr);
  EXPECT_EQ(receiver.record->fitNumber, 4);
  EXPECT_EQ(receiver.record->line, "Iteration 30");
}

TEST(PrivateMessage, MessageNumbersMapBothWays) {
  for (const int message : {kUserMessageBase, kUserMessageBase + 9, kAppMessageBase, kLastPrivateMessage}) {
    const PrivateMessageEvent event(message, 0, 0);
    EXPECT_EQ(PrivateMessageEvent::MessageOf(&event), message);
  }
  const QEvent unrelated(QEvent::Timer);
  EXPECT_EQ(PrivateMessageEvent::MessageOf(&unrelated), 0);
}

TEST(PrivateMessage, UndeliveredRecordIsFreed) {
  // Static because a member function of a local class cannot use an automatic variable of the
  // enclosing function.
  static int destroyed = 0;
  struct Counted {
    ~Counted() { ++destroyed; }
  };
  {
    Receiver receiver;
    PostPrivateMessage(&receiver, kFitStatusMessage, std::make_unique<Counted>());
  }  // receiver gone before delivery: Qt drops the event
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace brunvel
