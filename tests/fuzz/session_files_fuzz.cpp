// The fuzz entry of the readers of the session files: the session
// identification file and a recent-file list. Built with BRUNVEL_FUZZ_TARGET
// it is also libFuzzer's entry point.
#include <string>
#include <string_view>

#include "files/recent_file_list.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/reader_fuzz_entries.h"
#include "util/session_slot_queue.h"

namespace brunvel {

int SessionFilesFuzzOne(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SessionIdContents contents = SessionIdParse(text);
  if (contents.queueState == SessionIdContents::Queue::Valid) {
    const SlotTaken taken = SlotQueueTake(contents.queue, [](int32_t) { return true; });
    if (taken.slot < -1 || taken.slot >= kSessionSlots) return FuzzFinding();
  }
  for (std::string& line : FuzzLines(data, size)) {
    RecentFileEntry entry;
    RecentFileLineParse(line, entry);
    RecentFileLineFormat(entry);
  }
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::SessionFilesFuzzOne(data, size);
}
#endif
