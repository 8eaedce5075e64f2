// Items of a recent-file drop-down that shows some kinds only, mapped back to
// their entries in the list.
#include <gtest/gtest.h>

#include "screens/control/recent_entry_position.h"

namespace brunvel {
namespace {

TEST(RecentEntryPosition, SkipsTheKindsNotShown) {
  // Oldest first: F, S, K, F; newest first the drop-down of "F" shows the 4th and the 1st.
  std::vector<RecentFileEntry> entries(4);
  const char kinds[] = {'F', 'S', 'K', 'F'};
  for (size_t i = 0; i < entries.size(); ++i) entries[i].kind = kinds[i];
  EXPECT_EQ(RecentEntryPosition(entries, "F", 0), 0);
  EXPECT_EQ(RecentEntryPosition(entries, "F", 1), 3);
  EXPECT_EQ(RecentEntryPosition(entries, "F", 2), -1);
  EXPECT_EQ(RecentEntryPosition(entries, "FSK", 1), 1);
  EXPECT_EQ(RecentEntryPosition(entries, "F", -1), -1);
  EXPECT_EQ(RecentEntryPosition({}, "F", 0), -1);
}

}  // namespace
}  // namespace brunvel
