// The developers' self-test of how much the moments of a noisy profile
// scatter: 500 profiles of level 5 with Gaussian noise of standard deviation
// 0.1 on a logarithmic grid, their moments of orders -1..3 by the trapezoid
// rule, and the histogram of each order in "MomentStdDevTest.txt".
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The grid exp(x_low + k * step), k = 0 .. count - 1, with
// count = ceiling((x_high - x_low) / step) + 1; values holds at least count.
void MOMENTGRID_BUILD(const double& xLow, const double& xHigh, const double& step, int32_t& count,
                      std::span<double> values);

// Runs the test and writes "MomentStdDevTest.txt" into folder on unit 82,
// replacing an earlier file. Returns 0, or the error code of the failed open
// or write (the caller tells the user).
int32_t MOMENTSTDDEVTEST(const std::string& folder);

namespace brunvel {

inline constexpr char kMomentTestFileName[] = "MomentStdDevTest.txt";

// The histogram bin of a value: (value - lowest) / width rounded to the
// nearest integer, halves away from zero; bin 0 when the width is 0 (all
// values equal).
int32_t MomentHistogramBin(double value, double lowest, double width);

}  // namespace brunvel
