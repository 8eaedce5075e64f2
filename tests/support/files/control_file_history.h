// The recent-file lists kept in a test's own folder and no control file
// stored last, for as long as the object lives; both are put back after.
#pragma once

#include <filesystem>

#include "files/recent_file_list.h"
#include "screens/control/last_control_file.h"

namespace brunvel::testing {

class ScopedControlFileHistory {
 public:
  explicit ScopedControlFileHistory(const std::filesystem::path& folder);
  ~ScopedControlFileHistory();
  ScopedControlFileHistory(const ScopedControlFileHistory&) = delete;
  ScopedControlFileHistory& operator=(const ScopedControlFileHistory&) = delete;

 private:
  RecentFileSettings saved_;
  LastControlFile savedLast_;
};

}  // namespace brunvel::testing
