// The point averages and moments of the Quorbin analysis derived from the
// local slopes sigma_w: sigma_z, sigma_z+1, sigma_y2, sigma_y3, sigma_n, the
// charge-independent moments and the whole-cell moments, with their errors,
// the ranges where each is defined and their rows in the tables file.
#pragma once

#include <string_view>

#include "core/analysis/quorbin_analysis_state.h"

namespace QUORBIN {

enum class QuorbinZOutcome { Done, Restart, Failed };

// The z-average (modes 0 and 1). When the window size was not given it may
// choose one and ask for the search, pass 1 and this step again (Restart).
QuorbinZOutcome QuorbinZAverage(QuorbinState& st);

// sigma_z+1 and sigma_y3, the whole-cell moments, sigma_n, the defined
// ranges with the letter ranges and the table rows, and the charge-independent
// moments with their rows (title: the run title). False when a fit the
// moments need fails.
bool QuorbinDerivedAverages(QuorbinState& st, std::string_view title);

// The letter ranges of sigma_y1 and sigma_y2, recorded after the plot file.
void QuorbinYLetterRanges(const QuorbinState& st);

}  // namespace QUORBIN
