// Opening the numbered calculation-detail files.
#include "files/detail_files.h"

#include <cctype>
#include <cerrno>

#include <fmt/format.h>

#include "config/folder_entries.h"
#include "config/path_helpers.h"
#include "config/preference_set.h"

namespace brunvel {

int DetailFileNextNumber(const std::string& folder, const std::string& prefix) {
  int largest = -1;
  FolderEntriesVisit(folder, [&](const FolderEntry& entry) {
    const std::string& name = entry.name;
    if (name.size() != prefix.size() + 7 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(prefix.size() + 3, 4, ".txt") != 0)
      return true;
    int value = 0;
    for (size_t i = prefix.size(); i < prefix.size() + 3; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(name[i]))) return true;
      value = value * 10 + (name[i] - '0');
    }
    if (value > largest) largest = value;
    return true;
  });
  return largest + 1;
}

int DetailFileOpen(DebugOutputFile& record, const std::string& path, const std::string& userDataDirectory) {
  record.openFile.reset();
  std::string folder;
  switch (record.directoryChoice) {
    case 0:
      folder = record.directory;
      break;
    case 1:
      folder = fmt::format("{}/.Brunvel debugging", userDataDirectory);
      break;
    default: {
      const size_t separator = path.find_last_of("\\/");
      folder = separator == std::string::npos ? "[invalid directory]" : path.substr(0, separator) + "/" + record.directory;
    }
  }
  DirectoryPathCreate(folder);
  const std::string number =
      record.numbering == 2 ? fmt::format("{:03}", DetailFileNextNumber(folder, record.baseFileName)) : "";
  record.filePath = fmt::format("{}/{}{}.txt", folder, record.baseFileName, number);
  errno = 0;
  auto file = std::make_unique<std::ofstream>(
      record.filePath, record.numbering == 1 ? std::ios::binary | std::ios::app : std::ios::binary | std::ios::trunc);
  if (!file->is_open()) return errno != 0 ? errno : EIO;
  record.openFile = std::move(file);
  return 0;
}

int DetailFileOpen(int index, const std::string& path) {
  if (index < 0 || index >= PreferenceValues::kDebugOutputFiles) return EINVAL;
  return DetailFileOpen(thePreferences.debugOutputFiles[index], path, thePreferences.defPathData);
}

}  // namespace brunvel
