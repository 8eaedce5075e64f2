// Relative experiment paths below the user data directory, and the texts
// that name the run's folder and the files written into it.
#include "screens/dcdt/dcdt_paths.h"

#include <filesystem>

namespace brunvel {

// Turns folder paths into the short forms the screen shows and composes the message about written
// files. The prefix test here also serves the Experiment box, which falls back to the whole path
// when it finds the folder outside the data directory. The comparison is on text alone: case
// counts and the disk is not consulted.
std::optional<std::string> PathInsideFolder(const std::string& path, const std::string& folder) {
  std::string root = folder;
  while (root.size() > 1 && (root.back() == '/' || root.back() == '\\')) root.pop_back();
  if (root.empty() || path.compare(0, root.size(), root) != 0) return std::nullopt;
  if (path.size() == root.size()) return std::string();
  const char next = path[root.size()];
  // The root "/" already ends in its separator, so "/exp" yields "exp" without one being looked
  // for after it.
  if (root != "/" && next != '/' && next != '\\') return std::nullopt;
  return path.substr(root == "/" ? 1 : root.size() + 1);
}

std::string StartingCellDataFolder(const std::string& dataDir, const std::string& chosenExperiment,
                                   const std::string& preprocessorScanFolder) {
  // The path join drops dataDir if chosenExperiment is absolute, so it should be relative.
  if (!chosenExperiment.empty()) return (std::filesystem::path(dataDir) / chosenExperiment).string();
  return preprocessorScanFolder;
}

std::string ExperimentBoxText(const std::string& folder, const std::string& dataDir) {
  return PathInsideFolder(folder, dataDir).value_or(folder);
}

std::string DcdtFilesWrittenText(const std::vector<std::string>& paths) {
  std::string text = paths.size() == 1 ? "This file was written:" : "These files were written:";
  for (const std::string& path : paths) text += "\n" + path;
  return text;
}

}  // namespace brunvel
