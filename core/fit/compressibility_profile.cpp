// The pressure-dependent solvent density, s and D along a run's grid, and its
// listing in the text fit log.
#include "core/fit/compressibility_profile.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/data/numerics/physical_constants.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_cell_values.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/fit/fit_error_stop.h"

namespace {

using brunvel::FortranWrite;

// The listing: a head with the solvent, the species' v̄ and γ, a column
// heading, then rows for the first and last point and every step-th point.
std::string Listing(int32_t run, double rho0, double beta, double gamma, bool viscosity, int32_t nRadii,
                    int32_t nSpecies, const std::vector<double>& pressure) {
  std::string head = FortranWrite("('Run ',I0,': Density at 1 atm = ',ES15.6,' g/cm^3',T51,"
                                  "'Isothermal compressibility = ',ES15.6,' Ba^-1',2X)",
                                  run, rho0, beta);
  for (int32_t s = 1; s <= nSpecies; ++s)
    head += FortranWrite("(1X,'vBar(',I0,') = ',ES15.6)", s, COMMON_SPECIES::VBAR(s, run));
  std::string text = head;
  if (viscosity) text += '\n' + FortranWrite("(T51,'Viscosity pressure coefficient = ',ES15.6,' Ba^-1')", gamma);
  std::string heading = FortranWrite("(A5,2X,A6,2X,2A15)", "iRad", "Radius", "Pressure, Ba", "Density, g/cm3");
  for (int32_t s = 1; s <= nSpecies; ++s) heading += FortranWrite("(A9,I2,A4)", "s(", s, "), S");
  if (viscosity)
    for (int32_t s = 1; s <= nSpecies; ++s) heading += FortranWrite("(A9,I2,A4)", "D(", s, "), F");
  text += '\n' + heading;
  // Fewer than 25 points would make the step 0: then every point is listed.
  const int32_t step = std::max(nRadii / 25, 1);
  for (int32_t i = 1; i <= nRadii; ++i) {
    // Rows kept are the first, the last and the multiples of step: 100 points give step 4 and the
    // rows 1, 4, 8 and so on to 100, 26 in all.
    if (i != 1 && i != nRadii && i % step != 0) continue;
    std::string row = FortranWrite("(I5,2X,F6.4,2X,2ES15.6)", i, OBJECTIVE::SIMRADIUS(i, 1, run),
                                   pressure[static_cast<size_t>(i - 1)], OBJECTIVE::COMPRESSPROFILE(i, run));
    for (int32_t s = 1; s <= nSpecies; ++s) row += FortranWrite("(ES15.6)", COMMON_SPECIES::SPRESSURE(i, s, run) * brunvel::kSvedbergsPerSecond);
    // DPRESSURE is filled only when the viscosity coefficient is non-zero, so its columns appear
    // only then, under the same test as their headings.
    if (viscosity)
      for (int32_t s = 1; s <= nSpecies; ++s)
        row += FortranWrite("(ES15.6)", COMMON_SPECIES::DPRESSURE(i, s, run) * 1e7);
    text += '\n' + row;
  }
  return text;
}

// The text goes to the log before the stop, and the caller returns straight after this call, so
// the shared profile keeps its earlier values.
void Stop(int32_t run, int32_t point, double radius) {
  const std::string text = FortranWrite(
      "('The solvent of run ',I0,' cannot be compressed as far as the pressure at radius ',F7.4,"
      "' cm (grid point ',I0,') asks: check its compressibility and the rotor speed.')",
      run, radius, point);
  UNITTABLE::GeneralLogWrite(text);
  brunvel::FitErrorStop(text);
}

}  // namespace

void COMPRESSIBILITY_PROFILE(const int32_t& run, const double& omegaSq) {
  const int32_t nRadii = CLAVERIEINFO::NRADII;
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  const double rho0 = RUNINFO::DENSITY(run);
  const double beta = RUNINFO::RUNCOMPRESSIBILITY(run);
  const double rm = RUNINFO::RM(run);
  const double given = FITINFO::DEVELOPERPARAMS(1);
  const double gamma = given == NO_VALUE ? 0.0 : given;
  const bool viscosity = gamma != 0.0;  // a NaN counts as given

  // Density and pressure first: a point the solvent cannot reach stops the
  // fit before anything of the run is overwritten.
  std::vector<double> density(static_cast<size_t>(std::max(nRadii, 0)));
  std::vector<double> pressure(density.size());
  for (int32_t i = 1; i <= nRadii; ++i) {
    const double r = OBJECTIVE::SIMRADIUS(i, 1, run);
    const double half = 0.5 * rho0 * omegaSq * (r * r - rm * rm);
    const double u = beta * half;
    double& rho = density[static_cast<size_t>(i - 1)];
    double& p = pressure[static_cast<size_t>(i - 1)];
    // The pressure formula divides by β, so β = 0 needs its limit written out.
    if (beta == 0.0) {
      rho = rho0;
      p = half;
    } else {
      // With u = 0.1 the density is ρ0/0.9, about 1.111·ρ0, and the pressure is 0.10536/β,
      // slightly above the incompressible 0.1/β.
      rho = rho0 / (1.0 - u);
      // log1p keeps the digits of a small u, which 1 − u would round away.
      p = -std::log1p(-u) / beta;
    }
    // The negated form also catches a NaN u. At u = 1 the density is infinite, and at u = 1.5 it
    // would be −2·ρ0, finite but meaningless.
    if (!(u < 1.0) || !std::isfinite(rho) || !std::isfinite(p)) {
      Stop(run, i, r);
      return;
    }
  }

  for (int32_t i = 1; i <= nRadii; ++i) OBJECTIVE::COMPRESSPROFILE(i, run) = density[static_cast<size_t>(i - 1)];
  for (int32_t s = 1; s <= nSpecies; ++s) {
    const double vbar = COMMON_SPECIES::VBAR(s, run);
    const double sed0 = COMMON_SPECIES::SED0(s);
    for (int32_t i = 1; i <= nRadii; ++i) {
      // The buoyancy factor at the local density is divided by the one at ρ0: with v̄ = 0.73, ρ0 =
      // 1 and ρ = 1.01 this is 0.2627/0.27, so s falls to about 0.973 of SED0. At r = rm the ratio
      // is 1.
      double sed = sed0 * (1.0 - vbar * density[static_cast<size_t>(i - 1)]) / (1.0 - vbar * rho0);
      if (viscosity) {
        // The factor is 1 at r = rm, where the pressure is 0. s and D take the same one, so it
        // cancels in their ratio.
        const double v = 1.0 / (1.0 + gamma * pressure[static_cast<size_t>(i - 1)]);
        sed *= v;
        COMMON_SPECIES::DPRESSURE(i, s, run) = COMMON_SPECIES::DIFF0(s, run) * v;
      }
      COMMON_SPECIES::SPRESSURE(i, s, run) = sed;
    }
    // One slot past the grid is written, so SPRESSURE needs room for NRADII + 1 radii.
    COMMON_SPECIES::SPRESSURE(nRadii + 1, s, run) = 0.0;
  }

  // The listing comes last because it reads the density, s and D back from the shared arrays; the
  // pressure is passed in because it is not stored there.
  if (FITINFO::GNLOG != 0)
    UNITTABLE::GeneralLogWrite(Listing(run, rho0, beta, gamma, viscosity, nRadii, nSpecies, pressure));
}
