// The experiment folders of a data directory, the model folder left out.
#include "config/experiment_folder_names.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace brunvel {

int32_t ExperimentFolderNamesList(const std::string& dataDir, const RunFileFilter& folderFilter,
                                  const std::string& modelFolder, RunFileList& list) {
  RunScanOptions options;
  options.useFilter = true;
  options.filter = folderFilter;
  options.wantFolders = true;
  const size_t start = list.size();
  std::string unused;
  RunFilesScan(dataDir, options, &list, nullptr, unused);
  // The same folder however its path is written (a link, a trailing "/.").
  const auto isModelFolder = [&](const RunFileListEntry& entry) {
    std::error_code error;
    return entry.record != nullptr && !modelFolder.empty() &&
           std::filesystem::equivalent(std::filesystem::path(dataDir) / entry.text, modelFolder, error) && !error;
  };
  list.erase(std::remove_if(list.begin() + static_cast<std::ptrdiff_t>(start), list.end(), isModelFolder), list.end());
  return static_cast<int32_t>(list.size() - start);
}

}  // namespace brunvel
