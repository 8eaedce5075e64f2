// The session files' readers' fuzz entry over mutated files that their
// writers made: the session identification file and a recent-file list.
#include <gtest/gtest.h>

#include "files/recent_file_list.h"
#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"
#include "util/session_slot_queue.h"

namespace brunvel {
namespace {

TEST(SessionFilesFuzz, MutatedSessionFilesNeverBreakTheReaders) {
  RecentFileEntry control{"/data/Exp1/fit.abc", 'F', 12, "2026-01-02 03:04:05 0000BEEF", "/models/ModelInfo.txt"};
  RecentFileEntry script{"/data/run all.abs", 0, 3, "", ""};
  const std::string list = RecentFileLineFormat(control) + "\r\n" + RecentFileLineFormat(script) + "\n";
  testing::FuzzOverSeeds("session_files", {SessionIdText(41, SlotQueueNew()), SessionIdText(7, "  3  1 49"), list},
                         SessionFilesFuzzOne, 500);
}

}  // namespace
}  // namespace brunvel
