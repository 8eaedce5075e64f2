// One time step of a velocity-run simulation from SEDTIME to SEDTIME + DTSTEP:
// every species transported by one finite-element step of the Lamm equation,
//   (B + dt·(A1·diag(D) − ω²·A2·diag(s)))·c_new = B·c_old + (correction),
// solved as a tridiagonal system; the profiles near the base checked for
// negative values; then, once the step is accepted, the base region adjusted
// and the reactions advanced over the same interval.
#pragma once

#include <cstdint>

#include "core/claverie/claverie_state.h"

namespace brunvel {

enum class AttemptResult { Good, Bad, Stop };

// The first grid point of the base region that stayed bad in an attempt.
struct BadPoint {
  int32_t species = 0;
  int32_t index = 0;
  double concentration = 0.0;
};

// Totals per grid point of the run's current profiles (XTOT), once per step.
void StepTotals(ClaverieState& st);

// One attempt of the step with the current DTSTEP. The profiles go to CNEW;
// CM is not changed. A point of the base region (i0..NRADII) below −1e-4 times
// the mean total, or not a number, is bad; the region is smoothed once and
// checked again. An attempt with bad points left is Bad; unless it is the
// last attempt the species after the bad one are skipped, the last attempt
// processes every species. held becomes true when a point changes by more
// than CONCCHANGE relative to its value (above cabs); changeNoted as well when
// the general log is on. Stop when a stop is wanted, the matrices failed
// (STOPWANTED then set) or the Crank-Nicolson step of developer option 11
// failed (the user told why, STOPWANTED set); the profiles are then incomplete.
AttemptResult StepAttempt(ClaverieState& st, bool lastAttempt, bool& held, bool& changeNoted, BadPoint& bad);

// Accepts the last attempt: CM takes CNEW, the base region of every species is
// adjusted, and unless the model has no kinetics the reactions are advanced
// over dt (s).
void StepAccept(ClaverieState& st, double dt);

}  // namespace brunvel
