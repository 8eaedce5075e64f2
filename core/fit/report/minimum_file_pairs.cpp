// The minimum files' scan-pair selection; the selection values are decoded
// against the run's pair count.
#include "core/fit/report/minimum_file_pairs.h"

#include <cmath>

#include "core/data/records/data_transfer_control.h"
#include "core/fit/report/scan_pair_number.h"

namespace brunvel {

// Turns the control file's schedule into one flag per scan pair. MinimumFilePairScheduleHandedOver
// copies the table from indices 1..4 to 0..3, and MinimumFilePairsSelect takes the mode from the
// last row as it stands, but decodes the numbers that mode uses against np.
MinimumFilePairSchedule MinimumFilePairScheduleHandedOver() {
  MinimumFilePairSchedule schedule{};
  for (int32_t g = 1; g <= 4; ++g)
    for (int32_t e = 1; e <= 4; ++e)
      schedule[static_cast<size_t>(g - 1)][static_cast<size_t>(e - 1)] = DATAXFERCONTROL::XF_MINSCANPAIRPRINT(g, e);
  return schedule;
}

std::vector<bool> MinimumFilePairsSelect(int32_t np, const MinimumFilePairSchedule& schedule) {
  const size_t pairs = static_cast<size_t>(std::max(np, 0));
  const auto value = [np](int32_t code) { return ScanPairNumberValue(code, np); };
  const int32_t mode = schedule[3][0];
  if (mode == 1) {
    const int32_t n = value(schedule[3][1]);
    if (n < 1) return std::vector<bool>(pairs, true);
    std::vector<bool> selected(pairs, false);
    for (size_t k = 0; k < pairs; k += static_cast<size_t>(n)) selected[k] = true;
    // Ten pairs with n = 4 give 1, 5, 9 and also 10; back() needs a pair to exist.
    if (pairs > 0) selected.back() = true;
    return selected;
  }
  if (mode == 2) {
    const int32_t count = value(schedule[3][2]);
    if (count < 1) return std::vector<bool>(pairs, true);
    // Rounding up spreads the choice over the whole run: np = 10 and count = 4 give a stride of 3,
    // so pairs 1, 4, 7 and 10.
    const auto stride =
        std::max<int64_t>(1, static_cast<int64_t>(std::ceil(static_cast<float>(np) / static_cast<float>(count))));
    std::vector<bool> selected(pairs, false);
    for (size_t k = 0; k < pairs; k += static_cast<size_t>(stride)) selected[k] = true;
    return selected;
  }
  if (mode != 3) return std::vector<bool>(pairs, true);

  std::vector<bool> selected(pairs, false);
  for (size_t row = 0; row < 3; ++row) {
    const int64_t start = value(schedule[row][0]);
    const int64_t end = value(schedule[row][1]);
    const int64_t show = value(schedule[row][2]);
    const int64_t step = show + value(schedule[row][3]);
    // A zero step would divide by zero below.
    if (step == 0 || show < 1) continue;
    // Start 0, end 10, show 2 and skip 3 make step 5 and 15 / 5 = 3 blocks, from pairs 1, 6 and
    // 11.
    const int64_t blocks = (end - start + step) / step;
    for (int64_t b = 0; b < blocks; ++b) {
      const int64_t first = start + b * step + 1;
      // Blocks past the run's pairs in the direction of the step list nothing more.
      if ((step > 0 && first > np) || (step < 0 && first + show - 1 < 1)) break;
      // Both ends are clipped to 1..np, which keeps the index within selected.
      for (int64_t k = std::max<int64_t>(first, 1); k <= std::min<int64_t>(first + show - 1, np); ++k)
        selected[static_cast<size_t>(k - 1)] = true;
    }
  }
  return selected;
}

}  // namespace brunvel
