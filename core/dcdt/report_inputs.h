// Values of the analysed run that the dc/dt and WDA reports print. Each job's
// set-up writes them with the rest of its inputs, so a report always describes
// the run its job computed.
#pragma once

#include <cstdint>

#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace DCDT {
struct ReportInputRecords {
  brunvel::FixedText<85> RunDescriptionText;  // description of the run read with the cell data, blank-padded
  uint8_t reportFlotation = 0;                // non-zero: the analysed run is a flotation experiment
  double reportSCorrection = 0;               // s* correction factor of the analysis
  int32_t WdaInterpolationSetting = 1;  // non-zero: the WDA interpolated the scans onto its log-uniform s* grid
};
inline constinit ReportInputRecords theReportInputs{};
inline const bool theReportInputsJoined =
    brunvel::RecordFamilyJoin(brunvel::kDcdtJob | brunvel::kWdaJob, [] { brunvel::RecordsToInitial(theReportInputs); });

inline auto& RunDescriptionText = theReportInputs.RunDescriptionText;
inline auto& reportFlotation = theReportInputs.reportFlotation;
inline auto& reportSCorrection = theReportInputs.reportSCorrection;
inline auto& WdaInterpolationSetting = theReportInputs.WdaInterpolationSetting;
}  // namespace DCDT
