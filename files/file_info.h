// One set of scan files (or one cell data file or folder): where it lies, how
// the names of its scans are built, what kind of data it holds and which scans
// are chosen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/mwl_format.h"

namespace brunvel {

class CFileInfo {
 public:
  CFileInfo() = default;

  bool Clear();
  // Splits at the last "." into baseName and extension and sets mwlFormat.
  bool NameSet(const std::string& fileName);
  bool DirAndNameSet(const std::string& folder, const std::string& fileName);
  bool DirOnlySet(const std::string& folder) { return DirAndNameSet(folder, ""); }
  // Splits at the last '/' or '\' (a stored path may use either).
  bool PathSplit(const std::string& fullPath);
  // runDate from the names of the two folders above the file, then PathSplit.
  bool PathSet(const std::string& fullPath);
  // False (nothing changed) for a code outside 1-8 or equal to 6.
  bool TypeSet(int32_t code);
  // False (nothing changed) when first < 0, last < first or last - first > 9801.
  bool ScanRangeSet(int32_t first, int32_t last);
  // Appends a name; the first plain name of a set without a range sets the
  // range from its number. Returns the number of names.
  int32_t NameAdd(const std::string& fileName);
  std::string NameAt(int32_t index) const;
  // The name without extension of the scan at `position` (from 0; negative
  // gives baseName).
  std::string ScanFileName(int32_t position) const;
  std::string ScanFileNameWithExt() const { return ScanFileName(0) + "." + extension; }
  // -1: the folder; otherwise folder/name.extension of that scan.
  std::string ScanFilePath(int32_t position) const;
  // The chosen range as the lists show it beside the set.
  std::string SelectionText() const;
  int64_t RunDateGet() const { return runDate; }

  int64_t creationTime = 0;  // times of the set's first file, seconds since 1970
  int64_t lastWriteTime = 0;
  int64_t lastAccessTime = 0;
  int64_t runDate = 0;  // from the date and time folder names; 0 when none
  std::string directory;  // without a trailing separator
  std::string baseName;
  std::string extension;  // without the dot, in the case of the name
  std::vector<std::string> names;
  std::string companionName;  // the set's companion settings file (XML), when one was found
  int32_t sourceKind = 0;  // 1 CentNormal, 2 CentIntSam, 3 CentIntRef, 4 CentIntSamAndRef, 5 MWLSam, 7 MWLSamAndRef, 8 Run
  int32_t mwlFormat = kMwlSingle;  // a MwlFormat
  int32_t firstScan = -1;
  int32_t lastScan = -1;
  int32_t setIndex = 0;  // RunID sets: the number after the first "-s" less one
  int32_t treeFlags = 0;  // RunFolderFlag bits of a folder entry
  int32_t dataSetMask = 0;  // bit j: offered for data set j
  int32_t groupCount = -1;  // after grouping: index of the group's last member (0 the head)
  int32_t startScan = 0;  // scan number of the set's first entry
  // After grouping: the highest scan number of the set's files when there are
  // more than one run holds and the range stops short of it; -1 otherwise.
  int32_t lastScanInFolder = -1;
  uint8_t cellNumber = 0;
  char channelLetter = 0;  // 'A', 'B', or blank
  char prefixLetter = ' ';  // letter in front of classic scan numbers, blank when none
  int32_t runId = 0;  // run key: RunID run number, ".mwrs" checksum, or letter plus run time
  int32_t signalKind = 0;  // scan type: 1 "ra", 2 "ip", 3 "ri", 4 "fi"
  int32_t rangeSet = 0;  // 1 once a scan range has been set
  // Set by the control-file reader for a run file that does not lie in a
  // time folder inside a date folder directly below the user data folder.
  bool outsideStandardLayout = false;
};

}  // namespace brunvel
