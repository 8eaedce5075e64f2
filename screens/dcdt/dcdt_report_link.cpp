// Report names and report-library links of the dc/dt screen.
#include "screens/dcdt/dcdt_report_link.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/data/services/prompt_services.h"
#include "files/report_library.h"

namespace brunvel {

namespace {

// Proposes a default name for a report and, once a report is written, appends its path to the
// matching library list. The two steps are independent of each other, and trouble with a list is
// shown to the user rather than returned.
constexpr size_t kRunPrefixCharacters = 8;
constexpr size_t kSystemTextCharacters = 100;

}  // namespace

std::string DcdtReportNameField(const std::string& fileName, const std::string& runPrefix, bool wide, int firstScan,
                                int lastScan) {
  std::string name = fileName;
  // With the prefix "ABCD1234", the file "ABCD1234_cell1.abr" becomes "cell1.abr" here and, for
  // dc/dt scans 3 to 12, "cell1_sc3-12" at the end.
  if (name.size() > 7 && runPrefix.size() == kRunPrefixCharacters && name.compare(0, 8, runPrefix) == 0 &&
      name.size() > 8 && name[8] == '_') {
    name.erase(0, name.find('_') + 1);
  }
  // The min keeps the subtraction from wrapping below zero: a name shorter than four characters
  // becomes empty.
  name.erase(name.size() - std::min<size_t>(name.size(), 4));
  if (!wide) name += fmt::format("_sc{}-{}", firstScan, lastScan);
  return name;
}

int ReportLibraryLink(char kind, const std::string& path, const std::string& directory) {
  if (directory.empty()) return 0;
  // Tested after the empty directory, so an unknown kind returns 1 only when a directory is set.
  if (kind != 'D' && kind != 'W') return 1;
  const std::string list = directory + "/" + (kind == 'D' ? kDcdtReportList : kWdaReportList);
  errno = 0;
  std::FILE* file = std::fopen(list.c_str(), "a");
  if (file == nullptr) {
    const int error = errno;
    // Append mode creates a missing list, so this error points to the directory and gets advice of
    // its own.
    if (error == ENOENT) {
      CoreMessageShow(PromptIcon::Error,
                      fmt::sprintf("The link directory %s does not exist, or is illegal.\n\nTo fix this, change the "
                                   "directory using Preferences / dc/dt,\n\"Directory for lists of dc/dt and WDA\".\n"
                                   "Reports will still be generated, but not available in the library.",
                                   directory));
    } else {
      CoreMessageShow(PromptIcon::Error, std::string(std::strerror(error)).substr(0, kSystemTextCharacters));
    }
    return 0;
  }
  const std::string line = path + "\n";
  const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
  const int error = errno;
  // The write may only reach a buffer, so a full disk can first show when the file is closed; both
  // results are checked.
  if (std::fclose(file) != 0 || !written)
    CoreMessageShow(PromptIcon::Error, "The report list " + list + " could not be written: " +
                                           std::string(std::strerror(error != 0 ? error : EIO)));
  return 0;
}

}  // namespace brunvel
