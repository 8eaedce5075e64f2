// The fit thread's driver is the core's FITTER_MAIN.
#include "ui/fit/fit_driver_install.h"

#include "ui/fit/fit_thread.h"

namespace brunvel {

void InstallFitDriver() { TheFitDriver() = FitDriverOfCore(); }

}  // namespace brunvel
