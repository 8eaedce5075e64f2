// Debug listing of the run data of a fit.
#include "core/fit/run_data_listing.h"

#include <algorithm>
#include <cmath>

#include "core/data/records/claverie_records.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"

namespace FITDATA {

// Gathers the debug listing's switch, fit number and stride into one RunDataListing, which callers
// then hand to the writer for each block of points. The writer fetches each row through a
// callback, so one table layout serves data held in differently indexed arrays.
RunDataListing RunDataListingFor(int32_t iFit) {
  RunDataListing listing;
  listing.enabled = CLAVERIEINFO::DEBUGOUTPUTENABLED(11) != 0;
  listing.fit = iFit;
  const double given = FITINFO::DEVELOPERPARAMS(1);
  // A stride below 1 would list nothing or never end.
  if (given != NO_VALUE && std::isfinite(given)) {
    // Clamping comes before the cast so the double fits int32_t: 0.4 gives 1 and 2.9 gives 2.
    listing.stride = static_cast<int32_t>(std::clamp(given, 1.0, 1e9));
  }
  return listing;
}

void RunDataListingWrite(const RunDataListing& listing, const std::string& title, int32_t n,
                         const std::function<void(int32_t j, double& r, double& y, double& w)>& point) {
  if (!listing.enabled) return;
  std::string text = title + "  Every " + std::to_string(listing.stride) + "th point\n" +
                     brunvel::FortranWrite("(6X,A13,2X,A13,2X,A13)", "Radius", "Scan", "Weight");
  // With stride 100 and n = 250, the rows are points 1, 101 and 201.
  for (int32_t j = 1; j <= n; j += listing.stride) {
    double r = 0.0, y = 0.0, w = 0.0;
    point(j, r, y, w);
    text += '\n' + brunvel::FortranWrite("(I4,3(2X,ES13.6))", j, r, y, w);
  }
  UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(11), text);
}

}  // namespace FITDATA
