// The state-dependent tips of the preprocessor's controls.
#include "screens/preprocessor/control_tips.h"

#include <fmt/printf.h>

#include <algorithm>

#include "files/cell_info.h"
#include "files/cell_scan_data.h"
#include "files/file_info.h"
#include "files/run_description.h"
#include "screens/preprocessor/experiment_file_lists.h"

namespace brunvel {

// Turns state handed in by the caller into tip texts; nothing is kept between calls, so a tip is
// as current as the arguments it was built from. The functions do not call one another. The run's
// description and the scan-file set accept a null pointer, for nothing chosen, while the speed tip
// needs a run. Line breaks inside the texts separate the lines of a tip.
std::string DescriptionTip(const CellScanData2* run) {
  if (run == nullptr) return "When a file is selected for preprocessing, this tooltip will describe the data.";
  const CellInfo& info = run->cellInfo;
  std::string text = (info.flags & kCellEquilibrium) != 0 ? "Equilibrium run" : "Sedimentation velocity run";
  if ((info.flags & kCellIntensity) != 0) text += "; intensity data";
  if ((info.flags & kCellMwlDeconvolved) != 0) text += "\nScans deconvolved from MWL input.";
  text += fmt::sprintf("\nCell %d", info.cellNum);
  int points = 0;
  // A scan without columns has no column 0 to count and enters the sum as -2: scans of 500 and 500
  // points and one without columns total 998.
  for (const ScanRecord& scan : run->scans) points += scan.columns.empty() ? -2 : scan.PointCount(0);
  text += fmt::sprintf("\n%d scans; %lld marked bad. Total scan points=%d", run->ScanCount(),
                       static_cast<long long>(info.badScanSet.size()), points);
  SimInfoRecord simulation;
  std::string controlFile, modelName;
  // Both conditions are needed: a run may carry a simulation record that names no species, and
  // then nothing is appended.
  if (run->SimInfoGet(simulation, controlFile, modelName) != nullptr && simulation.nSpecies != 0)
    text += SimulationAddendumBuild(simulation, controlFile, modelName);
  return text;
}

std::string SpeedButtonTip(const CellScanData2& run, int stage, int direction) {
  const int stages = CellInfoStageCount(run.cellInfo);
  // A stage outside the run's stages reads as 0 RPM instead of indexing past them. With 3 stages
  // at stage 2, the higher button shows 0 as the next speed and the speed of stage 2 as the
  // highest.
  const auto speed = [&](int k) { return k >= 0 && k < stages ? run.cellInfo.speedForScans[k] : 0; };
  if (direction < 0)
    return fmt::sprintf(
        "Click to move to the next lower speed set (%d RPM).\nDouble-click to move to the lowest speed set (%d RPM)",
        speed(stage - 1), speed(0));
  return fmt::sprintf(
      "Click to move to the next higher speed set (%d RPM).\nDouble-click to move to the highest speed set (%d RPM)",
      speed(stage + 1), speed(stages - 1));
}

std::string PointStyleToggleTip(int pointSize) {
  return std::string("Change the plot from ") + (pointSize < 5 ? "points to line" : "line to points");
}

std::string ExperimentFieldTip(bool treeDisabled, const std::string& folder) {
  if (!treeDisabled) return folder;
  return "The experiment tree has been disabled by user preference.\nYou must browse for centrifuge and cell data "
         "files, using 'Browse...'.\nTo restore the experiment tree, uncheck 'Disable experiment tree' in "
         "Preferences / Preprocessor";
}

std::string DisplayToggleTip(bool showingScans) {
  return showingScans ? "Scan data now being displayed\nClick to display temperature"
                      : "Temperature now being displayed\nClick to display scan data";
}

std::string ReferenceButtonTip(ReferenceState state, bool referenceShown) {
  switch (state) {
    case ReferenceState::CanLoad:
      return "Load a set of reference scans";
    case ReferenceState::Reading:
      return "Go back to sample scans only";
    case ReferenceState::Loaded:
      return referenceShown ? "Switch to sample scans" : "Switch to reference scans";
    case ReferenceState::None:
      break;
  }
  // Reached for None: an empty text.
  return {};
}

std::string CentrifugeSetTip(const std::string& itemText, const CFileInfo* set) {
  if (set == nullptr) return {};
  const auto [first, second] = CentrifugeSetItemText(itemText, *set);
  std::string text = first;
  // The item's second line may be empty; testing it keeps a blank line out of the tip.
  if (!second.empty()) text += "\n" + second;
  return text + "\n" + set->ScanFileName(0);
}

}  // namespace brunvel
