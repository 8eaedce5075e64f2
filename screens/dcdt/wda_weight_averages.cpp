// Hands the radii-averaged WDA curves to the core's weight averages.
#include "screens/dcdt/wda_weight_averages.h"

#include <algorithm>

namespace brunvel {

void WdaWeightAveragesOf(int32_t w, int32_t first, int32_t count, const WdaRadiiCurves& curves,
                         DCDT::WeightAverageRecord& ofGHat, DCDT::WeightAverageRecord& ofG) {
  // The weight averages take the distributions themselves (their moments are
  // integrals over ds), averaged over the plotted radii.
  const size_t n = std::min({static_cast<size_t>(DCDT::kWtAvgBufferPoints), curves.gHat.size(), curves.semGHat.size(),
                             curves.g.size(), curves.semG.size()});
  for (size_t i = 0; i < n; ++i) {
    const auto k = static_cast<int32_t>(i + 1);
    DCDT::wtAvgGHat(k) = curves.gHat[i];
    DCDT::wtAvgSdGHat(k) = curves.semGHat[i];
    DCDT::wtAvgG(k) = curves.g[i];
    DCDT::wtAvgSdG(k) = curves.semG[i];
  }
  DCDT_WEIGHTAVERAGES(1, w + 1, first, count, ofGHat, ofG);
}

}  // namespace brunvel
