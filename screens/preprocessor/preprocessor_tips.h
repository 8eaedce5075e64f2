// The preprocessor's explanatory texts as functions of its state: the
// stage fields, the tips that describe the run, its stages, deleted points,
// blank sets and the point under the mouse, the guidance of each placement,
// and the hit-map search that finds the point under the mouse.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "screens/preprocessor/placement_store.h"

namespace brunvel {

class CellScanData2;

// 45000 rpm as "45,000".
std::string SpeedText(int rpm);
// The empty-scan warning of a stage; empty when every scan of it has points.
std::string EmptyScansWarning(const CellScanData2& run, int stage);
// "%d - %d": the scan numbers of the stage's first and last scan.
std::string StageScanNumbersText(const CellScanData2& run, int stage);

// Tip of the speed field: one line per stage and the total.
std::string SpeedTableTip(const CellScanData2& run);
// Tip of the deleted-points field with one line per deleted point.
std::string DeletedPointsTip(const CellScanData2& run);
// Tip of the "Info" label of an equilibrium run: its blank sets.
std::string BlankSetsTip(const CellScanData2& run);
// The fixed tip of a control by its number; empty for none.
std::string FixedTip(int control);

// The tip of the plotted point whose hit-map label is label: its role in an
// equilibrium run, the user's scan number, radius, signal and deviation.
std::string PlotPointTip(const CellScanData2& run, int64_t label, int stage, bool temperatures, bool developer);

// The (dx, dy) offsets searched around the mouse, nearest first: |dx|, |dy|
// at most 5 without the eight at squared distance 10.
const std::vector<std::pair<int, int>>& HitSearchOffsets();
// The first label other than -1 that hitAt gives at (x, y) plus an offset.
int64_t HitSearch(int x, int y, const std::function<int64_t(int, int)>& hitAt);

// The guidance of an armed placement: title, text and the tail (side,
// position in percent, angle, base width, length).
struct PlacementGuidance {
  std::string title;
  std::string text;
  int tail[5] = {};
};
PlacementGuidance PlacementGuidanceFor(PlacementKind kind);

// The controls enabled at a step of the work: those of steps 1 to step.
std::vector<int> StepControls(int step);
// Every control that the steps enable: all disabled before a step's are enabled.
const std::vector<int>& StepControlledControls();
// The label that shows the present step in attention red (0 for none);
// steps 4 and 5 are shown by an outline instead.
std::vector<int> AttentionLabels(int step);

}  // namespace brunvel
