// The fit criterion of a weighted deviation sum.
#include "core/fit/fit_criterion.h"

#include <cmath>

#include "core/data/records/fit_info.h"

double FITCRITERION_VALUE(const double& sum, const int32_t& count, const int32_t& p, const double& weightTotal,
                          brunvel::FixedText<20>& label) {
  const int32_t fitType = FITINFO::FITTYPE;
  switch (fitType) {
    case 1:
      label = "RMS";
      break;
    case 2:
      label = "Abs";
      break;
    case 3:
      label = "Var";
      break;
    case 4:
      label = "Chi2";
      break;
    default:
      return 0.0;
  }
  // A criterion without weight or degrees of freedom would be infinite, NaN or
  // negative, and a minimiser would drive towards it.
  const int32_t freedom = count - p;
  if (weightTotal == 0.0 || (fitType == 4 && freedom <= 0)) return kLimitsPenalty;
  if (fitType == 4) return sum / static_cast<double>(freedom);
  const double mean = sum / weightTotal;
  return fitType == 1 ? std::sqrt(mean) : mean;
}
