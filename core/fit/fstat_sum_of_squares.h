// The weighted sum of squares that a fit criterion stands for, from which the
// F-statistics search forms its variance ratios.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// The sum of squares behind `criterion` of a fit of N points with `fitted`
// free parameters, by the criterion of FITINFO::FITTYPE:
//   1 root-mean-square deviation:  criterion² · N
//   2 mean absolute deviation:     criterion² · N (a scale of the residuals,
//                                   as the root-mean-square deviation is)
//   3 variance (mean square):      criterion · N
//   4 reduced chi-square:          criterion · (N − fitted)
// A sum of squares over N − n degrees of freedom is the reduced chi-square
// whose ratios the search compares with its target F.
double FStatSumOfSquares(double criterion, int32_t N, int32_t fitted);

// Why no F ratio exists for a best fit of N points with `fitted` free
// parameters and the given sum of squares (empty when ratios exist): without
// a degree of freedom no variance is estimated, and a sum of 0 (the model
// meets every point) leaves nothing to divide by.
std::string FStatRatioRefusal(int32_t N, int32_t fitted, double bestSumOfSquares);

}  // namespace brunvel
