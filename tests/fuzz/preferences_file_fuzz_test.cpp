// The preferences-file reader's fuzz entry over mutated preferences files
// that the preferences writer made of the defaults.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "config/preference_set.h"
#include "config/preference_table.h"
#include "config/preferences_file.h"
#include "platform/app_profile.h"
#include "tests/fuzz/fuzz_seeds.h"
#include "tests/fuzz/reader_fuzz_entries.h"
#include "tests/support/scripted_answerer.h"
#include "tests/support/temp_dir.h"

namespace brunvel {
namespace {

TEST(PreferencesFileFuzz, MutatedPreferencesNeverBreakTheReader) {
  testing::ScriptedAnswerer answerer;
  testing::ScopedCorePrompt prompt(answerer);
  testing::TempDir dir;
  const auto saved = std::make_unique<PreferenceSet>(thePreferences);
  PreferenceTableInit();
  AppProfile profile((dir / "Brunvel.ini").string());
  thePreferences.preferencesDirectory = dir.path().string();
  thePreferences.preferenceUserCount = 1;
  thePreferences.preferenceUserIndex = 0;
  thePreferences.preferenceUsers[0] = PreferenceUser{"tester", (dir / "Preferences.txt").string(), true};
  const WholeFileResult written = PreferenceFileWrite(profile);
  ASSERT_TRUE(written.ok) << written.error;
  std::ifstream in(dir / "Preferences.txt", std::ios::binary);
  const std::string seed(std::istreambuf_iterator<char>(in), {});
  testing::FuzzOverSeeds("preferences_file", {seed}, PreferencesFileFuzzOne, 100);
  thePreferences = *saved;
  PreferenceTableInit();
}

}  // namespace
}  // namespace brunvel
