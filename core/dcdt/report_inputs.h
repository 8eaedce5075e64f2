// Values that the dc/dt screen stores in the core for the dc/dt and WDA reports.
#pragma once

#include <cstdint>

#include "core/data/text/fixed_text.h"

namespace DCDT {
inline brunvel::FixedText<85> RunDescriptionText;  // description of the run read with the cell data, blank-padded
inline uint8_t reportFlotation = 0;                // non-zero: the analysed run is a flotation experiment
inline double reportSCorrection = 0;               // s* correction factor of the analysis
inline int32_t WdaInterpolationSetting = 1;  // non-zero: the WDA interpolated the scans onto its log-uniform s* grid
}  // namespace DCDT
