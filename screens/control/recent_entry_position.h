// Which entry of a recent-file list an item of its drop-down stands for, when
// the drop-down shows only the entries of some kinds.
#pragma once

#include <string>
#include <vector>

#include "files/recent_file_list.h"

namespace brunvel {

// The position, counted from the newest entry (0), of the item'th entry of
// entries (oldest first, as read) whose kind is among kinds; -1 when there is none.
int RecentEntryPosition(const std::vector<RecentFileEntry>& entries, const std::string& kinds, int item);

}  // namespace brunvel
