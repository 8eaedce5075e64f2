// The scan limit of equilibrium data and blank runs.
#include "files/blank_scan_count_check.h"

#include <fmt/format.h>

#include "core/data/services/prompt_services.h"
#include "files/cell_scan_data.h"

namespace brunvel {

// Refuses a data or blank run that holds too many scans and tells the user which of the two it is.
// The loop stops at the first run over the limit, so at most one message appears; a run of exactly
// 50 scans passes.
bool BlankScanCountCheck(const CellScanData2* data, const CellScanData2* blank) {
  const std::pair<const CellScanData2*, const char*> runs[] = {{data, "data"}, {blank, "blank"}};
  for (const auto& [run, kind] : runs) {
    // A null run counts as within the limit.
    if (run == nullptr || run->ScanCount() <= kMaxEquilibriumScans) continue;
    CoreMessageShow(PromptIcon::Error,
                    fmt::format("There are {} scans in this set; the maximum number of {} scans for an equilibrium "
                                "run is {}.\n\nYou can choose a smaller number of scans by using Browse and "
                                "selecting up to {}.",
                                run->ScanCount(), kind, kMaxEquilibriumScans, kMaxEquilibriumScans));
    return false;
  }
  return true;
}

}  // namespace brunvel
