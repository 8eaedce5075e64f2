// The baseline offset of the Quorbin analysis when none is given: the
// concentration at which the fitted gradient near the meniscus would vanish,
// refined by a second pass.
#pragma once

#include "core/analysis/quorbin_analysis_state.h"

namespace QUORBIN {

// Works on CWORK (concentrations before any offset) and FITX (x) over
// 1..st.n; sets st.y0 and st.q and leaves CWORK and FITX as it found them.
// Writes its listing when st.writeFiles. False when a fit it needs fails.
bool QuorbinOffsetFind(QuorbinState& st);

}  // namespace QUORBIN
