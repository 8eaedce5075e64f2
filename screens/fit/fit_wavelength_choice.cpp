// The plotted wavelength of the fit's runs.
#include "screens/fit/fit_wavelength_choice.h"

#include "core/data/records/plotted_wavelength.h"

namespace brunvel {

void FitPlottedWavelengthSet(int run, int32_t column) { FITPLOTS::PlottedWavelengthSet(run, column); }

void FitPlottedWavelengthApply(int run, int32_t column) { FITPLOTS::PlottedWavelengthApply(run, column); }

}  // namespace brunvel
