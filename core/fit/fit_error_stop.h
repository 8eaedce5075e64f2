// A fit stopped by an error of its own (a quantity the simulators cannot use,
// a radial grid that cannot be built, a solvent compressed past its limit),
// told apart from a stop the user asked for.
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>

#include "core/data/services/record_families.h"

namespace FITDRIVER {
// The fit's own stop word.
struct FitErrorStopRecords {
  // Set when an error stopped the fit; the fit driver clears it at every start
  // and reports such a stop as an error, not as the user's.
  std::atomic<int32_t> ERRORSTOP{0};
};
inline FitErrorStopRecords theFitErrorStopRecords;
inline const bool theFitErrorStopRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theFitErrorStopRecords); });
inline auto& ERRORSTOP = theFitErrorStopRecords.ERRORSTOP;
}  // namespace FITDRIVER

namespace brunvel {

// Stops the fit because of an error: STOPWANTED and ERRORSTOP set, the text
// shown whole as the fit screen's failure status.
void FitErrorStop(std::string_view text);

}  // namespace brunvel
