// The fuzz entry of the preferences-file reader. Built with
// BRUNVEL_FUZZ_TARGET it is also libFuzzer's entry point.
#include "config/preference_set.h"
#include "config/preference_table.h"
#include "config/preferences_file.h"
#include "platform/app_profile.h"
#include "tests/fuzz/fuzz_input_file.h"
#include "tests/fuzz/reader_fuzz_entries.h"

namespace brunvel {

int PreferencesFileFuzzOne(const uint8_t* data, size_t size) {
  static AppProfile profile((FuzzScratch::Folder() / "Brunvel.ini").string());
  PreferenceTableInit();  // every input starts from the defaults
  const std::string folder = FuzzScratch::Folder().string();
  thePreferences.preferencesDirectory = folder;
  thePreferences.preferenceUserCount = 1;
  thePreferences.preferenceUserIndex = 0;
  thePreferences.preferenceUsers[0] = PreferenceUser{"fuzz", FuzzInputFile(data, size, "Preferences.txt"), true};
  std::string dataDirectory, modelDirectory;
  PreferenceFileRead(0, folder, dataDirectory, modelDirectory, profile);
  return 0;
}

}  // namespace brunvel

#ifdef BRUNVEL_FUZZ_TARGET
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return brunvel::PreferencesFileFuzzOne(data, size);
}
#endif
