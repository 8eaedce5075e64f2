// Withdrawing the fit screen's plots-ready words.
#include "core/claverie/writers/fit_plots_ready.h"

#include "core/claverie/writers/sim_plot_update.h"
#include "core/data/records/common_unclassified.h"

namespace brunvel {

void FitPlotsReadyWithdraw() {
  COMMON_UNCLASSIFIED::CONCTREADY = 0;
  SIMPLOTDATA::SIMPLOTREADY.store(0, std::memory_order_release);
}

}  // namespace brunvel
