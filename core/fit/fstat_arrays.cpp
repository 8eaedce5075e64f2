// Allocation and release of the F-statistics work arrays.
#include <algorithm>

#include "core/data/services/alloc_status_check.h"
#include "core/fit/fstatistics_module.h"

namespace {

// Releases and allocates the F-statistics arrays as one set, with ForEachArray as the single list
// both operations walk, so an array added there is covered by both.
constexpr int32_t kAllocateCode = 111;
constexpr int32_t kFreeCode = 2308;

template <class F>
void ForEachArray(F&& f) {
  using namespace FSTATISTICSMODULE;
  f(refitWork);
  f(refitCriterion);
  f(refitParams);
  f(refitInfo);
  f(paramBestValSave);
  f(paramValSave);
  f(paramUserValSave);
  f(paramInitValSave);
  f(fToMatch);
}

}  // namespace

void FSTAT_ARRAYS_ALLOCATE(int32_t n) {
  // Releasing first lets a repeated call resize the arrays; a negative n then gives arrays of size
  // 0.
  ForEachArray([](auto& a) { DEALLOCATE_CHECKED(a, kFreeCode); });
  const int32_t count = std::max(n, 0);
  ForEachArray([count](auto& a) { ALLOCSTATUS_CHECK(a.allocate(count), kAllocateCode); });
}

void FSTAT_ARRAYS_FREE() {
  ForEachArray([](auto& a) { DEALLOCATE_CHECKED(a, kFreeCode); });
}
