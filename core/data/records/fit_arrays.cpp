// The release of a finished fit's arrays.
#include "core/data/records/fit_arrays.h"

#include <cstdint>
#include <string_view>

#include "core/data/services/alloc_status_check.h"
#include "core/dcdt/dcdt_arrays.h"

namespace FITARRAYS {

namespace {

template <class Array>
void Free(Array& array, std::string_view name, int32_t code) {
  if (!array.allocated()) return;
  const int32_t status = array.deallocate();
  AllocationTrace(name, 'x', status, {});
  ALLOCSTATUS_CHECK(status, code);
}

}  // namespace

void FITARRAYSFREE() {
  Free(DCDT::r_xl, "r_xl", 1043);
  Free(DCDT::y_xl, "y_xl", 1044);
  Free(DCDT::w_xl, "w_xl", 1045);
}

}  // namespace FITARRAYS
