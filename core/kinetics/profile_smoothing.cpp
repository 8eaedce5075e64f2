// Three-point profile smoothing.
#include "core/kinetics/profile_smoothing.h"

namespace KINETICSTEPMODULE {

void KINVECTORSTORE(const StridedSection<const double>&, const StridedSection<double>& y) {
  const int64_t n = y.n;
  if (n <= 1) return;
  // Walk forward keeping the entry value of the previous element, so every
  // average uses the values as they were on entry.
  double previous = y(1);
  for (int64_t i = 2; i < n; ++i) {
    const double current = y(i);
    y(i) = (previous + current + y(i + 1)) / 3.0;
    previous = current;
  }
  y(n) = (previous + y(n)) * 0.5;
}

}  // namespace KINETICSTEPMODULE
