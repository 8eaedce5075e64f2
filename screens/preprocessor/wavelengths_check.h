// The consistency check of a multi-wavelength run after its scan files were
// read: columns in wavelength order, and every good scan holding every
// wavelength, or the user agreeing to leave it out of this analysis.
#pragma once

#include "files/cell_scan_data.h"

namespace brunvel {

// 0 nothing asked, 1 the last answer was Yes, 2 the last answer was No (the
// caller ends the read). Scans the user leaves out are deleted from the run.
// One question for all the scans missing wavelengths, then one for all whose
// count of wavelengths is wrong.
int WavelengthsCheck(CellScanData2& run);

}  // namespace brunvel
