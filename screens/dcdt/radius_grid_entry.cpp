// Taking and snapping the typed grid of allowable WDA radii.
#include "screens/dcdt/radius_grid_entry.h"

#include <cmath>

namespace brunvel {

// Checks a typed grid and snaps it in whole units of 0.0001 cm, so that the remainders are exact,
// then counts its radii before accepting it.
RadiusGridEntry RadiusGridAccept(double r0, double r1, double d) {
  RadiusGridEntry entry;
  const long long step = std::llround(d * 10000);
  if (!(r0 >= 5 && r1 <= 8 && r0 < r1 && d >= 0.005 && d <= 0.5) || step % 100 != 0 || d > (r1 - r0) / 2)
    return entry;
  const long long first = std::llround(r0 * 10000);
  // Adding step - 1 turns the rounding down below into rounding up: 7.205 by 0.01 gives 72149,
  // then 72100, so 7.21.
  const long long lastUp = std::llround(r1 * 10000) + step - 1;
  const RadialGrid grid{static_cast<double>(first - first % step) / 10000,
                        static_cast<double>(lastUp - lastUp % step) / 10000, static_cast<double>(step) / 10000};
  entry.count = RadialGridCount(grid);
  if (entry.count > kWdaMaxRadialPoints) {
    entry.status = RadiusGridEntry::Status::TooMany;
    return entry;
  }
  entry.status = RadiusGridEntry::Status::Accepted;
  entry.grid = grid;
  return entry;
}

}  // namespace brunvel
