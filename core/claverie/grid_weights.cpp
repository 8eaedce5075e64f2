// The weight tables of a run's grid, computed as bands.
#include "core/claverie/grid_weights.h"

#include "core/data/records/claverie_records.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/objective_records.h"

namespace CLAVERIEGRIDMODULE {

void TUVWMATRICES(const int32_t& run, brunvel::GridWeightTable& U, brunvel::GridWeightTable& V,
                  brunvel::GridWeightTable& W) {
  constexpr double kSixth = 0.16666666666666666;
  constexpr double kThird = 0.3333333333333333;
  const int32_t n = CLAVERIEINFO::NRADII;
  U.fill(NO_VALUE);
  V.fill(NO_VALUE);
  W.fill(NO_VALUE);
  if (n < 2) return;
  const auto r = [run](int32_t i) { return OBJECTIVE::SIMRADIUS(i, 1, run); };
  const auto dr = [&r](int32_t i) { return r(i + 1) - r(i); };
  // a(i) reads r(i + 1) and so exists only for i = 1..n − 1; the flags left and right below keep
  // it from being called for an element that is not there.
  const auto a = [&](int32_t i) { return r(i) / (2.0 * dr(i)); };

  for (int32_t p = 1; p <= n; ++p) {
    const bool left = p >= 2;       // element p − 1 exists
    const bool right = p <= n - 1;  // element p exists
    const double aLeft = left ? a(p - 1) : 0.0;
    const double aRight = right ? a(p) : 0.0;
    U(1, p) = left ? aLeft + kSixth : 0.0;
    U(2, p) = right ? -(aRight + kSixth) : 0.0;
    U(3, p) = 0.0;
    V(1, p) = left ? -(aLeft + kSixth) : 0.0;
    // The diagonal of V adds a + 1/3 of the left element and a + 1/6 of the right one. Since a(p −
    // 1) equals r(p) / (2·dr(p − 1)) − 1/2, the sixths cancel at inner points; the end points have
    // one element and keep theirs. For radii 6.0, 6.1, 6.2 the middle entry is 6.1·(5 + 5) = 61,
    // the same as 30 + 1/3 + 30.5 + 1/6.
    if (p == 1) {
      V(2, p) = aRight + kSixth;
    } else if (p == n) {
      V(2, p) = r(n) / (2.0 * dr(n - 1)) - kSixth;
    } else {
      V(2, p) = r(p) * (1.0 / (2.0 * dr(p - 1)) + 1.0 / (2.0 * dr(p)));
    }
    V(3, p) = right ? -(aRight + kThird) : 0.0;
    W(1, p) = left ? -(aLeft + kThird) : 0.0;
    W(2, p) = right ? aRight + kThird : 0.0;
    W(3, p) = 0.0;
  }
}

}  // namespace CLAVERIEGRIDMODULE
