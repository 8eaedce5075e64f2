// The shared scan model of the scan selection dialogs.
#include "screens/preprocessor/scan_select_model.h"

#include <algorithm>

namespace brunvel {

namespace {

// Holds one record per scan and answers look-ups between scans, numbers, speed sets and boxes.
// ModelBuild copies the selection state, so later changes to that state do not show here until it
// runs again. BoxMapSize must then come before ScanBoxAssign, because it empties the box map. Scan
// numbers are found through a key with the set in the upper 16 bits and the number in the lower:
// set 2, number 5 gives 131077. Queries answer indices out of range with a fixed value instead of
// failing.
uint32_t Key(int set, int number) {
  return static_cast<uint32_t>(set) * 65536u + static_cast<uint16_t>(static_cast<int16_t>(number));
}

}  // namespace

int ScanSelectModel::ModelBuild(const ScanSelection& selection) {
  keys_.clear();
  setFirst_.fill(-1);
  setLast_.fill(-1);
  speeds_.fill(0);
  scanCount_ = selection.scanCount;
  setCount_ = selection.setCount;
  activeSet_ = selection.activeSet;
  setsNumberedFromOne_ = selection.setsNumberedFromOne;
  records_.clear();
  records_.reserve(static_cast<size_t>(scanCount_));

  // Counts the sets that start at or before scan k. With starts 0, 40 and 90, scan 50 has two such
  // starts and so lies in set 1. Entries of -1 are sets without scans.
  auto setOf = [&](int k) {
    int sets = 0;
    for (int c = 0; c < setCount_ && c < ScanSelection::kMaxSets; ++c)
      if (selection.firstIndex[static_cast<size_t>(c)] >= 0 && selection.firstIndex[static_cast<size_t>(c)] <= k)
        ++sets;
    return sets - 1;
  };
  int positions = 0;
  int previousSet = setOf(0);
  int previousNumber = -1;
  for (int k = 0; k < scanCount_; ++k) {
    // A scan that lies before every set start counts as set 0, which keeps the array indices below
    // valid.
    const int c = std::max(setOf(k), 0);
    speeds_[static_cast<size_t>(c)] = selection.speeds[static_cast<size_t>(c)];
    if (setFirst_[static_cast<size_t>(c)] < 0) setFirst_[static_cast<size_t>(c)] = k;
    setLast_[static_cast<size_t>(c)] = k;
    const int number = k < static_cast<int>(selection.slots.size()) ? selection.slots[static_cast<size_t>(k)] : -1;
    records_.push_back({c, number, -1, selection.IsSelected(k), selection.badScans.contains(static_cast<int16_t>(k))});
    // Each scan gets two keys, one for its own set and one for the whole run. emplace keeps an
    // existing entry, so when sets repeat their numbers, the whole-run key finds the earliest scan
    // with that number.
    keys_.emplace(Key(c, number), static_cast<uint16_t>(k));
    keys_.emplace(Key(ScanSelection::kAllSets, number), static_cast<uint16_t>(k));
    // The previous number starts at -1, so numbers 1, 2 and 4 in one set give 2 + 1 + 2 = 5
    // positions. A new set adds just one, since its numbers may start again lower.
    positions += c > previousSet ? 1 : number - previousNumber;
    previousSet = c;
    previousNumber = number;
  }
  return positions;
}

void ScanSelectModel::ScanBoxAssign(int scan, int box, bool bad) {
  if (scan < 0 || scan >= static_cast<int>(records_.size())) return;
  records_[static_cast<size_t>(scan)].box = box;
  // The record keeps the box even when it lies outside the map; only the way back from box to scan
  // is then missing.
  if (box >= 0 && box < BoxCount()) boxScans_[static_cast<size_t>(box)] = scan;
  records_[static_cast<size_t>(scan)].bad = bad;
}

// Drops every box-to-scan entry, so assign the scans again afterwards. A negative count gives an
// empty map.
void ScanSelectModel::BoxMapSize(int count) { boxScans_.assign(static_cast<size_t>(std::max(count, 0)), -1); }

std::pair<int, int> ScanSelectModel::SpeedSetScanRange(int set) const {
  auto number = [&](int scan) { return ScanNumberOf(scan); };
  if (set >= 0 && set < setCount_ && set < ScanSelection::kMaxSets)
    return {number(setFirst_[static_cast<size_t>(set)]), number(setLast_[static_cast<size_t>(set)])};
  if (set == ScanSelection::kAllSets) {
    if (setCount_ <= 0) return {-1, number(scanCount_ - 1)};
    return {number(setFirst_[0]), number(setLast_[static_cast<size_t>(std::min(setCount_, 20) - 1)])};
  }
  // An unknown set gives an empty range, with the lower end above the upper.
  return {0, -1};
}

std::pair<int, int> ScanSelectModel::SetIndexRange(int set) const {
  if (set == ScanSelection::kAllSets) {
    if (setCount_ <= 0) return {-1, -1};
    // The last set in use ends the run; the cap of 20 keeps the index inside the arrays.
    return {setFirst_[0], setLast_[static_cast<size_t>(std::min(setCount_, 20) - 1)]};
  }
  if (set < 0 || set >= ScanSelection::kMaxSets) return {-1, -1};
  return {setFirst_[static_cast<size_t>(set)], setLast_[static_cast<size_t>(set)]};
}

bool ScanSelectModel::IsInActiveSet(int scan) const {
  if (scan < 0 || scan >= static_cast<int>(records_.size())) return false;
  return activeSet_ == ScanSelection::kAllSets || records_[static_cast<size_t>(scan)].set == activeSet_;
}

int ScanSelectModel::ScanIndexFind(int set, int number) const {
  // Set 20 is allowed and searches the whole run.
  if (set < 0 || set > ScanSelection::kAllSets) return -1;
  const auto found = keys_.find(Key(set, number));
  return found == keys_.end() ? -1 : found->second;
}

bool ScanSelectModel::IsBad(int scan) const {
  // A scan that does not exist counts as bad, so a caller that passes over bad scans passes over
  // it too.
  return scan < 0 || scan >= static_cast<int>(records_.size()) || records_[static_cast<size_t>(scan)].bad;
}

void ScanSelectModel::BadSet(int scan, bool bad) {
  if (scan >= 0 && scan < static_cast<int>(records_.size())) records_[static_cast<size_t>(scan)].bad = bad;
}

int ScanSelectModel::ScanNumberOf(int scan) const {
  return scan < 0 || scan >= static_cast<int>(records_.size()) ? -1 : records_[static_cast<size_t>(scan)].number;
}

int ScanSelectModel::SetOf(int scan) const {
  return scan < 0 || scan >= static_cast<int>(records_.size()) ? -1 : records_[static_cast<size_t>(scan)].set;
}

int ScanSelectModel::BoxOf(int scan) const {
  return scan < 0 || scan >= static_cast<int>(records_.size()) ? -1 : records_[static_cast<size_t>(scan)].box;
}

int ScanSelectModel::ScanOfBox(int box) const {
  // Gives -1 both for a box outside the map and for one that shows no scan.
  return box < 0 || box >= BoxCount() ? -1 : boxScans_[static_cast<size_t>(box)];
}

}  // namespace brunvel
