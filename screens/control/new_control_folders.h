// The folders offered for a new control file: the tree under the data
// folder without the date-named run folders, walked without following
// symbolic links and skipping folders that cannot be read.
#pragma once

#include <string>
#include <vector>

namespace brunvel {

// A name of six digits read as month (01-12), day (01-31) and year: the
// folder of one run, which holds no control files.
bool IsRunDateFolderName(const std::string& name);

struct FolderNode {
  std::string name;
  std::vector<FolderNode> children;  // sorted by name
};

// The folders below root, depth first; the walk stops at kMaxFolderDepth
// levels and after kMaxFolders folders in all.
inline constexpr int kMaxFolderDepth = 24;
inline constexpr int kMaxFolders = 20000;
FolderNode FolderTreeScan(const std::string& root);

}  // namespace brunvel
