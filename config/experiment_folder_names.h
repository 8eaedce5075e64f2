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

// Inserts after each entry of list (experiment folders of dataDir, as
// ExperimentFolderNamesList makes them) the folders below it, down to three
// levels, that hold cell data files in run folders or loose, each named by
// its path from dataDir ("C/XLA386"): an instrument that keeps a folder of
// its own between the experiment and the date folders leaves the runs one
// level deeper, where an experiment's listing does not look. Returns how
// many were inserted.
int32_t NestedExperimentFoldersAdd(const std::string& dataDir, RunFileList& list);

}  // namespace brunvel
