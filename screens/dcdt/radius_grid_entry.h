// The grid of allowable WDA radii as typed on the dc/dt preference page:
// which entries are taken, and the ends snapped to the increment.
#pragma once

#include "screens/dcdt/wda_radial_points.h"

namespace brunvel {

struct RadiusGridEntry {
  enum class Status { Ignored, TooMany, Accepted } status = Status::Ignored;
  RadialGrid grid;  // snapped; set when Accepted
  int count = 0;    // radii of the snapped grid; set when Accepted or TooMany
};

// A grid from r0 to r1 by d (cm) is taken when 5 <= r0 < r1 <= 8,
// 0.005 <= d <= 0.5, d is a whole number of hundredths of a centimetre and
// at most half the span. In units of 0.0001 cm the first radius is rounded
// down and the last rounded up to multiples of d. More than 200 radii: TooMany.
RadiusGridEntry RadiusGridAccept(double r0, double r1, double d);

}  // namespace brunvel
