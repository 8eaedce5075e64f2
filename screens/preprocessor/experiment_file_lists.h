// The two data lists of the preprocessor filled from one experiment folder:
// its cell data files and its scan-file sets, with the sets' companion XML
// files folded into them, and the two lines each set shows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "config/run_folder_scan.h"
#include "files/file_info.h"

namespace brunvel {

// The cell data files (first) and the scan-file sets (second) of folder, by
// the file-name patterns given; each list is "(no files found)" when empty.
std::pair<RunFileList, RunFileList> ExperimentFilesList(const std::string& folder, const RunFileFilter& cellData,
                                                       const RunFileFilter& scanFiles);

// Adds each run file of paths that the list does not hold yet (same folder
// and name), as an entry named by its file name, so that runs written outside
// the folder listed can still be chosen; a list that held only the "(no files
// found)" notice then holds these files alone.
void WrittenRunsListAdd(RunFileList& list, const std::vector<std::string>& paths);

// The folder a data screen (the preprocessor, Quorbin) lists as it opens, so
// that the files the user wrote last are offered again: the experiment chosen
// last (experiment, below dataDir) when the data read last lie inside it or
// nothing was read yet, else the folder of the data read last (the cell data
// file lastCellData, or when none the scan files' folder lastScanFolder).
// Empty when the profile names none of them.
std::string StartingDataFolder(const std::string& dataDir, const std::string& experiment,
                               const std::string& lastCellData, const std::string& lastScanFolder);

// Removes the XML entries of a scan-set list. An XML file named once with
// ".setting.mwrs" is dropped; any other becomes the companion name of every
// set whose first file name and extension, cut at the first ".", equal its
// own name without ".setting.mwrs".
void XmlItemsFold(RunFileList& list);

// The two lines of a scan-set entry: date and time (none when unknown), RunID
// and intensity mark;
// then the scan range, extension, sample or reference mark, the text after
// "^" and the cell of a ".mwrs" set.
std::pair<std::string, std::string> CentrifugeSetItemText(const std::string& itemText, const CFileInfo& set);

}  // namespace brunvel
