// The plotted wavelength of the fit's runs.
#include "screens/fit/fit_wavelength_choice.h"

#include <algorithm>

#include "core/data/records/plotted_wavelength.h"
#include "core/data/records/run_info.h"

namespace brunvel {

int FitRunsKnown() { return std::min(RUNINFO::NRUNS.load(), kMaxRuns); }

bool FitRunIsMultiWavelength(int run) {
  return run >= 0 && run < kMaxRuns && FITPLOTS::RunIsMultiWavelength[static_cast<size_t>(run)] != 0;
}

int FitRunWavelengthCount(int run) {
  return std::clamp(FITPLOTS::RUNWAVELENGTHCOUNT[static_cast<size_t>(run)].load(), 0, FITPLOTS::kMaxRunWavelengths);
}

int32_t FitRunWavelength(int run, int column) { return FITPLOTS::RUNWAVELENGTHS(column + 1, run + 1); }

int32_t FitPlottedWavelength(int run) { return FITPLOTS::PlottedWavelength[static_cast<size_t>(run)]; }

void FitPlottedWavelengthSet(int run, int32_t column) { FITPLOTS::PlottedWavelengthSet(run, column); }

void FitPlottedWavelengthApply(int run, int32_t column) { FITPLOTS::PlottedWavelengthApply(run, column); }

}  // namespace brunvel
