// The scans a dc/dt or WDA run takes by default, and the rotor-speed groups
// of the scans it took.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brunvel {

struct CellInfo;

inline constexpr int kDcdtMaxSpeedGroups = 20;

// The scans a default dc/dt choice walks: first..end-1, sized by count (the
// scan count of the speed stage the choice is made for).
struct StageScans {
  int first = 0;
  int count = 0;
  int end = 0;
};

// The scans of speed stage `stage` for the default dc/dt choice: the whole run
// sized by the stored scan count for stage -1 or 20, no scan for a stage the
// run does not have, else the scans from the stage's first scan to the next
// stage's (or to the end of the run).
StageScans StageScansForDcdt(const CellInfo& info, int stage, int scanCount);

// The default dc/dt scans of a stage (bad[i]: scan i of the run is marked
// bad): a walk outwards from first + count / 2 (c, c-1, c+1, c-2, ...) takes
// good scans of the stage until it has k of them (k = count / 10 rounded down
// to even, at least 2) or has passed both ends of the stage. No choice (the
// run keeps its selection) for a run of fewer than three scans.
std::optional<std::vector<int>> MiddleScans(const StageScans& stage, const std::vector<bool>& bad);

// The scans a confirmed scan choice leaves (chosen[i]: scan i was ticked;
// badBefore[i]: scan i was marked bad before the dialog): in dc/dt mode an odd
// number of chosen good scans loses its first good scan. No choice when no
// good scan was chosen (the default choice is then made again).
std::optional<std::vector<bool>> ScanChoiceTake(std::vector<bool> chosen, const std::vector<bool>& badBefore,
                                                bool dcdtMode);

// The speed stages other than `stage` that hold a chosen scan (chosen[i]:
// scan i is taken), in stage order: the scans a dc/dt of `stage` would pair
// with its own. None when the run has fewer than two stages or `stage` is
// not one of them.
std::vector<int> OtherStagesChosen(const CellInfo& info, int stage, const std::vector<bool>& chosen);

// Why a dc/dt of the speed `rpm` refuses a scan choice that holds scans
// taken at the speeds `otherRpms`.
std::string OtherSpeedsRefusalText(int32_t rpm, const std::vector<int32_t>& otherRpms);

struct SpeedGroup {
  int32_t rpm = 0;    // speed of the group's first scan
  int32_t scans = 0;  // taken scans in the group
};

// The speed groups of the taken scans, in one walk so that their counts add
// up to the taken scans: a scan whose speed differs from the scan before it
// by more than max(1, tolerance) starts a group. A run of fewer than two
// speed stages is one group at the stage speed (or the first scan's speed
// when the run records none). Beyond 20 groups the remaining scans count in
// the 20th.
std::vector<SpeedGroup> SpeedGroupsOf(const std::vector<int32_t>& takenScanSpeeds, int stageCount, int32_t stageSpeed,
                                      int32_t tolerance);

}  // namespace brunvel
