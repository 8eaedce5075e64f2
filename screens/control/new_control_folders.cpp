// The folder tree of the new-control-file dialog.
#include "screens/control/new_control_folders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace brunvel {

namespace {

namespace fs = std::filesystem;

// Builds the dialog's folder tree by a recursive walk in which each call fills the children of its
// own node. One folder count is passed by reference through all levels, so the limit holds for the
// whole tree and not per folder. TwoDigits reads two characters without a length test, so
// IsRunDateFolderName checks the size first.
bool TwoDigits(const std::string& name, size_t at, int low, int high) {
  const char a = name[at], b = name[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return false;
  const int value = (a - '0') * 10 + (b - '0');
  return value >= low && value <= high;
}

void Walk(const fs::path& folder, FolderNode& node, int depth, int& count) {
  if (depth >= kMaxFolderDepth) return;
  std::error_code error;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  // A folder that cannot be opened stays in the tree, without children.
  if (error) return;
  for (const fs::directory_entry& entry : it) {
    if (count >= kMaxFolders) break;
    std::error_code kindError;
    // A symbolic link is never followed: it could lead back up the tree.
    if (entry.is_symlink(kindError) || !entry.is_directory(kindError)) continue;
    const std::string name = entry.path().filename().string();
    if (IsRunDateFolderName(name)) continue;
    ++count;
    FolderNode child{name, {}};
    Walk(entry.path(), child, depth + 1, count);
    node.children.push_back(std::move(child));
  }
  // Directory order is unspecified, so the children are sorted, also after the limit ended the
  // loop early.
  std::sort(node.children.begin(), node.children.end(),
            [](const FolderNode& a, const FolderNode& b) { return a.name < b.name; });
}

}  // namespace

bool IsRunDateFolderName(const std::string& name) {
  // "123456" is no run folder, since 34 is no day.
  return name.size() == 6 && TwoDigits(name, 0, 1, 12) && TwoDigits(name, 2, 1, 31) && TwoDigits(name, 4, 0, 99);
}

FolderNode FolderTreeScan(const std::string& root) {
  FolderNode tree{root, {}};
  int count = 0;
  Walk(root, tree, 0, count);
  return tree;
}

}  // namespace brunvel
