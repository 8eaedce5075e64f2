// Writes the core's dc/dt inputs from the window's state.
#include "screens/dcdt/dcdt_job_setup.h"

#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/dcdt_listing.h"
#include "core/dcdt/dcdt_report_name.h"
#include "core/dcdt/report_inputs.h"

namespace brunvel {

// Copies one run's settings into the core's global dc/dt records, which the computation reads
// afterwards, so it has to run before it.
void DcdtJobSetUp(const DcdtRunState& state) {
  // The length passed counts the terminating null as well.
  DCDT_REPORTNAMESET(state.cellDataPath.c_str(), static_cast<int32_t>(state.cellDataPath.size()) + 1);
  DCDT::wdaChosen = state.doWide;
  DCDT::nDcdtSGridPoints = state.nSGridPoints;
  DCDT::nRadialPoints = state.nRadialPoints;
  DCDT::dumpDcdtData = state.listingSwitches;
  DCDT::RunDescriptionText = state.runDescription;
  // Comparing first turns every non-zero value into 1; a bare cast to eight bits would turn 256
  // into 0.
  DCDT::reportFlotation = static_cast<uint8_t>(state.flotation != 0);
  DCDT::reportSCorrection = state.sStarFactor;
}

}  // namespace brunvel
