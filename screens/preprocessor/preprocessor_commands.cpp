// The preprocessor's commands on the run it holds: speed stages, rescaling,
// the sign flip and the experiment information.
#include <algorithm>

#include "screens/preprocessor/preprocessor_engine.h"

namespace brunvel {

// The stages are those of the run in slot 0, also while slot 1 is shown.
int PreprocessorEngine::SpeedStageCount() const {
  return runs_[0] != nullptr ? CellInfoStageCount(runs_[0]->cellInfo) : 0;
}

bool PreprocessorEngine::SpeedStageStep(int direction) {
  if (CurrentRun() == nullptr || runs_[0] == nullptr) return false;
  const CellInfo& info = runs_[0]->cellInfo;
  if (direction > 0) {
    if (speedIndex + 1 >= SpeedStageCount()) return false;
    ++speedIndex;
  } else {
    if (speedIndex <= 0) return false;
    --speedIndex;
    // The set starts its reading again at the first scan of the stage shown.
    const int start = std::max(currentSet.firstScan + info.scanAtSpeed[speedIndex], 0);
    // Moved only when the stage's first scan lies within the set: for scans 10 to 59 and a stage
    // beginning at 20, 49 >= 20 holds and reading starts at 30.
    if (currentSet.lastScan - currentSet.firstScan >= info.scanAtSpeed[speedIndex]) currentSet.startScan = start;
  }
  plotRanges = PlotRangesCompute();
  // Edited limits equal to the ranges in use mean that the user has changed none.
  editedLimits = plotRanges;
  return true;
}

bool PreprocessorEngine::SpeedStageHighest() {
  const int stages = SpeedStageCount();
  if (CurrentRun() == nullptr || stages < 2) return false;
  // Placed one stage below the top, so that the step up lands on it and recomputes the ranges.
  // That step leaves startScan alone, hence it is set here.
  speedIndex = stages - 2;
  const int start = runs_[0]->cellInfo.scanAtSpeed[stages - 1];
  if (currentSet.lastScan - currentSet.firstScan >= start) currentSet.startScan = std::max(currentSet.firstScan + start, 0);
  return SpeedStageStep(1);
}

bool PreprocessorEngine::SpeedStageLowest() {
  if (CurrentRun() == nullptr || SpeedStageCount() < 2) return false;
  // The step down then lands on stage 0 and may itself replace the startScan set below.
  speedIndex = 1;
  if (currentSet.sourceKind != kSourceRun) currentSet.startScan = 0;
  return SpeedStageStep(-1);
}

void PreprocessorEngine::Rescale() {
  if (CurrentRun() == nullptr) return;
  plotRanges = PlotRangesCompute();
  editedLimits = plotRanges;
  // Unlike the stage steps, an explicit rescale is recorded as a change.
  changes |= kChangePlotScale;
}

void PreprocessorEngine::JitterSkip() {
  CellScanData2* run = CurrentRun();
  if (run == nullptr || run->ScanCount() == 0) return;
  run->AdjustmentsClear();
  std::fill(std::begin(run->cellInfo.xJitterAdjust), std::end(run->cellInfo.xJitterAdjust), -1.0f);
  plotRanges = PlotRangesCompute();
  editedLimits = plotRanges;
}

void PreprocessorEngine::SignalFlip() {
  CellScanData2* run = runs_[0].get();
  if (run == nullptr) return;
  // Read once before the loop and cleared after it, so all points are treated alike and a second
  // flip only negates the signal.
  const bool intensity = (run->cellInfo.flags & kCellIntensity) != 0;
  for (ScanRecord& scan : run->scans) {
    for (ScanColumn& column : scan.columns) {
      for (ScanPoint& point : column.points)
        point.signal = intensity ? AbsorbanceFromIntensity(point.signal) : -point.signal;
    }
  }
  run->cellInfo.flags &= static_cast<uint8_t>(~kCellIntensity);
  Rescale();
}

bool PreprocessorEngine::ExperimentInfoEdit() {
  CellScanData2* run = CurrentRun();
  if (run == nullptr || view_ == nullptr || !view_->ExperimentConditionsEdit(run->experimentalInfo)) return false;
  // Tested before the flag is set below: information entered for the first time sets the flag but
  // not the change bit.
  if ((run->cellInfo.flags & kCellExperimentInfo) != 0) changes |= kChangeExperimentInfo;
  run->cellInfo.flags |= kCellExperimentInfo;
  return true;
}

}  // namespace brunvel
