// The core's copy of the fit screen's display settings, which the fit
// driver reads: a fit's input, handed over when the fit starts.
#pragma once

#include "core/data/values/fit_screen_style_record.h"
#include "core/data/services/record_families.h"

namespace brunvel {

struct FitScreenStyleCoreRecords {
  // The core's copy: a fit's input, handed over by the fit's worker once the
  // job gate has granted the fit; read by the fit's set-up.
  FitScreenStyleRecord FitScreenStyleCore;
};
inline constinit FitScreenStyleCoreRecords theFitScreenStyleCoreRecords{};
inline const bool theFitScreenStyleCoreRecordsJoined =
    RecordFamilyJoin(kFitJob, [] { RecordsToInitial(theFitScreenStyleCoreRecords); });
// The module's names, each a field of theFitScreenStyleCoreRecords.
inline auto& FitScreenStyleCore = theFitScreenStyleCoreRecords.FitScreenStyleCore;

}  // namespace brunvel
