// Asking for and creating a missing folder, and checking the output folder of
// the scan-file export.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// False at once when `guard` is set. The full path is `folder` when it is
// absolute, else base/folder. True when it exists as a folder; otherwise asks
// whether to create it and creates it (one level), reporting a failure.
bool DirectoryCreateAsk(const void* guard, const std::string& baseFolder, const std::string& folder);

// Codes of OutputDirectoryCheck.
constexpr int32_t kOutputFolderUseForAll = 2;
constexpr int32_t kOutputFolderUse = 1;
constexpr int32_t kOutputFolderCreated = 0;
constexpr int32_t kOutputFolderCreateFailed = -1;
constexpr int32_t kOutputFolderDeclined = -2;
constexpr int32_t kOutputFolderIsFile = -3;

// An existing folder is used (with `ask`, only after a Yes); a file of that
// name is refused; a missing folder is created (one level). With
// `offerYesForAll` the question also offers "Yes for all", which uses the
// folder and tells the caller to ask no more (kOutputFolderUseForAll).
int32_t OutputDirectoryCheck(bool ask, const std::string& givenFolder, const std::string& fullPath,
                             bool offerYesForAll = false);

}  // namespace brunvel
