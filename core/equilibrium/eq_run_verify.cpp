// EQRUNSIM_VERIFY. The recomputed concentration of a listed point carries the
// non-ideality of the simulated concentrations there and the meniscus factor
// of the calling thread's run, so that it is the non-ideal Boltzmann relation
// the simulator solved: for a sound profile lines A and B agree.
#include "core/equilibrium/eq_run_verify.h"

#include <cmath>
#include <string>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/chemistry/equilibrium_tables.h"
#include "core/claverie/debug_radii.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/equilibrium/radial_moment.h"

namespace EQUILIBRIUMRUNSIMULATE {

namespace {

// Fifteen characters with eight decimals, so that values line up under heads of known width:
// 0.00125 becomes 1.25000000E-03 after one blank.
std::string Exp15(double value) { return brunvel::FortranWrite("(ES15.8)", value); }

void Write(const std::string& line) { UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(kVerifyOutput), line); }

}  // namespace

void EQRUNSIM_VERIFY(const double* sigma, const int32_t& npts, const double& rm, const int32_t& ifirst,
                     const int32_t& ilast, const double* r, const double* conc, const double* ceq, const double* x0) {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  const int32_t reactions = KINETICS::NRXNS;
  const int32_t run = COMMON_UNCLASSIFIED::CURRENTRUN;
  // Both indices are 1-based and a species' points are contiguous: with npts = 100, point 2 of
  // species 3 is at offset 201.
  auto at = [&](int32_t i, int32_t j) { return conc[static_cast<size_t>(j - 1) * npts + (i - 1)]; };

  std::string line;
  for (int32_t m = 1; m <= reactions; ++m) line += " Keq(" + std::to_string(m) + ") = " + Exp15(KINETICS::KEQ(m));
  Write("");
  Write(line);

  line = brunvel::FortranWrite("(A5,1X,A8)", "iRad", "r");
  for (int32_t j = 1; j <= n; ++j) line += "     c(" + std::to_string(j) + "), mol/L";
  for (int32_t m = 1; m <= reactions; ++m) line += " Calc K(" + std::to_string(m) + ")       ";
  Write("");
  Write(line);

  double values[brunvel::kMaxSpecies], lnGamma[brunvel::kMaxSpecies], recomputed[brunvel::kMaxSpecies];
  const CLAVSIM_SUBS::DEBUGRADIITYPE& listed = CLAVSIM_SUBS::DEBUGRADII;
  for (int32_t e = 0; e < listed.COUNT; ++e) {
    const int32_t i = listed.LIST[e];
    // The debug radii are kept apart from this run's grid, so an index beyond it is skipped before
    // r or conc is read.
    if (i < 1 || i > npts) continue;
    const double rho = r[i - 1] * r[i - 1] - rm * rm;
    for (int32_t j = 1; j <= n; ++j) values[j - 1] = at(i, j);
    SPECIESFROMCOMPONENTS(lnGamma, n, values);
    for (int32_t j = 1; j <= n; ++j) {
      // Rebuilds c from the meniscus value alone. In an ideal run with sigma = 0.5, rm = 6 and r =
      // 7, rho is 13 and the exponent 3.25, so c is about 25.8 times ceq.
      recomputed[j - 1] =
          ceq[j - 1] * EQUILIBRIUMRUNSIMULATE::GAMMAREF(j, run) * std::exp(sigma[j - 1] * rho / 2.0 - lnGamma[j - 1]);
    }
    line = brunvel::FortranWrite("(I5,1X,F8.5)", i, r[i - 1]);
    for (int32_t j = 1; j <= n; ++j) line += " " + Exp15(at(i, j));
    for (int32_t m = 1; m <= reactions; ++m) {
      double quotient = 1.0;
      // The quotient uses the recomputed values, not the listed ones. For exponents −2 and 1,
      // concentrations 0.001 and 0.000002 give 2, to be compared with Keq in the head line. A
      // species with exponent 0 contributes a factor of 1.
      for (int32_t j = 1; j <= n; ++j) quotient *= std::pow(recomputed[j - 1], KINETICS::STOICH(j, m));
      line += " " + Exp15(quotient);
    }
    Write(line);
    // Fourteen characters, the width of the index and radius in the line above, so both rows share
    // their columns.
    line = " calc         ";
    for (int32_t j = 1; j <= n; ++j) line += " " + Exp15(recomputed[j - 1]);
    Write(line);
  }

  double integrals[brunvel::kMaxSpecies];
  // Both ends count: first 3 and last 10 give 8 points.
  const int32_t count = ilast - ifirst + 1;
  for (int32_t j = 1; j <= n; ++j) {
    // RadialAmount gets plain pointers to the first point in the column, which works because conc
    // is stored point first.
    integrals[j - 1] =
        EQUILIBRIUMRUNSIMULATE::RadialAmount(count, &r[ifirst - 1], &conc[static_cast<size_t>(j - 1) * npts + (ifirst - 1)]);
  }
  std::string heads = "     ", init = " init", equil = "equil";
  for (int32_t k = 1; k <= COMMON_SPECIES::NCOMPONENTS; ++k) {
    // Reactions may move amounts between species, so only the sums weighted by CONREAL are
    // compared. With weights 1 and 2, amounts 3 and 1 count as 5, the same as amounts 5 and 0.
    double loaded = 0.0, found = 0.0;
    for (int32_t j = 1; j <= n; ++j) {
      loaded += EQUILIBRIUMSOLVERS::CONREAL(k, j) * x0[j - 1];
      found += EQUILIBRIUMSOLVERS::CONREAL(k, j) * integrals[j - 1];
    }
    // Three blanks, eight digits and seven blanks make 18 characters, as wide as three blanks and
    // one value in the rows below.
    heads += "   " + brunvel::FortranWrite("(I8)", k) + "       ";
    init += "   " + Exp15(loaded);
    equil += "   " + Exp15(found);
  }
  Write("");
  Write("Conserved quantities");
  Write(heads);
  Write(init);
  Write(equil);
}

}  // namespace EQUILIBRIUMRUNSIMULATE
