// The range fit of one analysis step into the analysis's coefficients.
#include "core/analysis/quorbin_analysis_state.h"

#include "core/analysis/quorbin_range_fit.h"

namespace QUORBIN {

bool QuorbinFit(QuorbinState& st, int32_t first, int32_t last, int32_t degree, int32_t unitWeights, int32_t inflate) {
  return QUORBIN_RANGEFIT(first, last, degree, unitWeights, st.b1, st.b2, st.e1, st.e2, st.variance, inflate);
}

}  // namespace QUORBIN
