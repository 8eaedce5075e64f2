// The runs of consecutively numbered scan files in one folder.
#include "files/scan_file_runs.h"

#include <algorithm>
#include <cctype>

#include "config/folder_entries.h"
#include "config/scan_file_names.h"
#include "util/text_helpers.h"

namespace brunvel {

namespace {

int32_t DigitsValue(const std::string& text, size_t start, size_t end) {
  int64_t value = 0;
  for (size_t i = start; i < end && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int32_t>(value);
}

}  // namespace

bool ScanFileNameInfo::SameSeries(const ScanFileNameInfo& other) const {
  return kind == other.kind && mwrs == other.mwrs && stem == other.stem &&
         StringCompareNoCase(extension, other.extension) == 0;
}

ScanFileNameInfo ScanFileNameParse(const std::string& fileName, const std::string& extension) {
  ScanFileNameInfo info;
  info.extension = extension;
  if (StringCompareNoCase(extension, "mwrs") == 0) {
    const std::string base = fileName.substr(0, fileName.rfind('.'));
    const size_t numberStart = base.size() >= 3 ? base.size() - 3 : 0;
    info.mwrs = 1;
    info.stem = base.substr(0, numberStart);
    info.firstScan = info.lastScan = DigitsValue(base, numberStart, base.size());
    return info;
  }
  const bool letter = !fileName.empty() && std::isalpha(static_cast<unsigned char>(fileName[0]));
  info.kind = letter ? fileName[0] : 0;
  info.firstScan = info.lastScan = DigitsValue(fileName, letter ? 1 : 0, fileName.size());
  return info;
}

// Names are taken in byte order, the order in which the centrifuge's own file
// system lists them, so consecutive scans meet whatever order this one keeps.
// In that order the cells of a run interleave (00001.RA1, 00001.RA2,
// 00002.RA1, ...), so a file is matched with the latest record of its series,
// not with the record listed last.
std::vector<ScanFileNameInfo> ScanFilesInFolder(const std::string& folder,
                                                const std::set<std::string>& acceptedExtensions) {
  std::vector<std::string> names;
  FolderEntriesVisit(folder, [&](const FolderEntry& entry) {
    if (!entry.isFolder) names.push_back(entry.name);
    return true;
  });
  std::sort(names.begin(), names.end());
  std::vector<ScanFileNameInfo> runs;
  for (const std::string& name : names) {
    std::string extension;
    if (!ScanFileExtensionValid(name, extension, acceptedExtensions)) continue;
    const ScanFileNameInfo info = ScanFileNameParse(name, extension);
    const auto latest =
        std::find_if(runs.rbegin(), runs.rend(), [&](const ScanFileNameInfo& run) { return run.SameSeries(info); });
    if (latest != runs.rend() && info.firstScan == latest->lastScan + 1)
      ++latest->lastScan;
    else
      runs.push_back(info);
  }
  return runs;
}

}  // namespace brunvel
