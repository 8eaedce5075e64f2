// The target F of one parameter's confidence limits under each target formula,
// one definition for the F-statistics search and the F calculator.
#pragma once

#include <cstdint>

namespace brunvel {

// Target F for `formula` with p fitted parameters, N data points, confidence
// conf and the typed value `user` (formula 5). Finv(a, b) is the F quantile at
// conf with a and b degrees of freedom, D = N - p:
//   1: 1 + p/(D + 1) Finv(p, D + 1)   (the p - 1 parameters still fitted leave D + 1)
//   2: R1 of FTARGETNONLIN            3: R2 of FTARGETNONLIN
//   4: 1 + Finv(1, D)/D               5: user
//   0 and any other value: Finv(D, D + 1)
// Errors of the distributions come through as they are (-1, 0 or +infinity);
// callers decide whether the value can serve as a target.
double FStatTargetF(int32_t formula, int32_t p, int32_t N, double conf, double user);

}  // namespace brunvel
