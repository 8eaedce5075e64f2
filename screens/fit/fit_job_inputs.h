// What a fit hands the core once the job gate has granted it, before the fit
// thread starts: the fit screen's style as the core's copy (the fit's set-up
// reads it) and its parameter display format as the fit's number format, the
// kinetic calculator's numbering switch and the program version; and the words the fit screen reads while the fit runs
// set back to "nothing yet": no run known to be multi-wavelength, no output file listed, no plot ready. The window
// stays out of the core's records.
#pragma once

#include "core/data/records/fit_screen_style.h"

namespace brunvel {

struct FitJobInputs {
  FitScreenStyleRecord fitScreenStyle;  // the control screen's copy
  bool numberKCOutputFiles = false;     // the preference when the fit starts
};

// Call on the thread that took the gate for the fit, after JobGate::begin.
void FitJobInputsHandOver(const FitJobInputs& inputs);

}  // namespace brunvel
