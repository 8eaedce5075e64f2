// Jobs held for the user's STOP, and their reports read back.
#include "tests/support/gui/job_hold.h"

#include <gtest/gtest.h>

#include "tests/support/file_text.h"
#include "tests/support/gui/window_test_kit.h"
#include "tests/support/rtf_decode.h"
#include "ui/shell/main_menu.h"

namespace brunvel::testing {

void JobHold::Wait() {
  std::unique_lock lock(mutex_);
  reached_ = true;
  changed_.wait(lock, [this] { return released_; });
}

bool JobHold::Reached() {
  const std::lock_guard lock(mutex_);
  return reached_;
}

void JobHold::Release() {
  const std::lock_guard lock(mutex_);
  released_ = true;
  changed_.notify_all();
}

HeldJobEnd::~HeldJobEnd() {
  hold_.Release();
  // A job still running when the test's hooks are put back would call them.
  if (!SettleUntil([this] { return menu_.mode != 1; }, 120000)) ADD_FAILURE() << "the held job did not end";
}

std::string JobReportText(const std::filesystem::path& folder, const std::string& stem) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(stem + "_Report") && entry.path().extension() == ".rtf")
      return RtfDecode(FileText(entry.path()));
  }
  return {};
}

}  // namespace brunvel::testing
