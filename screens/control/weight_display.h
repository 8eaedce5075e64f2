// What the weights dialog shows as a data set's standard deviation and weight
// for a weighting choice, without widgets.
#pragma once

#include <string>

namespace brunvel {

struct WeightDisplay {
  std::string stdDev;
  std::string weight;
};

// choice: 0 none, 1 by data type (typeDefault, the preference for the data
// set's data type), 2 plateau, 3 the user's standard deviation (typed), 4 by
// wavelength from a file. useErrors: the scans' own errors override the choice.
// A standard deviation that is not above 0 shows "ERROR" and "must be >0".
WeightDisplay WeightDisplayFor(int choice, bool useErrors, double typed, double typeDefault);

}  // namespace brunvel
