// The run-time estimate of a simulation from the slowest species.
#include "screens/control/time_estimate.h"

#include <cmath>
#include <cstdio>

#include "core/data/numerics/physical_constants.h"
#include "core/data/values/core_capacities.h"

namespace brunvel {

namespace {

// Estimates how long a run takes from the species with the smallest nonzero sedimentation
// coefficient. TimeEstimateCompute first completes each species with SvedbergComplete, then
// derives the time from meniscus to base and, if the other quantities are known, the time to
// equilibrium. Unknown and non-finite numbers are treated alike, so a failed division drops out at
// the next test. The text functions turn seconds into whole numbers through the same clamped
// rounding.
bool Known(double x) { return x != NO_VALUE && std::isfinite(x); }

bool AllKnown(std::initializer_list<double> values) {
  for (double x : values)
    if (!Known(x)) return false;
  return true;
}

// Completes the one quantity the table lacks, in the Svedberg relation's order.
void SvedbergComplete(SpeciesHydro& sp, const HydroRows& rows, double RT) {
  // Fills one quantity at most, the first whose row is absent. Here s takes the sign of b; the
  // branches below use the size of s, so a negative s does not make D, M or b negative.
  if (!rows.s) {
    sp.s = AllKnown({sp.M, sp.b, sp.D, RT}) ? sp.M * sp.b * sp.D / RT : NO_VALUE;
  } else if (!rows.D) {
    sp.D = AllKnown({sp.s, sp.b, sp.M, RT}) ? std::fabs(sp.s) * RT / (sp.b * sp.M) : NO_VALUE;
  } else if (!rows.M) {
    sp.M = AllKnown({sp.s, sp.b, sp.D, RT}) ? std::fabs(sp.s) * RT / (sp.b * sp.D) : NO_VALUE;
  } else if (!rows.buoyancy) {
    sp.b = AllKnown({sp.s, sp.M, sp.D, RT}) ? std::fabs(sp.s) * RT / (sp.M * sp.D) : NO_VALUE;
  }
}

// Clamped to the range of int, so an estimate of a nearly still species shows as a large number.
int WholeSeconds(double seconds) {
  const double rounded = std::round(seconds);
  // Written as a negated comparison so that NaN, which fails every comparison, also lands here
  // instead of reaching the undefined cast below.
  if (!(rounded < 2147483647.0)) return 2147483647;
  if (!(rounded > -2147483648.0)) return -2147483647 - 1;
  return static_cast<int>(rounded);
}

}  // namespace

// The colder branch computes a viscosity and divides it by 0.01002; the warmer one gives the ratio
// directly. They meet at 20 degrees, where the first yields about 0.9999 and the second would
// yield 1.
double WaterViscosityRatio(double t) {
  const double d = t - 20.0;
  if (t <= 20.0) return std::pow(10.0, 1301.0 / (998.333 + 8.1855 * d + 0.00585 * d * d) - 3.30233) / 0.01002;
  return std::pow(10.0, (1.3272 * (20.0 - t) - 0.001053 * d * d) / (t + 105.0));
}

// The species come by value, so the completed quantities never reach the caller's list.
TimeEstimate TimeEstimateCompute(std::vector<SpeciesHydro> species, const HydroRows& rows, const RunGeometry& run) {
  TimeEstimate estimate;
  // An unknown temperature blocks only derived quantities; a species with its own s still gets a
  // sedimentation time.
  const double RT = Known(run.temperature) ? kGasConstant * (run.temperature + kKelvinAtZeroCelsius) : NO_VALUE;
  double slowest = 1e20;
  for (size_t i = 0; i < species.size(); ++i) {
    SvedbergComplete(species[i], rows, RT);
    const double s = species[i].s;
    if (Known(s) && s != 0.0 && s < slowest) {
      slowest = s;
      estimate.slowestSpecies = static_cast<int>(i);
    }
  }
  const double rm = run.meniscus, rb = run.base;
  // slowestSpecies of -1 tells the caller there is no estimate. Equal radii pass and give 0
  // seconds, as log(1) is 0.
  if (estimate.slowestSpecies < 0 || !AllKnown({rm, rb, run.speed}) || run.speed == 0.0 || rm <= 0.0 || rb <= 0.0 ||
      rm > rb) {
    estimate.slowestSpecies = -1;
    return estimate;
  }
  const SpeciesHydro& sp = species[static_cast<size_t>(estimate.slowestSpecies)];
  const double omega = AngularVelocityFromRpm(run.speed);
  // No scaling is applied, so s must be in seconds. For radii 6.0 and 7.2, 50000 rpm and s =
  // 5e-13, ln(1.2) = 0.1823 over 1.371e-5 gives about 13300 s.
  estimate.seconds = std::log(rb / rm) / (omega * omega * sp.s);
  if (AllKnown({sp.D, sp.M, sp.b, run.temperature})) {
    const double L = rb - rm;
    const double alpha = omega * omega * sp.s * (rb * rb - rm * rm) / (4.0 * sp.D);
    const double pi2 = kPi * kPi;
    const double tau = -std::log(0.001 * (pi2 + alpha * alpha) * (1.0 + alpha * alpha / pi2) /
                                 (4.0 * (1.0 + std::cosh(alpha)))) /
                       (pi2 + alpha * alpha);
    const double t2 = tau * L * L * WaterViscosityRatio(run.temperature) / sp.D;
    // For a large alpha cosh overflows to infinity, the logarithm's argument becomes 0 and t2
    // infinite; the equilibrium time is then left unknown while the sedimentation time stands.
    if (std::isfinite(t2)) {
      estimate.equilibriumKnown = true;
      estimate.equilibriumSeconds = t2;
    }
  }
  return estimate;
}

std::string SecondsText(double seconds) { return std::to_string(WholeSeconds(seconds)); }

std::string HoursMinutesText(double seconds) {
  const int whole = WholeSeconds(seconds);
  char text[48];
  // Minutes are cut, not rounded: 13300 s shows as 3 hr 41 min.
  std::snprintf(text, sizeof text, "%d hr %d min", whole / 3600, (whole % 3600) / 60);
  return text;
}

std::string SlowestSpeciesCaption(const std::string& caption, const std::string& speciesName) {
  // The first "(" and the last ")" bound the replaced text, so nested brackets go with it; a
  // caption without such a pair is returned as it is.
  const size_t open = caption.find('(');
  const size_t close = caption.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return caption;
  return caption.substr(0, open + 1) + speciesName + caption.substr(close);
}

}  // namespace brunvel
