// The isodesmic check block of the general log. Its amount integral is that
// of the total in monomer units, y/(1 − K·y)² of the monomer y, over the run's
// calculation points.
#include "core/equilibrium/eq_run_isodesmic_check.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/chemistry/equilibrium_slot.h"
#include "core/chemistry/equilibrium_tables.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/equilibrium/radial_moment.h"

namespace EQUILIBRIUMRUNSIMULATE {

namespace {

using brunvel::FortranItem;
using EQUILIBRIUMSOLVERS::CONREAL;
using EQUILIBRIUMSOLVERS::EQCONCOUT;

// The block's records, one line each; the block goes to the log in one write,
// so runs simulated side by side never interleave their lines.
void Add(std::string& block, const std::string& records) {
  // The line break goes before a record, not after it, so the block neither starts nor ends with
  // one of its own.
  if (!block.empty()) block += '\n';
  block += records;
}

// ∫ r·y/(1 − K·y)² dr with y the first species' profile.
double TotalAmount(int32_t iRun, double K, EqRunTables& t) {
  const int32_t first = IRADFIRST(iRun);
  const int32_t count = IRADLAST(iRun) - first + 1;
  // An empty range counts as no material. Points 3 to 10 give a count of 8.
  if (count <= 0) return 0.0;
  for (int32_t k = 0; k < count; ++k) {
    const double y = t.C(first + k, 1);
    // This is the closed form of the series Σ m·K^(m−1)·y^m, which holds for K·y below 1. With K =
    // 2 and y = 0.1 it gives 0.1 / 0.64 = 0.15625. t.column is scratch space and loses its former
    // contents.
    t.column[static_cast<size_t>(k)] = y / ((1.0 - K * y) * (1.0 - K * y));
  }
  // The address of the first radius is passed on, so the grid must hold one run's radii next to
  // each other.
  return RadialAmount(count, &RADIUSGRID(first, iRun), t.column.data());
}

}  // namespace

// Expects the finished profile in t.C and t.G. The text is gathered in block and written only at
// the end; with no debug points the headers and the component rows still appear.
void EqRunIsodesmicCheckWrite(int32_t iRun, EqRunTables& t) {
  const int32_t n = t.nSpecies;
  std::string block;
  const double K = KINETICS::KEQ(1);
  // The ten headings go with the fixed limit of 10 in the n-mer loop below; change both together.
  Add(block, brunvel::FortranWrite("(/\"Isodesmic n-mer concs\"/6X,10(11X,\"c(\",I0,\"), mol/L\"))", 1, 2, 3, 4, 5, 6, 7,
                              8, 9, 10));
  std::vector<FortranItem> items;
  for (int32_t k = 0; k < t.debugCount; ++k) {
    const int32_t i = t.debugPoints[static_cast<size_t>(k)];
    const double c = t.C(i, 1);
    items.assign({i});
    // (K·c)^m / K equals K^(m−1)·c^m, the concentration of the m-mer. With K = 2 and c = 0.1, m =
    // 1 gives 0.1 and m = 2 gives 0.04 / 2 = 0.02. K must not be zero.
    for (int32_t m = 1; m <= 10; ++m) items.emplace_back(std::pow(K * c, m) / K);
    Add(block, brunvel::FortranWriteItems("(I6,50ES23.16)", items));
  }

  const double amount = TotalAmount(iRun, K, t);
  // Recomputed from the first species' BMTERM and meniscus concentration alone, to stand beside
  // the stored GAMMAREF in the component rows.
  const double ups = std::exp(2.0 * NEWTONFUNCTION::BMTERM(1) * EQCONCOUT(1, iRun));
  Add(block, brunvel::FortranWrite("(/A5,1X,A8,2X,6(A25))", "iComp", "iSpecies", "ups(iSpecies)", "upsilon(iSpecies)",
                              "integral(iSpecies))", "xVec(iSpecies)", "CxCheck(iComp)", "Cx0Check(iComp)"));
  for (int32_t k = 1; k <= COMMON_SPECIES::NCOMPONENTS; ++k) {
    const int32_t s = COMMON_SPECIES::COMPONENTISSPECIES(k);
    double found = 0.0, loaded = 0.0;
    for (int32_t j = 1; j <= n; ++j) {
      // Found and loaded use the same CONREAL weights, so conserved mass shows as two nearly equal
      // columns.
      found += CONREAL(k, j) * amount;
      loaded += CONREAL(k, j) * EQUILIBRIUMSOLVERS::EQTARGET(j, iRun);
    }
    Add(block, brunvel::FortranWrite("(I5,1X,I8,2X,6(ES25.16))", k, s, ups, EQUILIBRIUMRUNSIMULATE::GAMMAREF(s, iRun), amount,
                                amount, found, loaded));
  }

  Add(block, brunvel::FortranWrite("(/A5,2X,A10,2X,6(A25))", "iRad", "r", "c(1) mol/L", "concChk(1) mol/L",
                              "c(1)-concChk(1) mol/L", "cTot fr signal mol/L", "cTotalMolar"));
  std::vector<double> check(static_cast<size_t>(n));
  for (int32_t k = 0; k < t.debugCount; ++k) {
    const int32_t i = t.debugPoints[static_cast<size_t>(k)];
    const double r = RADIUSGRID(i, iRun);
    // The exponent below uses r directly; the stored radius is a side effect that stays at the
    // last listed point when the routine returns.
    NEWTONFUNCTION::SOLVERADIUS(iRun) = r;
    items.assign({i, r});
    for (int32_t j = 1; j <= n; ++j) items.emplace_back(t.C(i, j));
    for (int32_t j = 1; j <= n; ++j) {
      const double exponent = NEWTONFUNCTION::HALFSIGMA(j, iRun) * r * r + NEWTONFUNCTION::LNBOLTZREF(j, iRun);
      // Kept in an array because the value is needed twice: as a column of its own and, after all
      // the check columns, in the difference from the profile.
      check[static_cast<size_t>(j - 1)] =
          EQCONCOUT(j, iRun) * EQUILIBRIUMRUNSIMULATE::GAMMAREF(j, iRun) * std::exp(exponent) * std::exp(-t.G(i, j));
      items.emplace_back(check[static_cast<size_t>(j - 1)]);
    }
    for (int32_t j = 1; j <= n; ++j) items.emplace_back(t.C(i, j) - check[static_cast<size_t>(j - 1)]);
    for (int32_t j = 1; j <= n; ++j) {
      // Signal less offset, divided by the extinction coefficient, is a mass concentration;
      // dividing by the molar mass makes it molar. Signal 1.1, offset 0.1, coefficient 2 and mass
      // 50000 give 0.5 / 50000 = 1e-5.
      items.emplace_back((CLAVERIEINFO::SCANSEQHAT(i, 1, 1, iRun) - t.yOffset) / t.extCoeff[j - 1] /
                         COMMON_SPECIES::MOLARMASS(j));
    }
    const double c1 = t.C(i, 1);
    // The same monomer-unit total as in TotalAmount, here at a single point, to compare with the
    // total derived from the signal.
    items.emplace_back(c1 / ((1.0 - K * c1) * (1.0 - K * c1)));
    Add(block, brunvel::FortranWriteItems("(I5,2X,F10.7,2X,6(ES25.16))", items));
  }
  UNITTABLE::UnitWrite(UNITTABLE::kGeneralLogUnit, block);
}

}  // namespace EQUILIBRIUMRUNSIMULATE
