// Whether a fit found a minimum. A fit whose criterion is not a number, or
// that made no iteration although a parameter was free to move, found none:
// it ended in failure, and none of its values is a best fit.
#pragma once

#include <cstdint>
#include <string>

namespace brunvel {

// Why the fit just ended found no minimum ("chi^2 is not a number", followed
// by the fit screen's alert when one explains it); "" when it found one. A
// simulation or a calculator minimises nothing and never fails so.
std::string FitNoMinimumWhy(double criterion, int32_t iterations);

// The reason of this job's fit that found no minimum, for the fit screen's
// header; "" while none has. The driver clears it when a job starts.
std::string& FitNoMinimumReason();

}  // namespace brunvel
