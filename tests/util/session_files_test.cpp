/*
 * Runs whole sessions in temporary folders and checks the files they leave behind. Opening a
 * session takes the next number and a log slot from SessionID.txt, starts that slot's log and adds
 * an OPEN line to SessionList.txt; closing adds a CLOSE line and puts the slot at the end of the
 * queue. The number, slot and process text are globals of the process, so each test closes its
 * session before the next opens one, and the test of two copies has to fork.
 */
#include "util/session_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "platform/file_lock.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "util/box_list.h"
#include "util/session_slot_queue.h"
#include "util/tracked_files.h"

using brunvel::testing::FileLines;
using brunvel::testing::FileText;

namespace {

using brunvel::testing::TempDir;

// The temporary stream is closed at the end of the statement, so the text is on disk before a
// session reads it.
void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(SessionFiles, AFirstSessionLaysOutItsFilesAndClosingReturnsItsSlot) {
  TempDir dir;
  // A long list another test cut while no log was open would wait for this
  // log; with no log open the write drops it.
  brunvel::BoxListPendingWrite();
  brunvel::SessionOpen(dir.path().string());
  ASSERT_TRUE(brunvel::SessionLogIsOpen());
  EXPECT_EQ(brunvel::SessionId, 1);
  EXPECT_EQ(brunvel::SessionSlot, 0);
  EXPECT_TRUE(std::regex_match(brunvel::SessionProcessText,
                               std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d [0-9A-F]{8})")));
  // The queue is written without its first three characters, which are slot 0, as soon as the
  // session opens. A second copy starting now would therefore get slot 1.
  EXPECT_EQ(FileText(dir / "SessionID.txt"), "1\n" + brunvel::SlotQueueNew().substr(3) + "\n");

  SessionLogWriteText(true, "Choose fit");
  const std::vector<std::string> log = FileLines(dir / "BrunvelSessionFile00.txt");
  // Three heading lines come before the first recorded choice.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].rfind("Brunvel v7.94RC1.", 0), 0u);
  EXPECT_EQ(log[0].substr(log[0].size() - 13), " session file");
  EXPECT_EQ(log[1], "Session 1 started " + brunvel::SessionProcessText + "=ProcessID");
  EXPECT_EQ(log[2],
            "Each time you start Brunvel, this file is created in your user data directory. It records what you "
            "did. The file is overwritten after 50 sessions.");
  EXPECT_EQ(log[3], "Choose fit");

  brunvel::SessionClose();
  EXPECT_FALSE(brunvel::SessionLogIsOpen());
  const std::vector<std::string> list = FileLines(dir / "SessionList.txt");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], "Act   SessID ProcessInfo                  S#");
  EXPECT_EQ(list[1], "OPEN       1 " + brunvel::SessionProcessText + " 00");
  EXPECT_TRUE(std::regex_match(list[2], std::regex(R"(CLOSE      1 \d{4}-\d\d-\d\d \d\d:\d\d:\d\d [0-9A-F]{8} 00)")));
  // Line 2 as read back starts at its first slot; the closed slot goes to its end.
  EXPECT_EQ(FileText(dir / "SessionID.txt"), "1\n" + brunvel::SlotQueueNew().substr(5) + " 0\n");

  brunvel::SessionOpen(dir.path().string());
  EXPECT_EQ(brunvel::SessionId, 2);
  EXPECT_EQ(brunvel::SessionSlot, 1);
  brunvel::SessionClose();
}

TEST(SessionFiles, TheIdFileIsRewrittenWholeWithNothingOfALongerOldText) {
  TempDir dir;
  // The new text is shorter by one slot, so writing over the old one in place would leave its last
  // characters behind.
  Write(dir / "SessionID.txt", "3\n  5  6  7  8  9 10 11 12\n");
  brunvel::SessionOpen(dir.path().string());
  EXPECT_EQ(brunvel::SessionId, 4);
  EXPECT_EQ(brunvel::SessionSlot, 5);
  EXPECT_EQ(FileText(dir / "SessionID.txt"), "4\n  6  7  8  9 10 11 12\n");
  brunvel::SessionClose();
  EXPECT_EQ(FileText(dir / "SessionID.txt"), "4\n6  7  8  9 10 11 12 5\n");
}

// After fifty sessions that never closed the queue is empty; a copy still
// running in slot 0 keeps its log, and the new session takes the next slot.
TEST(SessionFiles, AnEmptyQueueNeverTakesTheSlotOfARunningCopy) {
  TempDir dir;
  Write(dir / "SessionID.txt", "50\n\n");
  Write(dir / "BrunvelSessionFile00.txt", "log of the running copy\n");
  // Stands in for the running copy, so it must stay alive until the new session has chosen its
  // slot.
  const brunvel::FileLock running(dir / "BrunvelSessionFile00.txt", brunvel::FileLock::Wait::NoWait);
  ASSERT_TRUE(running.locked());
  brunvel::SessionOpen(dir.path().string());
  EXPECT_EQ(brunvel::SessionId, 51);
  EXPECT_EQ(brunvel::SessionSlot, 1);
  EXPECT_EQ(FileText(dir / "BrunvelSessionFile00.txt"), "log of the running copy\n");
  brunvel::SessionClose();
}

TEST(SessionFiles, TwoCopiesStartedTogetherGetDifferentNumbersAndSlots) {
  TempDir dir;
  int results[2];
  // The results pipe carries each child's number and slot to the parent; the release pipe holds
  // both children in their sessions until the parent has read both.
  int release[2];
  ASSERT_EQ(::pipe(results), 0);
  ASSERT_EQ(::pipe(release), 0);
  pid_t children[2];
  for (pid_t& child : children) {
    child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it neither runs the remaining tests nor removes the
    // folder the parent still uses.
    if (child == 0) {
      brunvel::SessionOpen(dir.path().string());
      const int32_t mine[2] = {brunvel::SessionId, brunvel::SessionSlot};
      (void)!::write(results[1], mine, sizeof mine);
      char go = 0;
      (void)!::read(release[0], &go, 1);  // both run until the parent has seen both
      brunvel::SessionClose();
      ::_exit(0);
    }
  }
  int32_t seen[2][2];
  // Each child sends its eight bytes in one write, small enough for a pipe to keep together, so
  // the pairs cannot mix.
  for (auto& one : seen) ASSERT_EQ(::read(results[0], one, sizeof one), static_cast<ssize_t>(sizeof one));
  EXPECT_NE(seen[0][0], seen[1][0]);
  EXPECT_NE(seen[0][1], seen[1][1]);
  // One byte for each child, as each reads exactly one.
  const char go[2] = {1, 1};
  (void)!::write(release[1], go, 2);
  // The CLOSE lines are complete only when both children have ended. The list then has its
  // heading, two OPEN and two CLOSE lines.
  for (pid_t child : children) ::waitpid(child, nullptr, 0);

  const std::vector<std::string> list = FileLines(dir / "SessionList.txt");
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(FileText(dir / "SessionID.txt").substr(0, 2), "2\n");
}

}  // namespace
