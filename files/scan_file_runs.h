// The runs of consecutively numbered scan files in one folder, for the
// preprocessor's scan-limit check.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace brunvel {

struct ScanFileNameInfo {
  char kind = 0;  // first character of the name when it is a letter, else 0
  int32_t firstScan = 0;
  int32_t lastScan = 0;
  char mwrs = 0;      // 1 for a ".mwrs" set
  std::string stem;   // ".mwrs" sets: the name before the three-digit scan number
  std::string extension;  // as the file names it; each cell of a run folder has its own

  // Same kind, set, stem and extension (in any case).
  bool SameSeries(const ScanFileNameInfo& other) const;
};

// The scan number is read after a leading letter; a ".mwrs" name gives the
// three digits before its extension, with the text before them as its stem.
ScanFileNameInfo ScanFileNameParse(const std::string& fileName, const std::string& extension);

// Every file of the folder with an accepted scan-file extension (the
// preference scanFileExtensions, copied by the caller), in name order; a file
// that continues the numbers of the latest record of its series extends that
// record, so each cell of a run folder is one record however the names of the
// cells interleave. An unreadable folder gives an empty list.
std::vector<ScanFileNameInfo> ScanFilesInFolder(const std::string& folder,
                                                const std::set<std::string>& acceptedExtensions);

}  // namespace brunvel
