// The default scans and the speed groups of a dc/dt or WDA run.
#include "screens/dcdt/dcdt_scan_choice.h"

#include <algorithm>
#include <cstdlib>

#include "files/cell_info.h"

namespace brunvel {

// Chooses and checks the scans of a dc/dt or WDA run. A stage is a half-open range of scan
// indices; the default choice walks outward from its middle, and the search for scans at other
// speeds tests the ranges of the other stages. Speed grouping and the final check of the user's
// choice work on plain lists. No state is kept, so results depend on the arguments alone.
std::optional<std::vector<int>> MiddleScans(const StageScans& stage, const std::vector<bool>& bad) {
  const int total = static_cast<int>(bad.size());
  if (total < 3) return std::nullopt;
  const int lo = std::max(stage.first, 0), hi = std::min(stage.end, total);
  const int m = stage.count / 10;
  // About a tenth of the stage, rounded down to an even number and at least 2: 57 scans give 5,
  // then 4; 15 scans give 1, then 2.
  const int wanted = m >= 2 ? m / 2 * 2 : 2;
  std::vector<int> chosen;
  const auto wantedCount = static_cast<size_t>(wanted);
  const auto take = [&](int i) {
    if (chosen.size() < wantedCount && i >= lo && i < hi && !bad[static_cast<size_t>(i)]) chosen.push_back(i);
  };
  // The walk visits c, c-1, c+1, c-2, c+2, ... until it has its scans or has
  // passed both ends of the stage.
  const int centre = stage.first + stage.count / 2;
  take(centre);
  for (int d = 1; chosen.size() < wantedCount && (centre - d >= lo || centre + d < hi); ++d) {
    take(centre - d);
    take(centre + d);
  }
  // The scans come in the order visited, not sorted, and may be fewer than wanted, even none, when
  // many are bad.
  return chosen;
}

StageScans StageScansForDcdt(const CellInfo& info, int stage, int scanCount) {
  // Both values of stage stand for the whole run.
  if (stage == -1 || stage == CellInfo::kMaxSpeeds) return {0, info.numScansTaken, scanCount};
  const int stages = CellInfoStageCount(info);
  if (stage < 0 || stage >= stages) return {};
  const int first = info.scanAtSpeed[stage];
  // A stage ends where the next begins, the last one at scanCount: with starts 0 and 30 and 50
  // scans, stage 1 is {30, 20, 50}.
  const int end = stage + 1 < stages ? info.scanAtSpeed[stage + 1] : scanCount;
  return {first, end - first, end};
}

std::vector<int> OtherStagesChosen(const CellInfo& info, int stage, const std::vector<bool>& chosen) {
  const int stages = CellInfoStageCount(info);
  std::vector<int> others;
  if (stages < 2 || stage < 0 || stage >= stages) return others;
  const int scanCount = static_cast<int>(chosen.size());
  for (int k = 0; k < stages; ++k) {
    if (k == stage) continue;
    const StageScans scans = StageScansForDcdt(info, k, scanCount);
    for (int s = std::max(scans.first, 0); s < std::min(scans.end, scanCount); ++s) {
      if (!chosen[static_cast<size_t>(s)]) continue;
      others.push_back(k);
      // One chosen scan is enough; stopping here keeps each stage from being listed twice.
      break;
    }
  }
  return others;
}

std::string OtherSpeedsRefusalText(int32_t rpm, const std::vector<int32_t>& otherRpms) {
  std::string others;
  for (size_t k = 0; k < otherRpms.size(); ++k) {
    if (k > 0) others += k + 1 == otherRpms.size() ? " and " : ", ";
    others += std::to_string(otherRpms[k]);
  }
  const std::string speed = std::to_string(rpm);
  return "dc/dt pairs scans taken at one speed; this analysis is of the scans at " + speed +
         " rpm, but the scans chosen include some at " + others +
         " rpm.\n\nThe choice was not taken. Choose scans at " + speed +
         " rpm only, or use Wide Distribution Analysis for the whole run.";
}

std::vector<SpeedGroup> SpeedGroupsOf(const std::vector<int32_t>& takenScanSpeeds, int stageCount, int32_t stageSpeed,
                                      int32_t tolerance) {
  std::vector<SpeedGroup> groups;
  if (takenScanSpeeds.empty()) return groups;
  if (stageCount < 2) {
    groups.push_back(
        {stageSpeed != 0 ? stageSpeed : takenScanSpeeds.front(), static_cast<int32_t>(takenScanSpeeds.size())});
    return groups;
  }
  const int32_t t = std::max<int32_t>(1, tolerance);
  int32_t previous = 0;
  for (const int32_t speed : takenScanSpeeds) {
    // The comparison is with the scan before, not with the group's first, so a slow drift stays
    // together: at tolerance 10, speeds 3000, 3008 and 3016 form one group. The 64-bit subtraction
    // cannot overflow.
    const bool starts = groups.empty() || std::abs(static_cast<int64_t>(speed) - previous) > t;
    // Once the groups are used up, further scans count towards the last one, so the counts still
    // add up to all taken scans.
    if (starts && static_cast<int>(groups.size()) < kDcdtMaxSpeedGroups) groups.push_back({speed, 0});
    ++groups.back().scans;
    previous = speed;
  }
  return groups;
}

std::optional<std::vector<bool>> ScanChoiceTake(std::vector<bool> chosen, const std::vector<bool>& badBefore,
                                                bool dcdtMode) {
  int good = 0;
  int firstGood = -1;
  for (size_t s = 0; s < chosen.size(); ++s) {
    // Scans beyond the end of badBefore count as good; bad ones are not counted but keep their
    // mark in the returned choice.
    if (!chosen[s] || (s < badBefore.size() && badBefore[s])) continue;
    if (good++ == 0) firstGood = static_cast<int>(s);
  }
  // Pairing needs an even number, so the first good scan is dropped: 4, 5, 6 leaves 5 and 6. A
  // single good scan leaves none, and the choice is refused below.
  if (dcdtMode && good % 2 == 1) {
    chosen[static_cast<size_t>(firstGood)] = false;
    --good;
  }
  if (good == 0) return std::nullopt;
  return chosen;
}

}  // namespace brunvel
