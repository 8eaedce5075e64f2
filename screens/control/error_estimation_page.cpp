// The error-estimation page's decisions.
#include "screens/control/error_estimation_page.h"

#include <cstdio>

#include "core/data/values/core_capacities.h"
#include "files/control/control_file_record.h"
#include "util/value_text_formats.h"

namespace brunvel {

namespace {
// Levels are fractions, not percentages. The default lies within the limits, so it needs no
// clamping after it is put in.
constexpr double kLowestConfidence = 0.6827, kHighestConfidence = 0.999, kDefaultConfidence = 0.95;
// Both NO_VALUE and 0 mean that a parameter has no level of its own; counting and applying share
// this test, so they agree on which levels are concerned.
bool IsSet(double level) { return level != NO_VALUE && level != 0.0; }
}  // namespace

int32_t ErrorEstimationMethodShown(int32_t errEstMethod, bool fStatistics) {
  return fStatistics ? kFStatistics : errEstMethod;
}

int32_t AdditionalFitsShown(int32_t nSubsets, int32_t method) {
  return (method == kBootstrap || method == kMonteCarlo) && nSubsets == 0 ? 10 : nSubsets;
}

// The radio decides, and the other fields are rewritten in place to match it. The confidence level
// is touched only for F-statistics, and noiseMissing is written only for Monte Carlo; otherwise
// both keep what the caller passed.
std::vector<std::string> ErrorEstimationLeave(ErrorEstimationValues& values) {
  std::vector<std::string> warnings;
  values.fStatistics = values.radio == kFStatistics;
  switch (values.radio) {
    case kBootstrap:
    case kFStatistics:
      values.errEstMethod = values.radio;
      break;
    case kMonteCarlo:
      values.errEstMethod = kMonteCarlo;
      // The method is stored as Monte Carlo even when the noise is missing; the flag and the
      // warning leave the decision to the caller.
      values.noiseMissing = values.noiseStdDev == NO_VALUE || values.noiseStdDev == 0.0;
      if (values.noiseMissing)
        warnings.emplace_back(
            "Warning: You requested Monte Carlo error estimation, but you did not specify a noise standard "
            "deviation.\nIf this is omitted or set to 0, you will not get meaningful results.");
      break;
    default:
      // Also reached with radio -1, when no method is checked.
      values.errEstMethod = kNoErrorEstimation;
      values.nSubsets = 0;
      values.noiseStdDev = NO_VALUE;
      break;
  }
  if (values.fStatistics) {
    const double given = values.confidenceLevel;
    double level = given;
    // The empty value is tested before the limits, so an empty box gives 0.95 and not one of the
    // limits.
    if (level == NO_VALUE)
      level = kDefaultConfidence;
    else if (level < kLowestConfidence)
      level = kLowestConfidence;
    else if (level > kHighestConfidence)
      level = kHighestConfidence;
    // A NaN read from the box compares false everywhere: it too becomes the default.
    if (level != level) level = kDefaultConfidence;
    values.confidenceLevel = level;
    // Warns whenever the level was replaced: 0.5 becomes 0.6827 and 95 becomes 0.999, while 0.9
    // passes silently. An empty box warns too, and so does NaN, which differs from every number.
    if (level != given)
      warnings.push_back("Confidence level must be from 0.6827 - 0.999; it has been changed to " +
                         DoubleTextCompact6(level));
  }
  return warnings;
}

// The pointers lead into the record itself, so ConfidenceLevelsApply changes it directly; they are
// valid only while that record exists. A level array added to the record must be added here, or
// the offer to change all levels passes it by.
std::vector<double*> ControlConfidenceLevels(ControlFileRecord& record) {
  std::vector<double*> levels;
  // Generic because the arrays may differ in length; the nested ones are passed in one inner array
  // at a time.
  const auto add = [&levels](auto& array) {
    for (double& level : array) levels.push_back(&level);
  };
  add(record.KeqFStatConfLev);
  add(record.kfFStatConfLev);
  add(record.krFStatConfLev);
  for (auto& perSpecies : record.molParFStatConfLev) add(perSpecies);
  for (auto& perSet : record.molParCellFStatConfLev) add(perSet);
  for (auto& perComponent : record.loadConcFStatConfLev) add(perComponent);
  add(record.meniscusFStatConfLev);
  add(record.baseFStatConfLev);
  add(record.yOffsetFStatConfLev);
  return levels;
}

// Compares exactly: a level that already equals the new one needs no change and is not counted.
// Call it before ConfidenceLevelsApply, after which nothing differs any more.
int32_t ConfidenceLevelsOther(const std::vector<double*>& levels, double level) {
  int32_t count = 0;
  for (const double* l : levels)
    if (IsSet(*l) && *l != level) ++count;
  return count;
}

std::string ConfidenceLevelsQuestion(int32_t count, double level) {
  char text[256];
  std::snprintf(text, sizeof text,
                "WARNING: there are %d variables that already had their\nF-statistics confidence levels set. Do you "
                "want to\nchange all these to %f also?",
                count, level);
  return text;
}

void ConfidenceLevelsApply(const std::vector<double*>& levels, double level) {
  for (double* l : levels)
    if (IsSet(*l)) *l = level;
}

}  // namespace brunvel
