// The preferences-file reader's fuzz entry over mutated preferences files
// that the preferences writer made of the defaults.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>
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
  // Seeds that reach the checks behind the first statement: every number at
  // an extreme of its range or of its storage, and the conversions of files
  // of earlier versions (radii lists, weights).
  std::vector<std::string> seeds = {seed};
  for (const char* extreme : {"2147483647", "-2147483649", "1e9", "3.5"}) {
    std::string hostile;
    for (size_t start = 0; start < seed.size();) {
      size_t end = seed.find('\n', start);
      if (end == std::string::npos) end = seed.size();
      std::string line = seed.substr(start, end - start);
      start = end + 1;
      const size_t tab = line.find('\t');
      const size_t valueEnd = tab == std::string::npos ? tab : line.find('\t', tab + 1);
      const bool number = valueEnd != std::string::npos && tab + 1 < valueEnd &&
                          (std::isdigit(static_cast<unsigned char>(line[tab + 1])) || line[tab + 1] == '-');
      if (number) line.replace(tab + 1, valueEnd - tab - 1, extreme);
      hostile += line + "\n";
    }
    seeds.push_back(hostile);
  }
  for (const char* version : {"3", "4"}) {
    std::string old = seed;
    const size_t digits = old.find_first_of("0123456789");
    ASSERT_NE(digits, std::string::npos);
    old.replace(digits, old.find_first_not_of("0123456789", digits) - digits, version);
    seeds.push_back(old + "WDAradii\t3 6.0 -6.1 6.2\n");
  }
  testing::FuzzOverSeeds("preferences_file", seeds, PreferencesFileFuzzOne, 60);
  thePreferences = *saved;
  PreferenceTableInit();
}

}  // namespace
}  // namespace brunvel
