// The moving windows of the Quorbin analysis: the search for a window size and
// concentration range the profile supports, and the per-point local fits over
// windows that grow until they span that range.
#pragma once

#include <cstdint>
#include <functional>

#include "core/analysis/quorbin_analysis_state.h"

namespace QUORBIN {

// Steps 13 and 14: the first usable point i0 and the window configuration.
// False, with the shortfall named, when no point reaches the start
// concentration.
bool QuorbinSearchStart(QuorbinState& st);

// Step 15: lowers k and the range, and changes configuration, until the
// profile supports them. False, with the shortfall named, when it gives up.
bool QuorbinWindowSearch(QuorbinState& st);

// Step 16 after a successful search: the window line and the end shortening m.
void QuorbinSearchSucceeded(QuorbinState& st);

struct QuorbinWindow {
  int32_t lo = 0, hi = 0, degree = 0;
  bool operator==(const QuorbinWindow&) const = default;
};

// The accepted window of point i when the local fits run over first..last.
QuorbinWindow QuorbinPointWindow(const QuorbinState& st, int32_t i, int32_t first, int32_t last);

// Fits every point first..last on its window (weights FITWT, variance flag
// `inflate`), reusing the previous point's fit when the window is the same,
// then calls `point`(i, window, reused). False when a fit or `point` fails.
bool QuorbinLocalFits(QuorbinState& st, int32_t first, int32_t last, int32_t inflate,
                      const std::function<bool(int32_t, const QuorbinWindow&, bool)>& point);

}  // namespace QUORBIN
