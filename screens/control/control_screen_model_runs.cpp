// Which cell data file each of the screen's loaded runs was read from.
#include "screens/control/control_screen_model.h"

#include <algorithm>

namespace brunvel {

void ControlScreenModel::RunReadNote(const std::shared_ptr<CellScanData2>& run, const std::string& path) {
  // Runs no data set holds any more are forgotten, so the list stays as short as the loaded runs.
  std::erase_if(runsRead_, [&run](const auto& entry) {
    const std::shared_ptr<CellScanData2> held = entry.first.lock();
    return !held || held == run;
  });
  if (run) runsRead_.emplace_back(run, path);
}

std::shared_ptr<CellScanData2> ControlScreenModel::RunReadFrom(int dataSet, const std::string& path) const {
  if (dataSet < 0 || dataSet >= kControlDataSets) return nullptr;
  const std::shared_ptr<CellScanData2>& run = record_->cellRun[static_cast<size_t>(dataSet)];
  if (!run) return nullptr;
  const auto found = std::find_if(runsRead_.begin(), runsRead_.end(), [&run, &path](const auto& entry) {
    return entry.first.lock() == run && entry.second == path;
  });
  return found == runsRead_.end() ? nullptr : run;
}

}  // namespace brunvel
