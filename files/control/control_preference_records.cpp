// The control data's sub-records filled from the user's preferences.
#include "files/control/control_preference_records.h"

namespace brunvel {

// The value counts for choice 2 alone and is passed on unchecked.
double CompressibilityFromPreferences(int32_t choice, double value) {
  if (choice == 0) return 0.0;
  if (choice == 2) return value;
  return 4.591e-11;
}

// Only these three members come from the preferences; the others keep the defaults of WeightSpec.
WeightSpec WeightSpecFromPreferences(const PreferenceValues& p) {
  WeightSpec w;
  w.weightingChoice = p.weightingChoice;
  w.stdDevUser = p.weightingValue;
  w.weightUseError = p.weightUseError;
  return w;
}

std::array<FStatIncrementSpec, kControlFIncrements> FIncrementsFromPreferences(const PreferenceValues& p) {
  // The position in this list is the index in the result, so the order matters. Every index needs
  // an entry, because a missing one would be a null pointer that the loop dereferences.
  const PreferenceValues::FStatIncrement* increments[kControlFIncrements] = {
      &p.FIncM,  &p.FIncS,  &p.FIncD,   &p.FIncDensIncr, &p.FIncExtCoeff, &p.FIncK,    &p.FIncLoadConc,
      &p.FIncMb, &p.FIncYOff, &p.FIncF, &p.FIncKs,       &p.FIncBM1,      &p.FIncKs2,  &p.FIncCM1,
      &p.FIncTheta, &p.FIncTemp, &p.FIncDens, &p.FIncViscR, &p.FIncUserAux1, &p.FIncUserAux2};
  std::array<FStatIncrementSpec, kControlFIncrements> out{};
  for (int i = 0; i < kControlFIncrements; ++i) out[i] = {increments[i]->absolute, increments[i]->value};
  return out;
}

}  // namespace brunvel
