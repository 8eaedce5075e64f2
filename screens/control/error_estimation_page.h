// The decisions of the error-estimation page without its widgets: the method
// it opens with, the number of additional fits it offers, what leaving it
// stores with its warnings, and the offer to give every parameter's own
// F-statistics confidence level the new level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brunvel {

struct ControlFileRecord;

enum ErrorEstimationMethod : int32_t { kNoErrorEstimation, kBootstrap, kMonteCarlo, kFStatistics };

// The method the page shows: F-statistics whenever that switch is set.
int32_t ErrorEstimationMethodShown(int32_t errEstMethod, bool fStatistics);

// The additional fits shown for a method: a 0 becomes 10 for bootstrap and
// Monte Carlo; -1 (an empty box) stays.
int32_t AdditionalFitsShown(int32_t nSubsets, int32_t method);

struct ErrorEstimationValues {
  int32_t radio = 0;  // the checked method radio, -1 for none
  int32_t errEstMethod = 0;
  bool fStatistics = false;
  int32_t nSubsets = 0;
  double noiseStdDev = 0.0;  // NO_VALUE when empty
  double confidenceLevel = 0.0;
  bool noiseMissing = false;  // set by leaving: Monte Carlo without a noise standard deviation
};

// Leaving the page: the method code, the switch, and for no method no fits
// and no noise; for F-statistics the confidence level brought into
// 0.6827..0.999 (empty: 0.95). Returns the warnings to show, in order, and
// marks Monte Carlo without noise, so that the page can stay open on the box
// the warning names.
std::vector<std::string> ErrorEstimationLeave(ErrorEstimationValues& values);

// Every F-statistics confidence level of the control data: Keq, kf and kr of
// each reaction; each species' molecular parameters and per-data-set values;
// each data set's loading concentrations, meniscus, base and y offset.
std::vector<double*> ControlConfidenceLevels(ControlFileRecord& record);
// The levels set (neither NO_VALUE nor 0) that differ from level.
int32_t ConfidenceLevelsOther(const std::vector<double*>& levels, double level);
// The question offering to change them all to level.
std::string ConfidenceLevelsQuestion(int32_t count, double level);
// Every level that is set becomes level; unset ones stay unset.
void ConfidenceLevelsApply(const std::vector<double*>& levels, double level);

}  // namespace brunvel
