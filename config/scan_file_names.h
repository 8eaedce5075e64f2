// Tests of scan-file names: the centrifuge's classic numbered names, RunID
// names and ".mwrs" sets, the name filter handed to folder scans, and the
// extension checks.
#pragma once

#include <cstdint>
#include <memory>
#include <regex>
#include <set>
#include <string>

namespace brunvel {

// A name filter for folder scans. Tag 1 (scan files) also accepts any name
// whose first five characters are "RunId" in any case; 2 (cell data files),
// 3 (scan files of one extension) and 4 (folders) only label the filter.
// Copies share one compiled expression.
struct RunFileFilter {
  int32_t tag = 0;
  std::shared_ptr<const std::regex> expression;

  RunFileFilter() = default;
  RunFileFilter(int32_t filterTag, const std::regex& pattern)
      : tag(filterTag), expression(std::make_shared<const std::regex>(pattern)) {}

  // 1 when the name passes (the expression is searched anywhere in it), else 0.
  // A non-ASCII letter of a UTF-8 name counts as a printable character.
  int Matches(const std::string& fileName) const;
};

// 0 not a scan file; 1 a classic scan-file name or one beginning "RunId"
// (exact case); 2 a ".mwrs" set file (extension in any case).
int ScanFileNameTest(const std::string& fileName);

// At least 24 characters and the first five, upper-cased, are "RUNID".
bool RunIdNameTest(const std::string& fileName);
inline bool IsRunIdName(const std::string& fileName) { return RunIdNameTest(fileName); }

// From the first two characters after the last ".", upper-cased: 1 "RA",
// 2 "IP", 3 "RI", 0 anything else or no ".".
int ScanFileTypeFromExtension(const std::string& fileName);

// The extension after the last "." (false when there is none or nothing
// stands before it), true when it is one of the accepted scan-file extensions
// (the preference scanFileExtensions, copied by the caller). The comparison
// ignores case, so ".mwrs" sets count.
bool ScanFileExtensionValid(const std::string& fileName, std::string& extension,
                            const std::set<std::string>& acceptedExtensions);

}  // namespace brunvel
