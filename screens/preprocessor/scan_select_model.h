// The scan model that both scan selection dialogs share: one record per scan
// with its speed set and box, the look-up from (speed set, scan number) to the
// scan, and the boxes (grid boxes or check-box positions) that show scans.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "screens/preprocessor/scan_selection.h"

namespace brunvel {

struct ScanModelRecord {
  int set = 0;
  int number = -1;
  int box = -1;
  bool selected = false;
  bool bad = false;
};

class ScanSelectModel {
 public:
  // Builds the records and keys from the state; the number of positions a
  // layout by scan numbers needs (one per number step, one per new set).
  int ModelBuild(const ScanSelection& selection);
  void ScanBoxAssign(int scan, int box, bool bad);
  void BoxMapSize(int count);
  // (first, last) scan numbers of a speed set; set 20: of the whole run.
  std::pair<int, int> SpeedSetScanRange(int set) const;
  bool IsInActiveSet(int scan) const;
  // The scan of a (speed set or 20, scan number), -1 when there is none.
  int ScanIndexFind(int set, int number) const;
  bool IsBad(int scan) const;
  int ScanNumberOf(int scan) const;
  void BadSet(int scan, bool bad);
  int SetOf(int scan) const;
  int BoxOf(int scan) const;
  int ScanOfBox(int box) const;

  int ScanCount() const { return scanCount_; }
  int SetCount() const { return setCount_; }
  int ActiveSet() const { return activeSet_; }
  int Speed(int set) const { return set >= 0 && set < ScanSelection::kMaxSets ? speeds_[static_cast<size_t>(set)] : 0; }
  int BoxCount() const { return static_cast<int>(boxScans_.size()); }
  bool SetsNumberedFromOne() const { return setsNumberedFromOne_; }
  const std::vector<ScanModelRecord>& Records() const { return records_; }
  // Index range of a speed set (20: all sets); (-1, -1) when empty.
  std::pair<int, int> SetIndexRange(int set) const;

 private:
  int scanCount_ = 0;
  int setCount_ = 0;
  int activeSet_ = 0;
  bool setsNumberedFromOne_ = false;
  std::array<int, ScanSelection::kMaxSets> speeds_{};
  std::array<int, ScanSelection::kMaxSets> setFirst_{}, setLast_{};
  std::vector<ScanModelRecord> records_;
  std::map<uint32_t, uint16_t> keys_;
  std::vector<int> boxScans_;
};

}  // namespace brunvel
