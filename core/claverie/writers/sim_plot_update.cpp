// The refresh of the simulation plot buffers.
#include "core/claverie/writers/sim_plot_update.h"

#include <algorithm>
#include <limits>

#include "core/claverie/writers/simulated_signal.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_records.h"
#include "core/data/services/fit_screen_services.h"

namespace {

// The largest first-wavelength extinction coefficient of run 1 over the species.
double LargestExtinction() {
  const auto& e = COMMON_SPECIES::EXTCOEFF;
  double largest = std::numeric_limits<double>::lowest();
  if (!e.allocated()) return largest;
  const int32_t last = std::min(COMMON_SPECIES::NSPECIES, static_cast<int32_t>(e.ubound(1)));
  for (int32_t i = e.lbound(1); i <= last; ++i) largest = std::max(largest, e(i, e.lbound(2), e.lbound(3)));
  return largest;
}

}  // namespace

void SIMPLOTUPDATE(const int32_t& scan) {
  using namespace SIMPLOTDATA;
  const auto& signal = brunvel::SimulatedSignal();
  const bool velocity = FITINFO::EQUILIBRIUMFIT == 0;
  const double cmax = LargestExtinction();
  const int32_t nRuns = std::clamp(RUNINFO::NRUNS.load(), 0, brunvel::kMaxRuns);
  for (int32_t r = 1; r <= nRuns; ++r) {
    float lo = 1e30f;
    float hi = -1e30f;
    const int32_t first = std::max(RUNINFO::NSTART(scan, r), 1);
    int32_t last = std::min(RUNINFO::NCUTOFF(scan, r), kPlotPoints);
    if (signal.allocated()) last = std::min(last, static_cast<int32_t>(signal.ubound(1)));
    for (int32_t j = first; signal.allocated() && j <= last; ++j) {
      const float now = static_cast<float>(signal(j, 1, scan, r));
      const float before = velocity && scan >= 2 ? static_cast<float>(signal(j, 1, scan - 1, r)) : now;
      SIMPLOTSCAN(j, r) = now;
      SIMPLOTPREVSCAN(j, r) = before;
      lo = std::min({lo, now, before});
      hi = std::max({hi, now, before});
    }
    const double floatMax = std::numeric_limits<float>::max();
    const float limit =
        static_cast<float>(std::clamp(2.0 * cmax * COMMON_CONCENTRATIONL::CTOT(r), -floatMax, floatMax));
    SIMPLOTYMIN(1, r) = SIMPLOTYMIN(2, r) = lo;
    // A velocity run's signal stays below twice its loading's, so a peak above
    // that is a numerical spike and is cut off; an equilibrium gradient rises
    // far above its loading towards the base, and its plot shows all of it.
    SIMPLOTYMAX(1, r) = SIMPLOTYMAX(2, r) = velocity ? std::min(hi, limit) : hi;
    SIMPLOTXMIN(r) = static_cast<float>(RUNINFO::RM(r));
  }
  SIMPLOTREADY.store(1, std::memory_order_release);
  brunvel::FitProgressPost(1, 0);
}
