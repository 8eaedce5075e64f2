// Fit-status line 3 of the velocity-run simulation.
#include "core/claverie/status_line.h"

#include <mutex>
#include <string>

#include "core/data/records/fit_status.h"

namespace brunvel {

namespace {

std::mutex& LineMutex() {
  static std::mutex mutex;
  return mutex;
}

constexpr int32_t kLine = 3;

}  // namespace

void StatusLine3Set(std::string_view text) {
  const std::lock_guard lock(LineMutex());
  FITSTATUS::FITSTATUSLINE(kLine, text, false);
}

void StatusLine3Rewrite(size_t keep, std::string_view tail) {
  const std::lock_guard lock(LineMutex());
  FixedText<1000> current;
  FITSTATUS::FITSTATUSLINEGET(current, kLine);
  // substr clamps keep, so a value past the view's end takes the whole line.
  std::string line(current.view().substr(0, keep));
  line += tail;
  FITSTATUS::FITSTATUSLINE(kLine, line, false);
}

}  // namespace brunvel
