// Positions, texts and colours of the dc/dt screen's progress bar.
#include "screens/dcdt/dcdt_progress.h"

#include <cmath>

namespace brunvel {

// Places the three stages of work on one bar: reading stands at 20, dc/dt fills 20 to 64 and WDA
// 64 to 100.
DcdtProgressStep DcdtReadingStep() { return {20, "Reading cell data", 0x06B025}; }

std::optional<DcdtProgressStep> DcdtProgressStepOf(int phase, int count, int total) {
  if (total <= 0) return std::nullopt;
  const float f = static_cast<float>(count) / static_cast<float>(total);
  // Halfway, 5 of 10 messages, gives 20 + 22 = 42; count must not exceed total, or the bar leaves
  // its share.
  if (phase == 2) return DcdtProgressStep{20 + static_cast<int>(std::lround(44.0f * f)), "Computing dc/dt", 0x0000FF};
  if (phase == 3)
    return DcdtProgressStep{64 + static_cast<int>(std::lround(36.0f * f)), "Doing Wide Distribution Analysis",
                            0xFF0000};
  return std::nullopt;
}

}  // namespace brunvel
