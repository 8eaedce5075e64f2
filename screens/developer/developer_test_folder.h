// The folder that receives the developers' test material (the moment test's
// file, the report test, the deconvolution's developer dump): one profile
// setting, by default the user's debugging folder.
#pragma once

#include <string>
#include <system_error>

namespace brunvel {

class AppProfile;

inline constexpr char kDeveloperProfileSection[] = "Developer";
inline constexpr char kDeveloperTestFolderKey[] = "TestFolder";

// The profile's "Developer"/"TestFolder", or "<userDataDirectory>/.Brunvel
// debugging" when it is not set, created with its parents when missing.
// Returns the folder; error is set when it cannot be made.
std::string DeveloperTestFolder(const AppProfile& profile, const std::string& userDataDirectory,
                                std::error_code& error);

}  // namespace brunvel
