// SHOWCONCSATTIME. Each line is one trace message; lines of runs simulated at
// once may interleave.
#include "core/claverie/concentration_trace.h"

#include <cmath>
#include <string>

#include "core/claverie/claverie_state.h"
#include "core/claverie/debug_radii.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/log_services.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"

namespace CLAVSIM_SUBS {

namespace {

constexpr double kHour = 3600.0;

}  // namespace

// The hour test is an exact floating-point remainder: a time of 7200.0 passes, as does 0.0, while
// 7200.5 returns before any text is formatted. A trace therefore appears only when the time steps
// land exactly on the hour.
void SHOWCONCSATTIME(const int32_t& run, std::string_view label) {
  const brunvel::LammContext& ctx = brunvel::ClaverieThreadState().ctx;
  if (!(std::fmod(ctx.t, kHour) == 0.0)) return;
  const std::string_view name = brunvel::TrailingBlanksTrimmed(label);
  brunvel::CoreTrace(brunvel::FortranWrite("(A7,1X,A7,1X,A7,1X,A4,1X,A23,2X,A,A,A,ES12.4,1X,A,ES12.4)", "iRad", "r",
                                           "Species", "iRun", "Cm(iRad,iSpecies,iRun)", "Concs ", name, " at t=",
                                           ctx.t, "dt=", ctx.dt));
  const int32_t n = CLAVERIEINFO::NRADII;
  for (int32_t e = 0; e < DEBUGRADII.COUNT; ++e) {
    const int32_t h = DEBUGRADII.LIST[e];
    // The table can hold entries below 1, or indices of a larger grid, so each entry is checked
    // before it indexes SIMRADIUS and CM.
    if (h < 1 || h > n) continue;
    const double r = OBJECTIVE::SIMRADIUS(h, 1, run);
    int32_t highest = COMMON_SPECIES::NSPECIES;
    while (highest >= 1 && CLAVERIEINFO::CM(h, highest, run) == 0.0) --highest;
    double total = 0.0;
    for (int32_t k = 1; k <= highest; ++k) {
      const double c = CLAVERIEINFO::CM(h, k, run);
      total += c;
      brunvel::CoreTrace(brunvel::FortranWrite("(I7,1X,F7.4,1X,I7,1X,I4,1X,ES23.16)", h, r, k, run, c));
    }
    brunvel::CoreTrace(brunvel::FortranWrite("(I7,1X,F7.4,1X,A12,1X,ES23.16)", h, r, "*Total at r", total));
  }
}

}  // namespace CLAVSIM_SUBS
