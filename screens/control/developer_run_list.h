// The developers' list of runs on disk: the cell data files in the run
// folders (date "mmddyy", then time "hhmmss") below one configured folder.
#pragma once

#include <string>
#include <vector>

namespace brunvel {

// The profile key, in the developers' section, of the folder walked.
inline constexpr char kDeveloperRunListFolderKey[] = "RunListFolder";

struct DeveloperRunRow {
  std::string runDate;  // "%4d-%02d-%02d" from the file name's first eight digits
  std::string file;     // the rest of the name after one separator, without ".abr"
};

// Every "*.abr" file in folder/<date>/<time>/, date folders named by six
// digits as month 1-12, day 1-31 and a year, time folders by six digits as
// hours up to 23, minutes and seconds up to 59. A file's name must begin with
// a year, month and day (eight digits) and one separator; names whose rest is
// shorter than 4 or longer than 99 characters are left out. Symbolic links to
// folders are not followed and unreadable folders are skipped. Rows in the
// order of date folder, time folder and file name.
std::vector<DeveloperRunRow> DeveloperRunsFind(const std::string& folder);

}  // namespace brunvel
