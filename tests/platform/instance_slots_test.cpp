#include "platform/instance_slots.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/temp_dir.h"

namespace {

using brunvel::InstanceSlot;

TEST(InstanceSlots, EachHolderGetsTheFirstFreeSlotAndAReleasedSlotIsTakenAgain) {
  brunvel::testing::TempDir dir;
  const auto folder = brunvel::InstanceSlotFolder(dir.path());
  InstanceSlot first, second, third;
  ASSERT_EQ(first.Acquire(folder), InstanceSlot::Result::Taken);
  ASSERT_EQ(second.Acquire(folder), InstanceSlot::Result::Taken);
  EXPECT_EQ(first.slot(), 0);
  EXPECT_EQ(second.slot(), 1);
  first.Release();
  EXPECT_EQ(first.slot(), -1);
  ASSERT_EQ(third.Acquire(folder), InstanceSlot::Result::Taken);
  EXPECT_EQ(third.slot(), 0);
}

TEST(InstanceSlots, WithEverySlotHeldTheNextCopyIsRefused) {
  brunvel::testing::TempDir dir;
  InstanceSlot holders[3];
  for (InstanceSlot& holder : holders) ASSERT_EQ(holder.Acquire(dir.path(), 3), InstanceSlot::Result::Taken);
  InstanceSlot late;
  EXPECT_EQ(late.Acquire(dir.path(), 3), InstanceSlot::Result::AllHeld);
  EXPECT_EQ(late.slot(), -1);
}

TEST(InstanceSlots, AnUnusableFolderIsReportedAsSuch) {
  InstanceSlot slot;
  EXPECT_EQ(slot.Acquire("/proc/brunvel-no-such-folder"), InstanceSlot::Result::Unavailable);
}

// A copy that is killed never runs its shut-down; its slot must be free anyway.
TEST(InstanceSlots, AKilledHoldersSlotIsFreeAgain) {
  brunvel::testing::TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    InstanceSlot held;
    const char answer = held.Acquire(dir.path()) == InstanceSlot::Result::Taken ? 'T' : 'F';
    (void)!::write(ready[1], &answer, 1);
    for (;;) ::pause();
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'T');
  InstanceSlot whileHeld;
  ASSERT_EQ(whileHeld.Acquire(dir.path()), InstanceSlot::Result::Taken);
  EXPECT_EQ(whileHeld.slot(), 1);
  whileHeld.Release();

  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  InstanceSlot afterwards;
  ASSERT_EQ(afterwards.Acquire(dir.path()), InstanceSlot::Result::Taken);
  EXPECT_EQ(afterwards.slot(), 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
