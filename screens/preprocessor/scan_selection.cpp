// The scan-selection state: speed sets found from the scans' speeds, the bad
// marks and the selected bits.
#include "screens/preprocessor/scan_selection.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cstdlib>

#include <fmt/printf.h>

#include "files/cell_scan_data.h"
#include "screens/preprocessor/scan_check_layout.h"

namespace brunvel {

// Keeps which scans of a run are selected, which are bad and where its speed sets begin and end. A
// new object has -1 in all set bounds; Init resets everything and then fills it from a run, so it
// must come before the other calls. Selected bits live in the caller's words, which have to
// outlive this object, while the bad marks are its own copy. SelectedStrideFind reads the bits
// back as a regular spacing. The free functions at the end choose the dialog by scan count and
// supply messages.
ScanSelection::ScanSelection() {
  firstIndex.fill(-1);
  lastIndex.fill(-1);
  firstNumber.fill(-1);
  lastNumber.fill(-1);
}

void ScanSelection::Init(const CellScanData2& run, int active, std::span<uint32_t> selectedWords,
                         const std::set<int16_t>& runBadScans, bool isEquilibrium, BlankInfo* info,
                         int speedTolerance) {
  *this = ScanSelection();
  // Set after the reset above, which empties the span. The reset also clears restricted and
  // restrictedSet, so a caller that needs them sets them after Init.
  words = selectedWords;
  const int runScans = run.ScanCount();
  scanCount = isEquilibrium && info != nullptr ? std::min<int>(info->nDataScans, runScans) : runScans;
  firstScanNumber = scanCount > 0 ? run.ScanNumber(0) : -1;
  lastScanNumber = scanCount > 0 ? run.ScanNumber(scanCount - 1) : -1;
  activeSet = active;

  slots.assign(static_cast<size_t>(scanCount), -1);
  for (int i = 0; i < scanCount; ++i) {
    slots[static_cast<size_t>(i)] = run.ScanNumber(i);
    largestScanNumber = std::max(largestScanNumber, slots[static_cast<size_t>(i)]);
  }

  const int stages = CellInfoStageCount(run.cellInfo);
  const int tolerance = std::max(speedTolerance, 1);
  setCount = 0;
  int previous = -tolerance;
  for (int k = 0; k < scanCount; ++k) {
    const int speed = run.ScanSpeed(k);
    // Each speed is compared with that of the scan just before it, so slow drift does not split a
    // set. With tolerance 10, speeds 3000, 3008, 3016 and 20000 start sets at scans 0 and 3 only.
    // A run with a single stage stays one set whatever its speeds.
    const bool starts = k == 0 || (stages > 1 && std::abs(speed - previous) > tolerance);
    previous = speed;
    // Once 20 sets exist, later speed changes are ignored and the remaining scans fall into the
    // last set.
    if (!starts || setCount == kMaxSets) continue;
    // A set's end is known only when the next one starts, so it is written here; the last set is
    // closed after the loop.
    if (setCount > 0) {
      lastIndex[static_cast<size_t>(setCount - 1)] = k - 1;
      lastNumber[static_cast<size_t>(setCount - 1)] = slots[static_cast<size_t>(k - 1)];
    }
    speeds[static_cast<size_t>(setCount)] = speed;
    firstIndex[static_cast<size_t>(setCount)] = k;
    firstNumber[static_cast<size_t>(setCount)] = slots[static_cast<size_t>(k)];
    ++setCount;
  }
  if (setCount > 0) {
    lastIndex[static_cast<size_t>(setCount - 1)] = scanCount - 1;
    lastNumber[static_cast<size_t>(setCount - 1)] = lastScanNumber;
  } else {
    setCount = stages > 1 ? 0 : 1;  // a run without scans keeps one empty set
  }
  firstIndex[kAllSets] = 0;
  lastIndex[kAllSets] = scanCount - 1;
  firstNumber[kAllSets] = firstScanNumber;
  lastNumber[kAllSets] = firstScanNumber + scanCount - 1;

  setsNumberedFromOne = scanCount > 0 && setCount > 0;
  // Stops at the first set that does not begin with number 1. A single set that begins with 1
  // counts as well.
  for (int set = 0; set < setCount && setsNumberedFromOne; ++set)
    setsNumberedFromOne = firstNumber[static_cast<size_t>(set)] == 1;

  badScans = runBadScans;
  equilibrium = isEquilibrium;
  equilibriumInfo = info;
}

bool ScanSelection::BadMarkSet(int scan, bool bad) {
  const auto key = static_cast<int16_t>(scan);
  if (!bad) {
    badScans.erase(key);
    return true;
  }
  // Tested before the limit, so marking a scan that is already bad succeeds even when 200 are
  // stored.
  if (badScans.contains(key)) return true;
  if (static_cast<int>(badScans.size()) >= kMaxBadScans) return false;
  badScans.insert(key);
  return true;
}

bool ScanSelection::IsSelected(int scan) const {
  if (scan < 0 || scan / 32 >= static_cast<int>(words.size())) return false;
  // The shift binds tighter than the &: scan 70 is bit 6 of word 2.
  return (words[static_cast<size_t>(scan / 32)] >> (scan % 32) & 1u) != 0;
}

int ScanSelection::SelectedBitSet(int scan, bool selected) {
  if (scan < 0 || scan >= scanCount) return 0;
  const int previous = IsSelected(scan) ? 1 : 0;
  if (scan / 32 >= static_cast<int>(words.size())) return previous;
  uint32_t& word = words[static_cast<size_t>(scan / 32)];
  const uint32_t bit = 1u << (scan % 32);
  // Clearing works for any scan within the words. Setting a bad scan, or one from 9824 on, leaves
  // the bit as it was, and the return value does not tell; ask IsSelected afterwards.
  if (!selected) {
    word &= ~bit;
  } else if (!badScans.contains(static_cast<int16_t>(scan)) && scan < kSelectableScans) {
    word |= bit;
  }
  return previous;
}

void ScanSelection::SelectedBitsCopy(std::span<const uint32_t> other) {
  // Goes bit by bit so that bits beyond the offered scans keep their value: with 40 scans, bits 8
  // to 31 of word 1 stay untouched. The shorter of the two arrays ends the copy.
  for (int i = 0; i < scanCount && i / 32 < static_cast<int>(other.size()) && i / 32 < static_cast<int>(words.size());
       ++i) {
    const uint32_t bit = 1u << (i % 32);
    uint32_t& word = words[static_cast<size_t>(i / 32)];
    word = (other[static_cast<size_t>(i / 32)] & bit) != 0 ? word | bit : word & ~bit;
  }
}

std::string BadScanLimitMessage() {
  return fmt::sprintf("This data set already has %d bad scans, and you can't set any more",
                      ScanSelection::kMaxBadScans);
}

void ScanSelection::SelectedStrideFind(int count, int& first, int& step, int& last) const {
  first = std::max(first, 0);
  last = std::min(last, count - 1);
  while (first <= last && !IsSelected(first)) ++first;
  if (first > last) {
    first = last = -1;
    step = 0;
    return;
  }
  while (last > 0 && !IsSelected(last)) --last;
  // A single selected scan has no spacing, and 1 keeps it apart from the 0 that means uneven.
  if (first == last) {
    step = 1;
    return;
  }
  // Needs no upper bound, because last is selected and lies after first.
  int next = first + 1;
  while (!IsSelected(next)) ++next;
  step = next - first;
  // In each block of step scans only the first may be selected. Scans 3, 6 and 10 give step 3; the
  // block at 9 finds 9 unselected, so step becomes 0, while first and last stay at 3 and 10.
  for (int block = next; block < last && step > 0; block += step) {
    for (int k = block; k < block + step && k <= last; ++k) {
      if (IsSelected(k) != (k == block)) {
        step = 0;
        break;
      }
    }
  }
}

ScanDialogKind ScanDialogFor(int choice, int scans) {
  // With 1500 scans, choice 0 gives TooMany and every other choice the grid.
  const bool fits = scans <= kCheckVisiblePositions;
  if (choice == 0) return fits ? ScanDialogKind::CheckBoxes : ScanDialogKind::TooMany;
  if (choice == 1) return ScanDialogKind::Grid;
  return fits ? ScanDialogKind::CheckBoxes : ScanDialogKind::Grid;
}

std::string ScanDialogTooManyText(int scans) {
  // The text spells out 1000, so a changed capacity stops the build until the message is changed
  // too.
  static_assert(kCheckVisiblePositions == 1000, "the message names the check-box dialog's capacity");
  return fmt::sprintf(
      "This data set has %d scans; only 1000 can be selected using your choice of scan selection method.", scans);
}

}  // namespace brunvel
