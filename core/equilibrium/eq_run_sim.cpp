// The set-up of one equilibrium run (exponents, loaded amounts, ideal start
// values and weights), its conservation-of-mass iteration and its results.
#include "core/equilibrium/eq_run_sim.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/chemistry/equilibrium_slot.h"
#include "core/claverie/debug_radii.h"
#include "core/claverie/simulation_output.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/species_records.h"
#include "core/equilibrium/candn_solve.h"
#include "core/equilibrium/eq_run_isodesmic_check.h"
#include "core/equilibrium/eq_run_logs.h"
#include "core/equilibrium/eq_run_signal_listing.h"
#include "core/equilibrium/eq_run_verify.h"
#include "core/equilibrium/eq_run_xml.h"
#include "core/equilibrium/mass_conservation.h"

namespace EQUILIBRIUMRUNSIMULATE {

namespace {

using CLAVERIEINFO::kSignalBySpeciesOutput;

// Index (1-based) of the radius of r(1..n) nearest to x, the lower on a tie.
int32_t NearestIndex(const double* r, int32_t n, double x) {
  // A linear scan that starts from point 1, so r needs no particular order here and n below 2
  // simply returns 1. Radii 5.9, 6.0, 6.1 with x = 6.04 give index 2.
  int32_t best = 1;
  for (int32_t k = 2; k <= n; ++k) {
    if (std::fabs(r[k - 1] - x) < std::fabs(r[best - 1] - x)) best = k;
  }
  return best;
}

// Ideal means that each species' B and C coefficients are exactly 0.0 and that the cross-term
// concentration dependence is off. A single nonzero coefficient, or the cross-term setting alone,
// sends EQRUNSIM_DATARADII to the point solve instead of the closed exponential.
bool RunIsIdeal(int32_t n) {
  for (int32_t j = 1; j <= n; ++j) {
    if (COMMON_SPECIES::BM1(j) != 0.0 || COMMON_SPECIES::CM1(j) != 0.0) return false;
  }
  return COMMON_SPECIES::DCONCDEPENDENTUSED(1) != COMMON_SPECIES::kDConcCrossTerms;
}

// The verification listing of the run's profile (debug output 27), which
// takes the profile point index first.
void VerifyListingWrite(int32_t iRun, int32_t nPoints, const double* S2D, double omSq, double rM,
                        const EqRunTables& t) {
  const int32_t n = t.nSpecies;
  std::vector<double> sigma(static_cast<size_t>(n));
  for (int32_t j = 1; j <= n; ++j) sigma[static_cast<size_t>(j - 1)] = omSq / S2D[j - 1];
  // t.conc keeps the species of one point together, while EQRUNSIM_VERIFY wants the points of one
  // species together, so the profile is transposed. With 2 species and 3 points, species 1 at
  // point 2 moves from offset 2 to offset 1.
  std::vector<double> byPoint(t.conc.size());
  for (int32_t i = 1; i <= nPoints; ++i) {
    for (int32_t j = 1; j <= n; ++j)
      byPoint[static_cast<size_t>(j - 1) * nPoints + (i - 1)] = t.conc[static_cast<size_t>(i - 1) * n + (j - 1)];
  }
  EQRUNSIM_VERIFY(sigma.data(), nPoints, rM, IRADFIRST(iRun), IRADLAST(iRun), &RADIUSGRID(1, iRun), byPoint.data(),
                  &EQUILIBRIUMSOLVERS::EQCONCOUT(1, iRun), &EQUILIBRIUMSOLVERS::EQTARGET(1, iRun));
}

// The concentrations c(1..n) at radius r of the run EQRUNSIM has converged;
// false when the point solve fails (its code in status).
bool ConcentrationsAt(int32_t iRun, double r, int32_t n, bool ideal, double* c, int32_t& status) {
  using EQUILIBRIUMSOLVERS::EQCONCOUT;
  status = 0;
  if (ideal) {
    // The exponent is σ(r² − rm²)/2 split into its two stored parts, so it vanishes at the
    // meniscus and c there equals EQCONCOUT up to rounding.
    for (int32_t j = 1; j <= n; ++j) {
      c[j - 1] = EQCONCOUT(j, iRun) *
                 std::exp(NEWTONFUNCTION::HALFSIGMA(j, iRun) * r * r + NEWTONFUNCTION::LNBOLTZREF(j, iRun));
    }
  } else {
    double nonIdeal[brunvel::kMaxSpecies];
    IRADCURRENT(iRun) = 0;  // no debug record for these solves
    NEWTONFUNCTION::SOLVERADIUS(iRun) = r;
    CANDNSOLVE(iRun, c, n, nonIdeal, status);
    if (status != 0) return false;
  }
  if (KINETICS::ISODESMICMODEL == 0) return true;
  // The isodesmic chain: the grid's first point is the meniscus, where the
  // solved monomer is the meniscus monomer the search found.
  if (!CMONOMERPOINT.holds(IRADFIRST(iRun), iRun)) return false;
  // EQCONCOUT(1) is lent to the monomer solve: it holds the meniscus monomer only while CANDNSOLVE
  // runs. The kept value goes back before status is tested, so a failed solve leaves the table
  // unchanged too.
  double& meniscus = EQCONCOUT(1, iRun);
  const double kept = meniscus;
  meniscus = CMONOMERPOINT(IRADFIRST(iRun), iRun);
  double monomer = 0.0, nonIdeal = 0.0;
  IRADCURRENT(iRun) = 0;
  NEWTONFUNCTION::SOLVERADIUS(iRun) = r;
  CANDNSOLVE(iRun, &monomer, 1, &nonIdeal, status);
  meniscus = kept;
  if (status != 0) return false;
  // Sums the chain series to its closed form. With KEQ·monomer = 0.5, u is 0.5 and the total is
  // four times the monomer. The result replaces only the last species' concentration.
  const double u = 1.0 - KINETICS::KEQ(1) * monomer;
  c[n - 1] = monomer / (u * u);
  return true;
}

}  // namespace

void EQRUNSIM_DATARADII(const int32_t& iRun, const int32_t& nScans, const int32_t* nPoints, const int32_t& nWl,
                        const double* EXTCOEFF, const double& yOffset, const double& rM, const double& rB) {
  const int32_t n = COMMON_SPECIES::NSPECIES;
  const bool ideal = RunIsIdeal(n);
  auto& hat = CLAVERIEINFO::SCANSEQHAT;
  double c[brunvel::kMaxSpecies];
  for (int32_t k = 1; k <= nScans; ++k) {
    for (int32_t i = 1; i <= nPoints[k - 1]; ++i) {
      // Leaving the loop here ends only this scan: its later points stay unwritten, and the next
      // scan starts afresh.
      if (!hat.holds(i, nWl, k, iRun) || !SCANDATA::RADII.holds(i, k, iRun)) break;
      const double r = SCANDATA::RADII(i, k, iRun);
      int32_t status = 0;
      const bool inside = r >= rM && r <= rB;
      if (inside && !ConcentrationsAt(iRun, r, n, ideal, c, status)) {
        FITSTATUS::FITDETAILTYPE detail;
        detail.INTEGERS = {iRun, status};
        FITSTATUS::FITSTATUSSET(kPointNotSolvedText, nullptr, &detail);
      }
      const bool known = inside && status == 0;
      for (int32_t w = 1; w <= nWl; ++w) {
        double signal = yOffset;
        // The test of known inside the loop condition keeps c from being read when it was not
        // filled for this point, as for a radius outside the column. M·c turns mol/L into g/L,
        // which matches EXTCOEFF in L/g.
        for (int32_t j = 1; j <= n && known; ++j)
          signal += COMMON_SPECIES::MOLARMASS(j) * c[j - 1] * EXTCOEFF[(w - 1) * n + (j - 1)];
        hat(i, w, k, iRun) = known ? signal : NO_VALUE;
      }
    }
  }
}

void EQRUNSIM(const int32_t& iRun, const int32_t& nPoints, const double* S2D, const int32_t& nWl,
              const double& tempC, const double& omSq, const double* EXTCOEFF, const double& yOffset, const double& rM,
              const double& rB, const double& rpm, const double* scanTime) {
  using EQUILIBRIUMSOLVERS::EQCONCOUT;
  using EQUILIBRIUMSOLVERS::EQFACTOR;
  using EQUILIBRIUMSOLVERS::EQTARGET;
  using NEWTONFUNCTION::HALFSIGMA;
  using NEWTONFUNCTION::LNBOLTZREF;
  const int32_t n = COMMON_SPECIES::NSPECIES;
  // EQRUNSIM_VERIFY takes no run number and picks its GAMMAREF column through CURRENTRUN, so this
  // has to be set before the listing is asked for.
  COMMON_UNCLASSIFIED::CURRENTRUN = iRun;
  CLAVSIM_SUBS::DEBUGRADIITABLE(nPoints);

  EqRunTables t;
  t.Size(nPoints, n, nWl);
  t.extCoeff = EXTCOEFF;
  t.yOffset = yOffset;
  for (int32_t j = 1; j <= n; ++j)
    t.load[static_cast<size_t>(j - 1)] = COMMON_CONCENTRATIONL::CONCLOAD(j, iRun);

  // Integer division: 500 points give a step of 50, and fewer than 10 points give 0.
  CANDNLOGSTEP(iRun) = nPoints / 10;
  // Both ends snap to grid points, so the index range that is verified and copied to CM can begin
  // or end slightly off rM and rB.
  IRADFIRST(iRun) = NearestIndex(&RADIUSGRID(1, iRun), nPoints, rM);
  IRADLAST(iRun) = NearestIndex(&RADIUSGRID(1, iRun), nPoints, rB);

  // Ideal start: every species holds its loaded amount in its ideal profile,
  // whose weight ∫ r·exp(σ(r² − rm²)/2) dr has the closed form below.
  const double xiB = (rB * rB - rM * rM) / 2.0;
  double ctot = 0.0;
  for (int32_t j = 1; j <= n; ++j) {
    const double cLoad = t.load[static_cast<size_t>(j - 1)];
    const double sigma = omSq / S2D[j - 1];
    HALFSIGMA(j, iRun) = sigma / 2.0;
    LNBOLTZREF(j, iRun) = -sigma * rM * rM / 2.0;
    EQTARGET(j, iRun) = xiB * cLoad;
    // Solves weight · c(rm) = xiB · cLoad for the meniscus value. With xiB·sigma = 1 it is
    // cLoad/1.718, about 0.582·cLoad. expm1 keeps the digits that exp(x) − 1 would lose for light
    // species with a small exponent; sigma has to be nonzero here and in EQFACTOR.
    EQCONCOUT(j, iRun) = xiB * sigma * cLoad / std::expm1(xiB * sigma);
    const double atMeniscus = HALFSIGMA(j, iRun) * rM * rM + LNBOLTZREF(j, iRun);
    const double atBase = HALFSIGMA(j, iRun) * rB * rB + LNBOLTZREF(j, iRun);
    // The closed form (exp(σ·xiB) − 1)/σ of the weight. Continuing with xiB = 6.5 and σ·xiB = 1 it
    // is about 11.17, and 11.17 · 0.582·cLoad returns the target 6.5·cLoad.
    EQFACTOR(j, iRun) = (std::exp(atBase) - std::exp(atMeniscus)) / (2.0 * HALFSIGMA(j, iRun));
    if (FITINFO::GNLOG != 0) EqRunSpeciesLinesWrite(iRun, j, sigma, rM, rB, cLoad, EQCONCOUT(j, iRun));
    // Molar loads times molar masses, so CTOT is a mass concentration although the rest of the run
    // works in mol/L.
    ctot += cLoad * COMMON_SPECIES::MOLARMASS(j);
  }
  COMMON_CONCENTRATIONL::CTOT(iRun) = ctot;
  if (FITINFO::GNLOG != 0) EqRunStartTableWrite(iRun, S2D, omSq, rM, rB, t);
  if (FITINFO::XMLLOG != 0) EqRunXmlStartWrite(iRun, S2D, omSq, rM, rB, t);
  if (CLAVERIEINFO::DEBUGOUTPUTENABLED(kSignalBySpeciesOutput) != 0) EqRunSignalHeaderWrite(iRun, S2D, omSq, rM, rB, t);
  // A negative return counts as no debug points, so loops up to debugCount do not run. The start
  // listings above are written before this list exists and cannot use it.
  t.debugCount = std::max(CLAVSIM_SUBS::INDEXRANGESFILL(IRADFIRST(iRun), IRADLAST(iRun), 20, 3, t.debugPoints), 0);
  t.ideal = RunIsIdeal(n);
  if (FITINFO::GNLOG != 0) EqRunMeniscusLineWrite(iRun, "$cM2$ M =", t);

  // The reference factor is taken at the ideal start concentrations, before the iteration begins.
  // EQRUNSIM_VERIFY multiplies by it and divides by the exponentiated lnGamma of each point, so
  // 1.0 is the neutral value when USEUPSILON is off.
  if (USEUPSILON != 0) {
    double lnGamma[brunvel::kMaxSpecies];
    SPECIESFROMCOMPONENTS(lnGamma, n, &EQCONCOUT(1, iRun));
    for (int32_t j = 1; j <= n; ++j) EQUILIBRIUMRUNSIMULATE::GAMMAREF(j, iRun) = std::exp(lnGamma[j - 1]);
  } else {
    for (int32_t j = 1; j <= n; ++j) EQUILIBRIUMRUNSIMULATE::GAMMAREF(j, iRun) = 1.0;
  }

  // The listings and the CM copy below read the profile from t, so they have to stay after this
  // call, as the start values, targets and weights have to stay before it.
  PASSCOUNT(iRun) = MASSCONSERVATIONITERATE(iRun, t);
  if (CLAVERIEINFO::DEBUGOUTPUTENABLED(kVerifyOutput) != 0) VerifyListingWrite(iRun, nPoints, S2D, omSq, rM, t);
  if (FITINFO::GNLOG != 0) {
    EqRunProfileWrite(iRun, PASSCOUNT(iRun), t);
    if (KINETICS::ISODESMICMODEL != 0) EqRunIsodesmicCheckWrite(iRun, t);
  }

  if (FITINFO::SIMULATION != 0) {
    // Only points from IRADFIRST to IRADLAST are copied; entries of CM beyond them keep what they
    // held.
    for (int32_t i = IRADFIRST(iRun); i <= IRADLAST(iRun); ++i) {
      for (int32_t j = 1; j <= n; ++j) CLAVERIEINFO::CM(i, j, iRun) = t.C(i, j);
    }
    // The profile is one scan at the run's first scan time; the store of the
    // "RUN " step reads the run's radii from the objective's grid.
    const int32_t oneScan = 1;
    // The mode words are all four characters, hence the blank in the last one. scanTime needs at
    // least one entry whenever SIMULATION is on, even though the profile does not depend on time.
    for (const char* mode : {"INIT", "SCAN", "RUN "})
      SIMOUTPUT(mode, oneScan, scanTime[0], tempC, omSq, rpm, oneScan, scanTime, iRun, nPoints);
  }
}

}  // namespace EQUILIBRIUMRUNSIMULATE
