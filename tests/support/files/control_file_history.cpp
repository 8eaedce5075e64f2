// Recent-file lists and the last control file redirected for one test.
#include "tests/support/files/control_file_history.h"

#include "files/control_screen/last_control_file.h"

namespace brunvel::testing {

ScopedControlFileHistory::ScopedControlFileHistory(const std::filesystem::path& folder)
    : saved_(RecentFileSettingsGet()) {
  RecentFileSettings settings = saved_;
  settings.folder = folder;
  RecentFileSettingsSet(settings);
  TheLastControlFile() = {};
}

ScopedControlFileHistory::~ScopedControlFileHistory() {
  RecentFileSettingsSet(saved_);
  TheLastControlFile() = {};
}

}  // namespace brunvel::testing
