// The simulation error record that routines which may fail inside a run
// simulation fill for their caller, and the per-run flags that let a run's
// error be shown to the user only once.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace brunvel {

// Initialised as the solvers expect; the caller fills run to time before a call.
struct SELFASSNSTATUS {
  int32_t code = 0;           // 0 solved
  FixedText<300> text{};      // message for the user: the text, a NUL, then blanks
  double value = NO_VALUE;    // the offending K·x
  int32_t run = 0;
  int32_t scan = 0;
  int32_t radialIndex = 0;
  int32_t selfAssociation = 0;
  int32_t wavelengthIndex = 0;
  double radius = NO_VALUE;   // cm
  double time = NO_VALUE;     // s
};

}  // namespace brunvel

namespace CLAVERIEINFO {

struct SimulationErrorRecords {
  // Per run, nonzero once a simulation error of the run has been shown.
  brunvel::FixedArray<brunvel::Logical, brunvel::Dim1(brunvel::kMaxRuns)> CLAVMSGSHOWN;
};
inline constinit SimulationErrorRecords theSimulationErrorRecords{};
inline const bool theSimulationErrorRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theSimulationErrorRecords); });
// The module's names, each a field of theSimulationErrorRecords.
inline auto& CLAVMSGSHOWN = theSimulationErrorRecords.CLAVMSGSHOWN;

}  // namespace CLAVERIEINFO
