// The text of SessionID.txt and its queue of free session slots: the number
// of the last session opened on line 1 and the free slots, next first, on
// line 2. A slot is only taken when its log can be claimed, so a slot whose
// log a running copy still holds is never handed out twice.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace brunvel {

inline constexpr int32_t kSessionSlots = 50;

struct SessionIdContents {
  int32_t lastSessionId = 0;  // 0 when line 1 holds no number
  enum class Queue { Missing, Valid, Damaged };  // Damaged: line 2 is not a list of slot numbers
  Queue queueState = Queue::Missing;
  std::string queue;  // a valid line 2 from its first non-blank, trailing blanks removed
};

// Reads the file's text the way the first session that wrote it meant it.
SessionIdContents SessionIdParse(std::string_view text);
// The file's text: "%d\n%s\n".
std::string SessionIdText(int32_t lastSessionId, std::string_view queue);

// A new queue: the slots 0 to 49, each "%3d".
std::string SlotQueueNew();

struct SlotTaken {
  int32_t slot = -1;  // -1 when no slot could be claimed
  std::string queue;  // the queue left
};

// claim(slot) tries to take a slot for this session and says whether it did.
// The first number of the queue that can be claimed is taken; the queue left
// is the text after it (for the first number) or the text without it. With
// none (an empty queue after fifty sessions that never closed, or every slot
// in it still in use), the first slot of 0..49 that can be claimed is taken
// and the queue stays as it was.
SlotTaken SlotQueueTake(std::string_view queue, const std::function<bool(int32_t slot)>& claim);

// Closing gives the slot back at the end: the queue, " " and the slot.
std::string SlotQueueReturn(std::string_view queue, int32_t slot);

}  // namespace brunvel
