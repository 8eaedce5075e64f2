// The cell data files of an experiment as the dc/dt and Quorbin screens list
// them. The preprocessor writes a cell data file into the run folder of its
// scans (experiment, date folder, time folder), so an experiment's files are
// found through its run folders; a folder of loose files is listed as it is.
#pragma once

#include <cstdint>
#include <string>

#include "config/run_folder_scan.h"
#include "config/scan_file_names.h"

namespace brunvel {

// The tree flags of the folder itself (kTreeHoldsRuns, kTreeHoldsRunFiles of
// config/experiment_folders.h) with only cell data files counted as run
// files, so that loose scan files do not hide the runs' cell data files; 0
// when the folder holds neither.
int32_t CellDataFolderFlags(const std::string& folder);

// Fills `list` with the files the filter accepts: with kTreeHoldsRuns those of
// the folder's run folders, with kTreeHoldsRunFiles those of the folder itself
// (that list replaces the first when both flags are set). A list that finds
// nothing holds the single entry "(no files found)" without a record.
void CellDataFilesList(const std::string& folder, int32_t flags, const RunFileFilter& filter, RunFileList& list);

}  // namespace brunvel
