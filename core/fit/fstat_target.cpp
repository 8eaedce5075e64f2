// The target F of one parameter's confidence limits under each target formula.
#include "core/fit/fstat_target.h"

#include "core/fit/f_distributions.h"

namespace brunvel {

double FStatTargetF(int32_t formula, int32_t p, int32_t N, double conf, double user) {
  const int32_t dof = N - p;
  switch (formula) {
    case 1: {
      const int32_t dofHeld = dof + 1;
      return 1.0 + static_cast<double>(p) / dofHeld * FDISTRIBUTIONS::FINV(p, dofHeld, conf);
    }
    case 2:
    case 3: {
      double r1 = 0.0;
      double r2 = 0.0;
      FDISTRIBUTIONS::FTARGETNONLIN(p, N, conf, r1, r2);
      return formula == 2 ? r1 : r2;
    }
    case 4: {
      const int32_t one = 1;
      // The reciprocal is formed in single precision, as the search always has.
      const float reciprocal = 1.0F / static_cast<float>(dof);
      return 1.0 + FDISTRIBUTIONS::FINV(one, dof, conf) * static_cast<double>(reciprocal);
    }
    case 5:
      return user;
    default: {
      const int32_t dofHeld = dof + 1;
      return FDISTRIBUTIONS::FINV(dof, dofHeld, conf);
    }
  }
}

}  // namespace brunvel
