// The selection assistant's start values, field limits and stride.
#include "screens/preprocessor/scan_select_stride.h"

#include <algorithm>
#include <tuple>

namespace brunvel {

// Supplies the numbers behind the selection assistant's start, end and step fields.
// AssistantStoreFill derives opening values from the current selection, once per store, with a
// start[0] other than -1 as the sign that this is done. AssistantFieldsFor combines the store with
// the limits of the chosen scan set. StrideFromFields goes from typed scan numbers back to scan
// indices, limiting them on the way. None of them changes the selection itself.
void AssistantStoreFill(AssistantStore& store, const ScanSelection& selection) {
  if (store.start[0] != -1) return;
  int lowIndex = 0;
  int highIndex = selection.scanCount - 1;
  if (selection.restricted && selection.restrictedSet >= 0 && selection.restrictedSet < ScanSelection::kMaxSets) {
    lowIndex = selection.firstIndex[static_cast<size_t>(selection.restrictedSet)];
    highIndex = selection.lastIndex[static_cast<size_t>(selection.restrictedSet)];
  }
  int first = lowIndex, step = 0, last = highIndex;
  selection.SelectedStrideFind(selection.scanCount, first, step, last);
  // Nothing selected or uneven spacing both come back as step 0; the assistant then opens with the
  // whole range and step 1.
  if (step <= 0) {
    first = lowIndex;
    last = highIndex;
    step = 1;
  }
  // Turns indices into scan numbers by counting on from the first number: with first number 1,
  // indices 4 to 40 become 5 to 41. In an unrestricted run without scans the start becomes -1 + 0
  // - 1 = -2, which differs from the -1 that means not filled.
  const int offset = selection.scanCount > 0 ? 0 : -1;
  store.start[0] = selection.firstScanNumber + first + offset;
  store.end[0] = selection.firstScanNumber + last + offset;
  store.step[0] = step;
  for (int k = 1; k <= 3; ++k) {
    const BlankInfo* info = selection.equilibriumInfo;
    const BlankSet* set = info != nullptr ? &info->blankSets[k - 1] : nullptr;
    store.start[static_cast<size_t>(k)] = set != nullptr ? set->firstScanNumber : 0;
    // A blank set without scans ends one before its start, which makes an empty range. Without
    // blank information that is 0 to -1.
    store.end[static_cast<size_t>(k)] = store.start[static_cast<size_t>(k)] + (set != nullptr ? set->nScans : 0) - 1;
    store.step[static_cast<size_t>(k)] = step;
  }
}

AssistantFields AssistantFieldsFor(const AssistantStore& store, int scanSet, const ScanSelection& selection,
                                   const ScanSelectModel& model) {
  AssistantFields fields;
  if (scanSet == 0) {
    fields.count = model.ScanCount();
    // The limits follow the model's active speed set, not the store.
    std::tie(fields.lower, fields.upper) = model.SpeedSetScanRange(model.ActiveSet());
  } else if (scanSet >= 1 && scanSet <= 3 && selection.equilibriumInfo != nullptr) {
    const BlankSet& set = selection.equilibriumInfo->blankSets[scanSet - 1];
    fields.count = set.nScans;
    fields.lower = set.firstScanNumber;
    fields.upper = fields.lower + fields.count - 1;
  }
  if (scanSet >= 0 && scanSet <= 3) {
    fields.start = store.start[static_cast<size_t>(scanSet)];
    fields.end = store.end[static_cast<size_t>(scanSet)];
    fields.step = store.step[static_cast<size_t>(scanSet)];
  }
  // Comes last because it replaces the stored start and end and the limits with those of the whole
  // run; count and step stay as set above.
  if (model.ActiveSet() == ScanSelection::kAllSets && model.ScanCount() > 0) {
    fields.start = fields.lower = model.ScanNumberOf(0);
    fields.end = fields.upper = model.ScanNumberOf(model.ScanCount() - 1);
    fields.startSet = model.SetOf(0);
    fields.endSet = model.SetOf(model.ScanCount() - 1);
  }
  return fields;
}

StrideChoice StrideFromFields(const ScanSelectModel& model, int start, int step, int end, int startSet, int endSet) {
  const bool allSets = model.ActiveSet() == ScanSelection::kAllSets;
  if (!allSets) startSet = endSet = model.ActiveSet();
  // Scan numbers are unique within a set; only a run whose sets each count
  // from 1 needs the combo to say which scan a number means.
  auto setOfNumber = [&](int number, int chosen) {
    if (!allSets || model.ScanIndexFind(chosen, number) >= 0) return chosen;
    const int scan = model.ScanIndexFind(ScanSelection::kAllSets, number);
    return scan >= 0 ? model.SetOf(scan) : chosen;
  };
  // The sets must be settled before limiting, since the limits below are those of the set each
  // number belongs to.
  startSet = setOfNumber(start, startSet);
  endSet = setOfNumber(end, endSet);
  auto limit = [&](int value, int set) {
    const auto [low, high] = model.SpeedSetScanRange(set);
    // The upper limit is applied last, so it wins when a range is empty.
    return std::min(std::max(value, low), high);
  };
  StrideChoice choice;
  choice.startShown = limit(start, startSet);
  choice.endShown = limit(end, endSet);
  const int first = model.ScanIndexFind(startSet, choice.startShown);
  const int last = model.ScanIndexFind(endSet, choice.endShown);
  // A step longer than the range is cut to its length: indices 9 to 19 with step 50 give 11, which
  // still selects only index 9.
  int stride = std::min(step, last - first + 1);
  // A start that was not found becomes index 0, while an end that was not found stays -1 and
  // selects nothing.
  choice.first = std::max(first, 0);
  choice.last = std::min(last, model.ScanCount() - 1);
  // Repeated because first and last may have moved.
  stride = std::min(stride, choice.last - choice.first + 1);
  // An end before the start makes the length zero or negative; a step of at least 1 keeps a loop
  // over the stride moving forward.
  choice.step = std::max(stride, 1);
  if (allSets) {
    choice.startSet = startSet;
    choice.endSet = endSet;
  }
  return choice;
}

}  // namespace brunvel
