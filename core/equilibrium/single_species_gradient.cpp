// The derivatives are those of the closed form: with f(s) = s·L·e^{s·x}/(e^{s·L} − 1),
// ∂f/∂s = f·(1/s + x − L·e^{s·L}/(e^{s·L} − 1)), and s is proportional to the mass.
#include "core/equilibrium/single_species_gradient.h"

#include <cmath>

#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_records.h"

namespace EQUILIBRIUMRUNSIMULATE {

namespace {

constexpr double kGasConstant = 8.314472e7;  // erg/(mol·K)

}  // namespace

SingleSpeciesGradient SINGLESPECIES_EQGRADIENT(const double& mass, const double& cload) {
  SingleSpeciesGradient g;
  // This is ds/dmass, since s is linear in the mass; the mass derivative below takes it as its
  // chain-rule factor.
  const double perMass = COMMON_SPECIES::DENSINCR(1, 1) * RUNINFO::OMEGASQ(1) / (kGasConstant * RUNINFO::TAVG(1));
  const double s = mass * perMass;
  const double rm2 = RUNINFO::RM(1) * RUNINFO::RM(1);
  const double L = (RUNINFO::RB(1) * RUNINFO::RB(1) - rm2) / 2.0;
  const double epsilon = COMMON_SPECIES::EXTCOEFF(1, 1, 1);
  // expm1 keeps the digits that e^{s·L} − 1 would lose to cancellation when s·L is small.
  const double edge = std::expm1(s * L);
  for (int32_t i = RUNINFO::NSTART(1, 1); i <= RUNINFO::NCUTOFF(1, 1); ++i) {
    const double r = RADIUSGRID(i, 1);
    const double x = (r * r - rm2) / 2.0;
    // The mean of f over x from 0 (r = rm) to L (r = rb) is 1, so cload is the mean of A over that
    // range and a change of mass only reshapes the curve.
    const double f = s * L * std::exp(s * x) / edge;
    // edge + 1 is e^{s·L} again, so that exponential is not taken twice.
    const double dfds = f * (1.0 / s + x - L * (edge + 1.0) / edge);
    const double signal = epsilon * cload * f;
    g.signal.push_back(signal);
    g.dSignalDLoad.push_back(epsilon * f);
    g.dSignalDMass.push_back(epsilon * cload * dfds * perMass);
    g.residual.push_back(SCANDATA::SCANSEQ(i, 1, 1, 1) - signal);
    g.gradient[0] += 2.0 * g.residual.back() * g.dSignalDLoad.back();
    g.gradient[1] += 2.0 * g.residual.back() * g.dSignalDMass.back();
  }
  return g;
}

}  // namespace EQUILIBRIUMRUNSIMULATE
