// The core's inputs of one dc/dt computation, written from the job's input
// (DcdtJobInput::records, taken from the dc/dt screen when the job starts).
// The job's worker calls the set-up first (DcdtJobExecute) while the job
// holds the job gate: the gate has put every record the computation reads
// back to its initial value, and the set-up writes all of them again, so the
// answer never depends on what ran before.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// What the dc/dt window holds that the computation reads besides the run's
// scans (which its worker takes with the run itself).
struct DcdtRunState {
  std::string cellDataPath;    // the cell data file: names the outputs and the listing
  std::string runDescription;  // the run's description, printed by the reports
  int32_t doWide = 0;          // 1: the computation places the scans for a WDA and forms no pairs
  int32_t flotation = 0;       // non-zero: a flotation run
  int32_t nSGridPoints = 0;    // points of the dc/dt s* grid
  int32_t nRadialPoints = 0;   // points of the window's WDA radial grid
  int32_t listingSwitches = 0;  // bits of the debugging listing (0: none)
  double sStarFactor = 1;      // s* to corrected s, printed by the dc/dt report
};

void DcdtJobSetUp(const DcdtRunState& state);

}  // namespace brunvel
