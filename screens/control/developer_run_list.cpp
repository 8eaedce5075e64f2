// Walking the run folders for the developers' run list.
#include "screens/control/developer_run_list.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace brunvel {

namespace {

namespace fs = std::filesystem;

// The three two-digit numbers of a six-digit name; false for any other name.
bool SixDigits(const std::string& name, int (&parts)[3]) {
  // The length test comes first, so the indexing by pairs below never leaves the name. The plain
  // range comparison also keeps non-ASCII characters out, whatever the locale.
  if (name.size() != 6 || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  for (int k = 0; k < 3; ++k) parts[k] = (name[2 * k] - '0') * 10 + (name[2 * k + 1] - '0');
  return true;
}

// The entries of a folder, sorted by name: its real sub-folders (no symbolic
// links) or its regular files.
std::vector<fs::path> Entries(const fs::path& folder, bool folders) {
  std::vector<fs::path> found;
  std::error_code error;
  // The error_code overloads keep the walk from throwing: a folder that cannot be opened gives an
  // empty list, and a failing step ends the walk with what was found so far. After a failed status
  // the increment sets the error afresh, so only that one entry is lost.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // symlink_status looks at the link itself, so a link is neither a directory nor a regular file
    // here and both kinds of listing drop it.
    const fs::file_status status = it->symlink_status(error);
    if (error) continue;
    if (folders ? fs::is_directory(status) : fs::is_regular_file(status)) found.push_back(it->path());
  }
  // A directory iterator promises no order; this sort is what gives the rows theirs.
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

std::vector<DeveloperRunRow> DeveloperRunsFind(const std::string& folder) {
  std::vector<DeveloperRunRow> rows;
  for (const fs::path& dateFolder : Entries(folder, true)) {
    int date[3];
    if (!SixDigits(dateFolder.filename().string(), date) || date[0] < 1 || date[0] > 12 || date[1] < 1 ||
        date[1] > 31)
      continue;
    for (const fs::path& timeFolder : Entries(dateFolder, true)) {
      int time[3];
      // Two digits cannot be negative, so only upper limits are tested; "000000" is a valid time
      // folder.
      if (!SixDigits(timeFolder.filename().string(), time) || time[0] > 23 || time[1] > 59 || time[2] > 59) continue;
      for (const fs::path& file : Entries(timeFolder, false)) {
        const std::string name = file.filename().string();
        // The order of these tests matters: the first size test keeps size() - 4 from wrapping
        // around, and the second makes begin() + 8 and the later substr(9) valid. The ninth
        // character may be anything.
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".abr") != 0 || name.size() < 9 ||
            !std::all_of(name.begin(), name.begin() + 8, [](char c) { return c >= '0' && c <= '9'; }))
          continue;
        // "20240315_cell1.abr" leaves "cell1.abr" and so the row "cell1". "20240315.abr" leaves
        // only "abr" and is dropped as too short.
        const std::string rest = name.substr(9);
        if (rest.size() < 4 || rest.size() > 99) continue;
        char runDate[16];
        // The date shown comes from the file's name, not from the folders. The digits were checked
        // above, so stoi cannot throw, and the ten characters fit the buffer.
        std::snprintf(runDate, sizeof runDate, "%4d-%02d-%02d", std::stoi(name.substr(0, 4)), std::stoi(name.substr(4, 2)),
                      std::stoi(name.substr(6, 2)));
        rows.push_back({runDate, rest.substr(0, rest.size() - 4)});
      }
    }
  }
  return rows;
}

}  // namespace brunvel
