// The developer test folder setting.
#include "screens/developer/developer_test_folder.h"

#include <filesystem>

#include "platform/app_profile.h"

namespace brunvel {

// Takes the folder from the profile or falls back to one under the user data directory, then
// creates it. The path comes back even when creation fails, so error must be looked at first.
std::string DeveloperTestFolder(const AppProfile& profile, const std::string& userDataDirectory,
                                std::error_code& error) {
  error.clear();
  std::string folder = profile.ProfileStringGet(kDeveloperProfileSection, kDeveloperTestFolderKey, "");
  if (folder.empty()) folder = userDataDirectory + "/.Brunvel debugging";
  std::filesystem::create_directories(folder, error);
  return folder;
}

}  // namespace brunvel
