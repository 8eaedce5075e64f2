// One set of scan files, a cell data file or a folder.
#include "files/file_info.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "config/path_helpers.h"
#include "config/run_dates.h"
#include "files/run_id_names.h"
#include "util/text_helpers.h"

namespace brunvel {

namespace {

std::string Format(const char* format, const std::string& text, int32_t n, const std::string& tail = {}) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, n);
  return text + buffer + tail;
}

}  // namespace

// The member initialisers are the cleared state.
bool CFileInfo::Clear() {
  *this = CFileInfo();
  return true;
}

bool CFileInfo::NameSet(const std::string& fileName) {
  const size_t dot = fileName.rfind('.');
  baseName = dot == std::string::npos ? fileName : fileName.substr(0, dot);
  extension = dot == std::string::npos ? std::string() : fileName.substr(dot + 1);
  const std::string upperExtension = StringUpper(extension);
  if (StringUpper(baseName.substr(0, 5)) == "RUNID") {
    mwlFormat = upperExtension.compare(0, 2, "IP") == 0 ? kMwlSingle : kMwlRunIdFiles;
  } else if (upperExtension == "MWRS") {
    mwlFormat = kMwlMwrsSet;
  } else if (upperExtension.size() == 3 && upperExtension.compare(0, 2, "MW") == 0 &&
             (std::isdigit(static_cast<unsigned char>(upperExtension[2])) || upperExtension[2] == 'S')) {
    mwlFormat = kMwlMwFiles;
  } else {
    mwlFormat = kMwlSingle;
  }
  return true;
}

bool CFileInfo::DirAndNameSet(const std::string& folder, const std::string& fileName) {
  directory = folder;
  return NameSet(fileName);
}

bool CFileInfo::PathSplit(const std::string& fullPath) {
  std::string folder = fullPath;
  const std::string name = PathFileName(folder);
  return DirAndNameSet(name.size() == fullPath.size() ? std::string() : folder, name);
}

bool CFileInfo::PathSet(const std::string& fullPath) {
  std::string folder = fullPath;
  PathFileName(folder);
  const std::string timeText = PathFileName(folder);
  const std::string dateText = PathFileName(folder);
  runDate = RunDateParse(dateText, timeText);
  return PathSplit(fullPath);
}

bool CFileInfo::TypeSet(int32_t code) {
  if (code < 1 || code > 8 || code == 6) return false;
  sourceKind = code;
  return true;
}

bool CFileInfo::ScanRangeSet(int32_t first, int32_t last) {
  if (first < 0 || last < first || last - first > 9801) return false;
  firstScan = startScan = first;
  lastScan = last;
  rangeSet = 1;
  return true;
}

int32_t CFileInfo::NameAdd(const std::string& fileName) {
  names.push_back(fileName);
  if (firstScan == -1 && lastScan == -1 && fileName.find_first_of("/\\") == std::string::npos) {
    const bool letter = !fileName.empty() && std::isalpha(static_cast<unsigned char>(fileName[0]));
    firstScan = lastScan = LeadingNumber(fileName, letter ? 1 : 0);
  }
  return static_cast<int32_t>(names.size());
}

std::string CFileInfo::NameAt(int32_t index) const {
  return index >= 0 && index < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(index)] : std::string();
}

std::string CFileInfo::ScanFileName(int32_t position) const {
  if (position < 0) return baseName;
  const int32_t n = position + firstScan;
  if (extension == "mwrs") return Format("%03d", baseName.substr(0, baseName.size() > 3 ? baseName.size() - 3 : 0), n % 10000);
  if (extension == "xml") return baseName;
  if (sourceKind == 8) return baseName;
  if (sourceKind < 1 || sourceKind > 7 || sourceKind == 6) return {};
  if (StringUpper(baseName.substr(0, 5)) == "RUNID") {
    RunIdFields fields;
    RunIdFileNameParse(baseName, fields);
    const size_t head = fields.runNumber >= 1000 ? 20 : 19;
    const std::string tail = baseName.size() > head + 4 ? baseName.substr(head + 4) : std::string();
    return Format("%04d", baseName.substr(0, head), n, tail);
  }
  return Format("%05d", baseName.substr(0, baseName.size() > 5 ? baseName.size() - 5 : 0), n);
}

std::string CFileInfo::ScanFilePath(int32_t position) const {
  if (position == -1) return directory;
  return directory + "/" + ScanFileName(position) + "." + extension;
}

std::string CFileInfo::SelectionText() const {
  if (sourceKind == 8) return baseName;
  if (sourceKind < 1 || sourceKind > 7 || sourceKind == 6) return {};
  char buffer[64];
  if (firstScan < 0 && lastScan < 0)
    std::snprintf(buffer, sizeof buffer, "%d selected  ", static_cast<int>(names.size()));
  else
    std::snprintf(buffer, sizeof buffer, "%05d-%05d", firstScan, lastScan);
  return prefixLetter == ' ' ? std::string(buffer) : prefixLetter + std::string(buffer);
}

}  // namespace brunvel
