// One level of the user data directory for the folder tree. The walks stop
// early: they run on the interface thread whenever the tree is filled or a
// folder opened.
#include "config/experiment_folders.h"

#include <regex>

#include "config/folder_entries.h"
#include "config/run_dates.h"
#include "util/text_helpers.h"

namespace brunvel {

namespace {

bool IsCellDataFileName(const std::string& name) {
  return name.size() >= 4 && StringCompareNoCase(name.substr(name.size() - 4), ".abr") == 0;
}

bool IsRunFileName(const std::string& name, const RunFileFilter& filter) {
  return IsCellDataFileName(name) || (filter.tag != 0 && filter.Matches(name) != 0);
}

CFileInfo FolderEntryMake(const std::string& directory) {
  CFileInfo entry;
  entry.directory = directory;
  entry.TypeSet(8);
  return entry;
}

}  // namespace

bool FileNameClassify(bool scanFilesCount, const std::string& fileName, CFileInfo& entry) {
  static const std::regex kScanExtension("^(IP|RA|RI|FI|MW)[0-9S]$|(mwrs$)|(xml$)",
                                         std::regex::ECMAScript | std::regex::icase);
  const size_t dot = fileName.rfind('.');
  const std::string extension = dot == std::string::npos ? fileName : fileName.substr(dot + 1);
  if (StringCompareNoCase(extension, "abr") != 0 && !(scanFilesCount && std::regex_search(extension, kScanExtension)))
    return false;
  entry.treeFlags |= kTreeHoldsRunFiles;
  return true;
}

int32_t FolderRunFilesFlags(const std::string& dateFolder, const RunFileFilter& filter) {
  int32_t flags = 0;
  bool done = false;
  FolderEntriesVisit(dateFolder, [&](const FolderEntry& entry) {
    if (!entry.isFolder) {
      if (IsRunFileName(entry.name, filter)) flags |= 4;
      return true;
    }
    if (!TimeTextCheck(entry.name)) {
      flags |= 16;
      return true;
    }
    FolderEntriesVisit(dateFolder + "/" + entry.name, [&](const FolderEntry& inTime) {
      if (inTime.isFolder) {
        flags |= 8;
      } else if (IsCellDataFileName(inTime.name)) {
        flags |= 2;
        done = true;
      } else if (filter.tag != 0 && filter.Matches(inTime.name)) {
        flags |= 1;
        done = true;
      }
      return !done;
    });
    return !done;
  });
  return flags;
}

void ExperimentFoldersList(const std::string& folder, const RunFileFilter& filter, std::vector<CFileInfo>& listing) {
  const size_t ownSlot = listing.size();
  listing.push_back(FolderEntryMake(folder));
  int32_t ownFlags = 0;
  const bool scanFilesCount = filter.tag != 0;

  FolderEntriesVisit(folder, [&](const FolderEntry& entry) {
    if (!entry.isFolder) {
      CFileInfo own;
      if (FileNameClassify(scanFilesCount, entry.name, own)) ownFlags |= own.treeFlags;
      return true;
    }
    if (DateTextCheck(entry.name)) {
      const int32_t probe = FolderRunFilesFlags(folder + "/" + entry.name, filter);
      if (probe & 3) ownFlags |= kTreeHoldsRuns;
      if (!(probe & 4)) return true;  // a date folder holding run files itself is listed too
    }
    ownFlags |= kTreeHasSubfolders;
    CFileInfo sub = FolderEntryMake(entry.name);
    const std::string subPath = folder + "/" + entry.name;
    FolderEntriesVisit(subPath, [&](const FolderEntry& inner) {
      if (inner.isFolder && DateTextCheck(inner.name)) {
        if (!(sub.treeFlags & kTreeHoldsRuns)) {
          const int32_t probe = FolderRunFilesFlags(subPath + "/" + inner.name, filter);
          if (probe & 3) sub.treeFlags |= kTreeHoldsRuns;
          if (probe & 4) sub.treeFlags |= kTreeHasSubfolders;
        }
      } else if (inner.isFolder) {
        sub.treeFlags |= kTreeHasSubfolders;
      } else {
        FileNameClassify(scanFilesCount, inner.name, sub);
      }
      return sub.treeFlags != 5 && sub.treeFlags != 6;
    });
    if (sub.treeFlags != 0) listing.push_back(sub);
    return true;
  });

  if (ownFlags == 0)
    listing.erase(listing.begin() + static_cast<std::ptrdiff_t>(ownSlot));
  else
    listing[ownSlot].treeFlags = ownFlags;
}

}  // namespace brunvel
