// A run holds at most kMaxScans scans. A set of scan files with more is read
// up to that many scans, and the user is told which scans are read and which
// files are left, rather than the set being cut without a word.
#pragma once

#include <string>
#include <vector>

#include "files/file_info.h"
#include "screens/preprocessor/run_id_sets.h"

namespace brunvel {

// Cuts the set to the scans one run holds: files (a list of names, or a
// RunID set's files) to the files of its first kMaxScans scans; a whole set
// read by number is cut where it was grouped (CFileInfo::lastScanInFolder).
// Returns what is read and what is left, in words; empty when nothing is cut.
std::string RunScanLimitApply(const CFileInfo& set, std::vector<ScanFileEntry>& files);

}  // namespace brunvel
