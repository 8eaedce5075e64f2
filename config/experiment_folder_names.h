// The experiment folders of a data directory as the experiment lists name
// them (the preprocessor's, Quorbin's and the file pickers'): each sub-folder
// whose name passes the folder filter, except the program's own model folder,
// which the program makes inside the data directory and which holds no run.
#pragma once

#include <cstdint>
#include <string>

#include "config/run_folder_scan.h"

namespace brunvel {

// Appends the experiment folders of dataDir to list; returns how many.
int32_t ExperimentFolderNamesList(const std::string& dataDir, const RunFileFilter& folderFilter,
                                  const std::string& modelFolder, RunFileList& list);

}  // namespace brunvel
