// The debug listing of a fit's run data (debug output 11): every N-th point
// of each scan as read, of each interpolated second-half scan and of each
// scan-pair difference, with its radius, value and weight.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace FITDATA {

struct RunDataListing {
  bool enabled = false;
  int32_t fit = 0;
  int32_t stride = 100;  // every stride-th point, at least 1
};

// On when debug output 11 is enabled; the stride is developer parameter 1
// truncated when it holds a value (at least 1), else 100.
RunDataListing RunDataListingFor(int32_t iFit);

// Writes the title with "  Every N th point", the column header and the rows
// of points 1, 1 + N, ... up to n: point (I4), radius, value and weight (ES13.6).
void RunDataListingWrite(const RunDataListing& listing, const std::string& title, int32_t n,
                         const std::function<void(int32_t j, double& r, double& y, double& w)>& point);

}  // namespace FITDATA
