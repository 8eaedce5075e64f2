/*
 * Checks the slot queue as plain text, without files or sessions. The text of the id file is
 * parsed into the last number and the queue, a slot is taken from the front subject to a caller's
 * test of whether it is free, and a closed slot is added at the end, so the slot unused for
 * longest comes up first.
 */
#include "util/session_slot_queue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using brunvel::SessionIdContents;

TEST(SessionSlotQueue, ANewQueueHoldsFiftySlotsThreeCharactersEach) {
  const std::string queue = brunvel::SlotQueueNew();
  EXPECT_EQ(queue.size(), 150u);
  EXPECT_EQ(queue.substr(0, 9), "  0  1  2");
  EXPECT_EQ(queue.substr(144), " 48 49");
}

TEST(SessionSlotQueue, TheFileIsReadAsItsFirstWriterMeantIt) {
  struct Case {
    const char* text;
    int32_t id;
    SessionIdContents::Queue state;
    const char* queue;
  };
  // A missing queue is kept apart from a damaged one. Slots run from 0 to 49, so 50 damages the
  // line, as does a word; the id survives both. A number too large for the id gives 0 and a
  // damaged queue.
  const Case cases[] = {
      {"7\n  3  4 0\n", 7, SessionIdContents::Queue::Valid, "3  4 0"},
      {"7\r\n  3  4   \r\n", 7, SessionIdContents::Queue::Valid, "3  4"},
      {"12\n", 12, SessionIdContents::Queue::Missing, ""},
      {"12\n\n", 12, SessionIdContents::Queue::Missing, ""},
      {"", 0, SessionIdContents::Queue::Missing, ""},
      {"5\n  1 x 2\n", 5, SessionIdContents::Queue::Damaged, ""},
      {"5\n  1 50\n", 5, SessionIdContents::Queue::Damaged, ""},
      {"99999999999\n  1\n", 0, SessionIdContents::Queue::Damaged, ""},
      // A longer old text behind the two lines is never read.
      {"8\n  9 10\n 11 12 13 14\n", 8, SessionIdContents::Queue::Valid, "9 10"},
  };
  for (const Case& c : cases) {
    const SessionIdContents contents = brunvel::SessionIdParse(c.text);
    EXPECT_EQ(contents.lastSessionId, c.id) << c.text;
    EXPECT_EQ(contents.queueState, c.state) << c.text;
    EXPECT_EQ(contents.queue, c.queue) << c.text;
  }
}

TEST(SessionSlotQueue, TheFirstSlotIsTakenAndTheRestKeptAsWritten) {
  const auto taken = brunvel::SlotQueueTake(brunvel::SlotQueueNew(), [](int32_t) { return true; });
  EXPECT_EQ(taken.slot, 0);
  EXPECT_EQ(taken.queue, brunvel::SlotQueueNew().substr(3));
  EXPECT_EQ(brunvel::SessionIdText(1, taken.queue), "1\n" + taken.queue + "\n");
}

TEST(SessionSlotQueue, ASlotInUseIsPassedOverAndStaysInTheQueue) {
  const std::set<int32_t> inUse = {3};
  const auto taken = brunvel::SlotQueueTake("3  4  5", [&](int32_t slot) { return !inUse.count(slot); });
  EXPECT_EQ(taken.slot, 4);
  // Only slot 4 is cut out; slot 3 keeps its place at the front for a later session.
  EXPECT_EQ(taken.queue, "3  5");
}

TEST(SessionSlotQueue, AnEmptyQueueTakesTheFirstSlotNoRunningCopyHolds) {
  const std::set<int32_t> inUse = {0, 1};
  const auto taken = brunvel::SlotQueueTake("", [&](int32_t slot) { return !inUse.count(slot); });
  // With nothing queued the slots are tried upwards from 0. If none is free the result is -1.
  EXPECT_EQ(taken.slot, 2);
  EXPECT_EQ(taken.queue, "");
  EXPECT_EQ(brunvel::SlotQueueTake("", [](int32_t) { return false; }).slot, -1);
}

TEST(SessionSlotQueue, ClosingPutsTheSlotAtTheEnd) {
  // The slot is added as a blank and the number, without padding to three characters.
  EXPECT_EQ(brunvel::SlotQueueReturn("1  2 49", 0), "1  2 49 0");
  EXPECT_EQ(brunvel::SlotQueueReturn("", 7), " 7");
}

}  // namespace
