// The selection assistant's arithmetic without widgets: the start, end and
// step it opens with, the limits of its fields, and the stride a change of its
// fields selects.
#pragma once

#include <array>

#include "screens/preprocessor/scan_select_model.h"
#include "screens/preprocessor/scan_selection.h"

namespace brunvel {

// Per scan set (0 data scans, 1-3 blank sets): start and end scan numbers and
// step; start[0] of -1 means not filled yet.
struct AssistantStore {
  std::array<int, 4> start{-1, -1, -1, -1};
  std::array<int, 4> end{};
  std::array<int, 4> step{1, 1, 1, 1};
};

// Fills every scan set's entry once (nothing when already filled).
void AssistantStoreFill(AssistantStore& store, const ScanSelection& selection);

// What the assistant's three fields show for a scan set: values and spin ranges.
struct AssistantFields {
  int start = 0, end = 0, step = 1;
  int lower = 0, upper = 0;  // start and end range
  int count = 0;             // the step range is 1..count
  int startSet = -1, endSet = -1;  // speed sets chosen in the combos when all speeds are active
};
AssistantFields AssistantFieldsFor(const AssistantStore& store, int scanSet, const ScanSelection& selection,
                                   const ScanSelectModel& model);

// What typed start, step and end select: scan indices first, first + step,
// ... up to last (last -1: nothing). startShown and endShown are the limited
// start and end, to be written back when they differ from what was typed;
// startSet and endSet the speed sets the combos then show (-1 without combos).
struct StrideChoice {
  int first = 0, step = 1, last = -1;
  int startShown = 0, endShown = 0;
  int startSet = -1, endSet = -1;
};
// startSet and endSet: the speed sets chosen when all speed sets are active;
// otherwise the active set limits and looks up both. With all sets active, a
// typed number that is a scan of another set than the chosen one names that
// scan, and its set becomes the chosen one: the combo beside a field always
// shows the set of the scan the field names. A number that names no scan is
// limited to the chosen set's scans.
StrideChoice StrideFromFields(const ScanSelectModel& model, int start, int step, int end, int startSet, int endSet);

}  // namespace brunvel
