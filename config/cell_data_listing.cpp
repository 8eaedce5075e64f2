// The cell data files of an experiment for the file lists of the screens.
#include "config/cell_data_listing.h"

#include <vector>

#include "config/experiment_folders.h"
#include "util/program_constants.h"

namespace brunvel {

int32_t CellDataFolderFlags(const std::string& folder) {
  std::vector<CFileInfo> listing;
  ExperimentFoldersList(folder, RunFileFilter(), listing);
  // The folder's own entry comes first, and only when its flags are not 0.
  if (listing.empty() || listing.front().directory != folder) return 0;
  return listing.front().treeFlags & (kTreeHoldsRuns | kTreeHoldsRunFiles);
}

void CellDataFilesList(const std::string& folder, int32_t flags, const RunFileFilter& filter, RunFileList& list) {
  list.clear();
  RunScanOptions options;
  options.useFilter = true;
  options.filter = filter;
  std::string unused;
  for (const bool dated : {true, false}) {
    if ((flags & (dated ? kTreeHoldsRuns : kTreeHoldsRunFiles)) == 0) continue;
    list.clear();
    options.dateFolders = dated;
    RunFilesScan(folder, options, &list, nullptr, unused);
  }
  if (list.empty()) list = {{NoFilesFoundText, nullptr}};
}

}  // namespace brunvel
