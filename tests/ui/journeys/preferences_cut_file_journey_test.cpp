// A user's preferences file changes under the open preferences: an older
// copy of the program, a synchronising tool or an editor cuts it to its first
// 60 lines, or empties it. OK still writes every key, the user's earlier
// settings with the change just made, and the next start reads them all back.
#include <gtest/gtest.h>


#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/preference_set.h"
#include "tests/support/file_text.h"
#include "tests/support/gui/journey.h"
#include "tests/support/gui/window_test_kit.h"
#include "ui/framework/property_sheet.h"
#include "ui/preferences/preference_general.h"
#include "ui/preferences/preference_quorbin.h"

namespace brunvel {
namespace {

using namespace testing;
namespace fs = std::filesystem;

// The file's lines after its identification line (which holds the time of writing).
std::vector<std::string> KeyLines(const fs::path& file) {
  std::vector<std::string> lines = FileLines(file);
  if (!lines.empty()) lines.erase(lines.begin());
  return lines;
}

// The lines with the owner's value replaced by owner.
std::vector<std::string> WithOwner(std::vector<std::string> lines, const std::string& owner) {
  for (std::string& line : lines)
    if (line.rfind("owner\t", 0) == 0) line = "owner\t\"" + owner + "\"" + line.substr(line.find('\t', 6));
  return lines;
}

class PreferencesCutFileJourney : public JourneyTest {
 protected:
  // Types the owner on the open preferences, lets change do its work on the
  // file meanwhile, and clicks OK.
  void OwnerSaved(const std::string& owner, const std::function<void()>& change) {
    WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
      Type(PageShow<CPreferenceGeneral>(sheet), CPreferenceGeneral::kOwnerEdit, owner.c_str());
      change();
      ClickOk(sheet);
      StillOpenClose(sheet);
    });
    Press('Q');
  }
};

TEST_F(PreferencesCutFileJourney, JourneyAFileCutOrEmptiedWhileThePreferencesAreOpenLosesNoKey) {
  ASSERT_TRUE(Start());
  const fs::path file = Home() / ".config" / "brunvel" / "Preferences.txt";
  // An earlier setting of the user's, far down the file.
  WhenShown<CPropertySheet>([&](CPropertySheet& sheet) {
    Type(PageShow<CPreferenceQuorbin>(sheet), CPreferenceQuorbin::kMinimumPointsEdit, "24");
    ClickOk(sheet);
    StillOpenClose(sheet);
  });
  Press('Q');
  const std::vector<std::string> saved = KeyLines(file);
  const auto quorbinLine = std::find_if(saved.begin(), saved.end(),
                                        [](const std::string& line) { return line.rfind("QuorbinNPoints\t", 0) == 0; });
  ASSERT_GT(quorbinLine - saved.begin(), 60) << "the earlier setting lies beyond the cut";

  OwnerSaved("Okafor", [&] {
    std::vector<std::string> lines = FileLines(file);
    lines.resize(60);
    std::ofstream cut(file, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) cut << line << '\n';
  });
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  EXPECT_EQ(KeyLines(file), WithOwner(saved, "Okafor"));

  OwnerSaved("Someone else", [&] { std::ofstream(file, std::ios::binary | std::ios::trunc); });
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  EXPECT_EQ(KeyLines(file), WithOwner(saved, "Someone else"));

  // What the program's own reader makes of the file at the next start.
  thePreferences.owner = "left over";
  thePreferences.QuorbinNPoints = 3;
  ASSERT_TRUE(Restart());
  EXPECT_TRUE(MessagesSinceStart().empty()) << MessagesSinceStart().front();
  EXPECT_EQ(thePreferences.owner, "Someone else");
  EXPECT_EQ(thePreferences.QuorbinNPoints, 24);
}

}  // namespace
}  // namespace brunvel
