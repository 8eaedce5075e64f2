// Merging this copy's changes onto a preferences file another copy changed.
#include "config/preference_text_merge.h"

#include <gtest/gtest.h>

namespace brunvel {
namespace {

// A key another copy dropped from the file is kept with this copy's value.
TEST(PreferenceTextMerge, KeysChangedHereComeFromHereAndAllOthersAsTheFileHoldsThemNow) {
  const std::string opened =
      "Brunvel 10 written at 10:00\n"
      "// General\n"
      "owner\t\"Smith\"\tlast name\n"
      "databaseKey\t7\tdatabase\n"
      "both\t1\tchanged by both copies\n"
      "droppedHere\t\"a\"\ttext\n"
      "droppedThere\t\"b\"\ttext\n"
      "same\t5\tnobody changed it\n";
  const std::string ours =
      "Brunvel 10 written at 10:05\n"
      "// General\n"
      "owner\t\"Smith\"\tlast name\n"
      "databaseKey\t4711\tdatabase\n"
      "both\t2\tchanged by both copies\n"
      "droppedThere\t\"b\"\ttext\n"
      "same\t5\tnobody changed it\n"
      "addedHere\t3\tnew here\n";
  const std::string now =
      "Brunvel 10 written at 10:03\n"
      "// General, other copy\n"
      "owner\t\"Okafor\"\tlast name\n"
      "databaseKey\t7\tdatabase\n"
      "both\t9\tchanged by both copies\n"
      "droppedHere\t\"a\"\ttext\n"
      "same\t5\tnobody changed it\n"
      "addedThere\t8\tnew there\n";
  EXPECT_EQ(PreferenceTextMerge(ours, opened, now),
            "Brunvel 10 written at 10:05\n"
            "// General\n"
            "owner\t\"Okafor\"\tlast name\n"
            "databaseKey\t4711\tdatabase\n"
            "both\t2\tchanged by both copies\n"
            "droppedThere\t\"b\"\ttext\n"
            "same\t5\tnobody changed it\n"
            "addedHere\t3\tnew here\n"
            "addedThere\t8\tnew there\n");
}

TEST(PreferenceTextMerge, AFileNobodyElseChangedGetsExactlyOurs) {
  const std::string opened = "Brunvel 10\nowner\t\"Smith\"\tx\nkey\t1\ty\n";
  const std::string ours = "Brunvel 10\nowner\t\"Jones\"\tx\nkey\t1\ty\nnew\t2\tz\n";
  EXPECT_EQ(PreferenceTextMerge(ours, opened, opened), ours);
}

// A file cut short or emptied under the program loses none of its keys: each
// is written with this copy's value, the change made here among them.
TEST(PreferenceTextMerge, AFileCutShortOrEmptiedGetsEveryKeyOfOurs) {
  const std::string opened = "Brunvel 10\nowner\t\"Smith\"\tx\nkey\t1\ty\nlast\t3\tz\n";
  const std::string ours = "Brunvel 10\nowner\t\"Jones\"\tx\nkey\t1\ty\nlast\t3\tz\n";
  for (const std::string& now : {std::string("Brunvel 10\nowner\t\"Smith\"\tx\n"), std::string()})
    EXPECT_EQ(PreferenceTextMerge(ours, opened, now), ours) << now;
}

}  // namespace
}  // namespace brunvel
