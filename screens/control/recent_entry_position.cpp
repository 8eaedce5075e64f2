// Which entry of a recent-file list an item of its drop-down stands for.
#include "screens/control/recent_entry_position.h"

namespace brunvel {

int RecentEntryPosition(const std::vector<RecentFileEntry>& entries, const std::string& kinds, int item) {
  if (item < 0) return -1;
  int shown = 0;
  for (size_t back = 0; back < entries.size(); ++back) {
    const char kind = entries[entries.size() - 1 - back].kind;
    if (kind == '\0' || kinds.find(kind) == std::string::npos) continue;
    if (shown++ == item) return static_cast<int>(back);
  }
  return -1;
}

}  // namespace brunvel
