// The scan-selection state that the scan choosing dialogs work on: which scans
// are selected, which are marked bad, and the speed sets of the run.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "files/cell_records.h"

namespace brunvel {

class CellScanData2;

struct ScanSelection {
  static constexpr int kMaxSets = 20;
  static constexpr int kAllSets = 20;          // the active set that stands for every speed set
  static constexpr int kMaxBadScans = 200;     // what a cell data file can store
  static constexpr int kSelectableScans = 9824;  // the bits of the plotted-scan words

  // Bit i % 32 of word i / 32: scan i is selected. The caller's array, not owned.
  std::span<uint32_t> words;
  int scanCount = 0;
  int firstScanNumber = -1;
  int lastScanNumber = -1;
  int largestScanNumber = -1;  // over every scan offered; sizes the grid
  int activeSet = 0;
  int setCount = 1;
  std::array<int, kMaxSets> speeds{};
  // Entries 0-19 the speed sets, entry 20 all scans; -1 where a set has no scan.
  std::array<int, kMaxSets + 1> firstIndex{}, lastIndex{}, firstNumber{}, lastNumber{};
  std::vector<int> slots;  // scan number of each scan offered
  std::set<int16_t> badScans;
  bool equilibrium = false;
  BlankInfo* equilibriumInfo = nullptr;
  bool restricted = false;  // only one speed set fits the check-box positions
  int restrictedSet = 0;
  bool setsNumberedFromOne = false;  // every speed set restarts its scan numbers at 1

  ScanSelection();

  // Fills the state from the run. An equilibrium run offers only its data
  // scans (info's data-scan count). speedTolerance: rpm by which the speed of
  // a new speed set differs (at least 1 is used).
  void Init(const CellScanData2& run, int active, std::span<uint32_t> selectedWords,
            const std::set<int16_t>& runBadScans, bool isEquilibrium, BlankInfo* info, int speedTolerance);

  // Marks a scan bad or good; false only when a 201st bad scan is refused.
  bool BadMarkSet(int scan, bool bad);
  // Sets or clears the selected bit of a scan (never set for a bad scan or
  // beyond the words); returns the previous bit, 0 outside the scans.
  int SelectedBitSet(int scan, bool selected);
  bool IsSelected(int scan) const;
  // The selected bits of the offered scans become those of other (the
  // preprocessor's plotted-scan words).
  void SelectedBitsCopy(std::span<const uint32_t> other);

  // Looks for an evenly spaced selection inside [first, last] of the first
  // count scans: first and last move to the first and last selected scan and
  // step is their spacing, 0 when the selection is not evenly spaced; first
  // and last -1 (step 0) when nothing is selected.
  void SelectedStrideFind(int count, int& first, int& step, int& last) const;
};

// The refusal of a 201st bad scan.
std::string BadScanLimitMessage();

// The scan dialog a scanSelectChoice (0 check boxes always, 1 grid always,
// otherwise check boxes up to 1,000 scans and the grid beyond) gives a run of
// `scans` scans; TooMany when check boxes were asked for and cannot show them.
enum class ScanDialogKind { CheckBoxes, Grid, TooMany };
ScanDialogKind ScanDialogFor(int choice, int scans);
// "This data set has n scans; only 1000 can be selected using your choice of
// scan selection method."
std::string ScanDialogTooManyText(int scans);

}  // namespace brunvel
