// Which scan pairs of a velocity run the minimum file lists, from the
// schedule of the control file (key minScanPairPrint).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace brunvel {

// groups[0..2]: the rows Early, Mid and Late, each {start, end, show, skip};
// groups[3]: {mode, n, count, unused}. Every entry is a scan-pair number code.
using MinimumFilePairSchedule = std::array<std::array<int32_t, 4>, 4>;

// The schedule as the hand-over stored it (XF_MINSCANPAIRPRINT(group, entry)).
MinimumFilePairSchedule MinimumFilePairScheduleHandedOver();

// Flags of pairs 1..np (index 0 is pair 1). Mode 1: pairs 1, 1 + n, 1 + 2n,
// ... and pair np; mode 2: every t-th pair from pair 1, t = np / count
// rounded up; mode 3: per row, from pair start + 1, show pairs listed and
// skip pairs left out, (end - start + show + skip) / (show + skip) times;
// any other mode every pair. n or count below 1 selects every pair.
std::vector<bool> MinimumFilePairsSelect(int32_t np, const MinimumFilePairSchedule& schedule);

}  // namespace brunvel
