// The option, parameter-label and debug-output tables.
#include "core/data/text/developer_option_info.h"

#include <array>
#include <string_view>

namespace DeveloperOptionInfo {

namespace {

// Looks up fixed-width texts by number: option captions come from the shared CORETEXTS table,
// debug-output captions from the table below, and parameter labels from a switch. The three
// lookups do not depend on one another and share no state that changes. Both tables are indexed by
// the number itself, so entry 0 is an empty placeholder and a new row must go at its own number.
constexpr std::array<std::string_view, kDebugOutputs + 1> kDebugOutputCaptions = {
    "",
    "001 N-R statistics (large file)",
    "002 Clav neg check",
    "003 Clav dump bad",
    "004 Clav dump data if c<0",
    "005 Clav debug output",
    "006 Clav conc (must have debug output checked)",
    "007 Clav conc at selected r before/after kinetic step",
    "008 Kin int SEulEx dumps Jac at each step (WARNING: creates huge file)",
    "009 Check equilibria",
    "010 ClavSim concs at every r after every time step",
    "011 Input data (scan or scan differences)",
    "012 ClavSim GZ dump (cf 018); params 5,6 t limits",
    "013 ClavSim: all vars for tridiagonal eqn soln",
    "014 ClavSim: total mass",
    "015 ClavSim: Crank-Nicholson vs FE soln",
    "016 ClavSim: BM1 matrix sample data",
    "017 ClavSim: base smoothing",
    "018 ClavSim: GZ dump aux; params 5,6 t limits",
    "019 ClavSim: isodesmic",
    "020 ClavSim: base conc adj",
    "021 ClavSim: init concs to trace",
    "022 CAndNSolve (SE non-ideal)",
    "023 ClavSim/EqRunSim: Show signal contribs by species",
    "024 ClavSim: Show total concs each time step",
    "025 ResidualCalculate detail (large file)",
    "026 NonidealDetail",
    "027 EqRunSIm: Verification of correctness",
    "028 Bootstrap data",
    "029 [not in use]",
    "030 [not in use]",
};

}  // namespace

brunvel::FixedText<90> DEVELOPEROPTION_CAPTIONS(int32_t n) {
  // The test must come before the indexing, since the table has no row beyond kDeveloperOptions;
  // the empty braces give an all-blank text.
  if (n < 1 || n > kDeveloperOptions) return {};
  return brunvel::FixedText<90>(CORETEXTS::DEVELOPEROPTIONTEXTS[n]);
}

brunvel::FixedText<90> DEVELOPEROPTION_PARAMLABELS(int32_t n) {
  switch (n) {
    case 25: return brunvel::FixedText<90>("Rel tolerance;Abs tolerance;Max steps");
    case 28: return brunvel::FixedText<90>("Seed array size;seed 1;seed2");
    // The default covers numbers out of range as well, so no separate range test is needed.
    default: return {};
  }
}

brunvel::FixedText<80> DEBUGOUTPUT_CAPTIONS(int32_t n) {
  // A negative n must be stopped here, because the cast to size_t would turn it into a huge index.
  if (n < 1 || n > kDebugOutputs) return {};
  return brunvel::FixedText<80>(kDebugOutputCaptions[static_cast<size_t>(n)]);
}

}  // namespace DeveloperOptionInfo
