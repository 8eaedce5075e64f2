// Recent-file lists and the last control file redirected for one test.
#include "tests/support/files/control_file_history.h"

namespace brunvel::testing {

ScopedControlFileHistory::ScopedControlFileHistory(const std::filesystem::path& folder)
    : saved_(RecentFileSettingsGet()), savedLast_(TheLastControlFile()) {
  RecentFileSettings settings = saved_;
  settings.folder = folder;
  RecentFileSettingsSet(settings);
  TheLastControlFile() = {};
}

ScopedControlFileHistory::~ScopedControlFileHistory() {
  RecentFileSettingsSet(saved_);
  TheLastControlFile() = savedLast_;
}

}  // namespace brunvel::testing
