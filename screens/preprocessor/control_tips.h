// The tips of the preprocessor's controls that follow its state: the run's
// description, the speed buttons, the plot-style switch, the experiment
// field, the data/temperature toggle, the sample/reference button and the
// chosen scan-file set.
#pragma once

#include <string>

namespace brunvel {

class CellScanData2;
class CFileInfo;

// Control 1002: the run's type, kind of data, cell, scans and points; the
// fixed text of no data without a run.
std::string DescriptionTip(const CellScanData2* run);
// Controls 2993 (direction -1) and 2994 (+1): the next stage's speed and the
// last one's in that direction.
std::string SpeedButtonTip(const CellScanData2& run, int stage, int direction);
// Control 3658 by the point style (below 5: points).
std::string PointStyleToggleTip(int pointSize);
// Control 4810: the experiment folder, or how to get the tree back.
std::string ExperimentFieldTip(bool treeDisabled, const std::string& folder);
// Control 4825 while scans (true) or temperatures are shown.
std::string DisplayToggleTip(bool showingScans);
// The sample/reference states of button 5664.
enum class ReferenceState { None, CanLoad, Reading, Loaded };
std::string ReferenceButtonTip(ReferenceState state, bool referenceShown);
// Control 1021: the set item's two lines and its first scan file's base name.
std::string CentrifugeSetTip(const std::string& itemText, const CFileInfo* set);

}  // namespace brunvel
