// The experiment folders of a data directory, the model folder left out.
#include "config/experiment_folder_names.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <filesystem>
#include <system_error>

#include "config/experiment_folders.h"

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

namespace {

constexpr int kNestedLevels = 3;

// The folders below relative (a path from dataDir) that hold cell data files, in
// the listing's order, each followed by those below it.
void NestedFoldersCollect(const std::string& dataDir, const std::string& relative, int levels, RunFileList& found) {
  const std::string folder = dataDir + "/" + relative;
  std::vector<CFileInfo> listing;
  ExperimentFoldersList(folder, RunFileFilter(), listing);
  for (const CFileInfo& entry : listing) {
    // The folder's own entry carries its full path; a subfolder's, its name.
    if (entry.directory.empty() || entry.directory == folder) continue;
    const std::string below = relative + "/" + entry.directory;
    if ((entry.treeFlags & (kTreeHoldsRuns | kTreeHoldsRunFiles)) != 0) {
      auto record = std::make_shared<CFileInfo>(entry);
      record->directory = dataDir + "/" + below;
      found.push_back({below, std::move(record)});
    }
    if (levels > 1 && (entry.treeFlags & kTreeHasSubfolders) != 0)
      NestedFoldersCollect(dataDir, below, levels - 1, found);
  }
}

}  // namespace

int32_t NestedExperimentFoldersAdd(const std::string& dataDir, RunFileList& list) {
  int32_t added = 0;
  for (size_t k = 0; k < list.size(); ++k) {
    if (list[k].record == nullptr) continue;
    RunFileList found;
    NestedFoldersCollect(dataDir, list[k].text, kNestedLevels, found);
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(k + 1), found.begin(), found.end());
    k += found.size();
    added += static_cast<int32_t>(found.size());
  }
  return added;
}

}  // namespace brunvel
