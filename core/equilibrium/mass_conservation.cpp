// The passes of the conservation-of-mass iteration and its status records.
//
// The chemistry's run columns carry the iteration: EQCONCIN the loading
// concentrations, EQCONCOUT the meniscus concentrations, EQFACTOR the species
// weights ∫ r·c dr / c(rm) and EQTARGET the loaded amounts c_load·ξB.
#include "core/equilibrium/mass_conservation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/chemistry/equilibrium_calc.h"
#include "core/chemistry/equilibrium_slot.h"
#include "core/claverie/debug_radii.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/species_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/equilibrium/candn_solve.h"
#include "core/equilibrium/eq_run_logs.h"
#include "core/equilibrium/eq_run_signal_listing.h"
#include "core/equilibrium/isodesmic_amount.h"
#include "core/equilibrium/radial_moment.h"

namespace EQUILIBRIUMRUNSIMULATE {

using EQUILIBRIUMSOLVERS::EQCONCIN;
using EQUILIBRIUMSOLVERS::EQCONCOUT;
using EQUILIBRIUMSOLVERS::EQFACTOR;
using EQUILIBRIUMSOLVERS::EQTARGET;

// assign() overwrites old contents as well as resizing, so a reused table starts from zeros. nWl
// itself is stored as given; with a negative value the wavelength loops simply do not run.
void EqRunTables::Size(int32_t points, int32_t species, int32_t wavelengths) {
  nPoints = std::max(points, 0);
  nSpecies = species;
  nWl = wavelengths;
  const size_t cells = static_cast<size_t>(nPoints) * static_cast<size_t>(nSpecies);
  conc.assign(cells, 0.0);
  nonIdeal.assign(cells, 0.0);
  contribution.assign(static_cast<size_t>(nSpecies) * static_cast<size_t>(std::max(nWl, 0)), 0.0);
  signal.assign(static_cast<size_t>(std::max(nWl, 0)), 0.0);
  load.assign(static_cast<size_t>(nSpecies), 0.0);
  column.assign(static_cast<size_t>(nPoints), 0.0);
  integrals.assign(static_cast<size_t>(nSpecies), 0.0);
  previous.assign(static_cast<size_t>(nSpecies), 0.0);
}

namespace {

constexpr int32_t kEquilibriumCallSite = 10000000;
using CLAVERIEINFO::kSignalBySpeciesOutput;

// Posts a status text with its records; entries a case does not set keep the
// no-value markers. The detail record carries the first two integers.
void StatusPost(std::string_view text, const std::array<double, 10>& D, const std::array<int32_t, 10>& N) {
  FITSTATUS::FITDETAILTYPE detail;
  detail.INTEGERS = {N[0], N[1]};
  FITSTATUS::FITSTATUSSET(text, &D, &detail);
}

std::array<double, 10> NoReals() {
  std::array<double, 10> D;
  D.fill(NO_VALUE);
  return D;
}

std::array<int32_t, 10> NoIntegers() {
  std::array<int32_t, 10> N;
  N.fill(-1);
  return N;
}

// D[0] is 1e-8 of the smallest meniscus value, with a floor of 1e-16: 2e-6 gives 2e-14, while
// 1e-10 would give 1e-18 and is raised to 1e-16. NaN values are left out of the minimum. The ten
// slots leave room for nine species after it.
void PointFailurePost(int32_t iRun, int32_t status, int32_t nSpecies, int32_t i) {
  double smallest = std::numeric_limits<double>::max();
  for (int32_t j = 1; j <= nSpecies; ++j) {
    if (!std::isnan(EQCONCOUT(j, iRun))) smallest = std::min(smallest, EQCONCOUT(j, iRun));
  }
  std::array<double, 10> D = NoReals();
  D[0] = std::max(1e-8 * smallest, 1e-16);
  for (int32_t j = 1; j <= std::min(nSpecies, 9); ++j) D[static_cast<size_t>(j)] = EQCONCOUT(j, iRun);
  std::array<int32_t, 10> N = NoIntegers();
  N[0] = iRun;
  N[1] = status;
  N[2] = nSpecies;
  N[3] = i;
  StatusPost(kPointNotSolvedText, D, N);
}

// F(c) = amount in the cell − loaded amount of the isodesmic chain for the
// trial meniscus monomer c; flag non-zero when the trial failed.
double AmountExcess(int32_t iRun, double c, int32_t& flag) {
  // The flag is also an input to ISODESMICAMOUNT, so clearing it keeps the previous trial's
  // failure from being read as a trace request.
  flag = 0;
  ISODESMICAMOUNT(iRun, c, flag);
  return AMOUNTINTEGRAL(iRun) - EQTARGET(1, iRun);
}

// The meniscus monomer of an isodesmic chain by a bracket search and
// bisection on the amount; the last trial's profile becomes species 1's.
void IsodesmicStart(int32_t iRun, EqRunTables& t) {
  // The chain total is finite only for a monomer below 1/K, so the search begins just under that
  // bound.
  const double K = KINETICS::KEQ(1);
  // With no association the series never diverges: start from ten times the ideal value.
  double hi = K > 0.0 ? 1.0 / K - 1e-12 : 10.0 * EQCONCOUT(1, iRun);
  double lo = 0.0;
  int32_t flag = 0;
  double fLo = AmountExcess(iRun, lo, flag);
  // This looks for an upper end where the trial succeeds and the amount reaches the load. With K =
  // 1e5 the first trial is about 1e-5; if it fails, 1e-6 follows, and if that holds too little,
  // 1.5e-6.
  for (int32_t attempt = 1; attempt <= 50; ++attempt) {
    const double fHi = AmountExcess(iRun, hi, flag);
    if (flag != 0) {
      hi /= 10.0;
    } else if (fHi >= 0.0) {
      break;
    } else {
      hi *= 1.5;
    }
  }
  double mid = lo;
  // Eighty halvings shrink the bracket by about 1e24, more than a double can resolve, so no
  // separate tolerance is needed.
  for (int32_t step = 1; step <= 80; ++step) {
    mid = (lo + hi) / 2.0;
    const double fMid = AmountExcess(iRun, mid, flag);
    // Comparing sign bits avoids a product that could underflow. An exact match gives +0, which
    // counts as positive.
    if (std::copysign(1.0, fMid) == std::copysign(1.0, fLo)) {
      lo = mid;
      fLo = fMid;
    } else {
      hi = mid;
    }
  }
  EQCONCOUT(1, iRun) = mid;
  for (int32_t i = IRADFIRST(iRun); i <= IRADLAST(iRun); ++i) {
    // The work arrays still hold the last trial, which was made at mid, so the profile is copied
    // without another solve.
    t.C(i, 1) = CMONOMERPOINT(i, iRun);
    t.G(i, 1) = NONIDEALPOINT(i, iRun);
  }
  EQCONCOUT(1, iRun) = 0.0;
  t.load[0] = 1e200;
}

// Complete also covers a pass cut short by a non-finite concentration, after which the iteration
// carries on; only PointFailed ends the run at once.
enum class PassEnd { Complete, PointFailed };

// The profile and signal of one pass at every point.
PassEnd ProfileCompute(int32_t iRun, EqRunTables& t) {
  const int32_t n = t.nSpecies;
  for (int32_t i = IRADFIRST(iRun); i <= IRADLAST(iRun); ++i) {
    const double r = RADIUSGRID(i, iRun);
    // Without non-ideality each species follows a closed exponential from its meniscus value, so
    // no point solve is needed.
    if (t.ideal) {
      for (int32_t j = 1; j <= n; ++j) {
        t.G(i, j) = 0.0;
        EQUILIBRIUMRUNSIMULATE::GAMMAREF(j, iRun) = 1.0;
        t.C(i, j) = EQCONCOUT(j, iRun) *
                    std::exp(NEWTONFUNCTION::HALFSIGMA(j, iRun) * r * r + NEWTONFUNCTION::LNBOLTZREF(j, iRun));
      }
    } else {
      // CANDNSOLVE is given the run but no radius, so the point and its radius are placed in the
      // run's entries before the call. It writes one row of n species, which are adjacent in the
      // tables.
      IRADCURRENT(iRun) = i;
      NEWTONFUNCTION::SOLVERADIUS(iRun) = r;
      int32_t status = 0;
      CANDNSOLVE(iRun, &t.C(i, 1), n, &t.G(i, 1), status);
      if (status != 0) {
        PointFailurePost(iRun, status, n, i);
        return PassEnd::PointFailed;
      }
    }
    // The last species carries the total of all n-mers from the search, so the signal below counts
    // the whole chain instead of the free monomer.
    if (KINETICS::ISODESMICMODEL != 0) t.C(i, n) = CTOTALPOINT(i, iRun);
    std::fill(t.signal.begin(), t.signal.end(), 0.0);
    for (int32_t j = 1; j <= n; ++j) {
      const double c = t.C(i, j);
      if (!std::isfinite(c)) {
        // The listing is written at most once per simulator call, as later passes may diverge
        // again; the status is posted each time.
        if (!t.nonFiniteLogged && (FITINFO::GNLOG != 0 || FITINFO::XMLLOG != 0))
          EqRunFirstNonFiniteWrite(iRun, i, j, t);
        t.nonFiniteLogged = true;
        std::array<int32_t, 10> N = NoIntegers();
        N[0] = iRun;
        N[1] = j;
        N[2] = i;
        StatusPost(kDivergedText, NoReals(), N);
        return PassEnd::Complete;
      }
      for (int32_t w = 1; w <= t.nWl; ++w) {
        // Species run fastest here: with n = 3, species 1 at wavelength 2 is at index 3.
        // Contribution and extinction tables share this layout.
        const size_t at = static_cast<size_t>(w - 1) * n + (j - 1);
        t.contribution[at] = COMMON_SPECIES::MOLARMASS(j) * c * t.extCoeff[at];
        t.signal[static_cast<size_t>(w - 1)] += t.contribution[at];
      }
    }
    for (int32_t w = 1; w <= t.nWl; ++w)
      CLAVERIEINFO::SCANSEQHAT(i, w, 1, iRun) = t.yOffset + t.signal[static_cast<size_t>(w - 1)];
    if (CLAVERIEINFO::DEBUGOUTPUTENABLED(kSignalBySpeciesOutput) != 0 &&
        CLAVSIM_SUBS::INLIST(i, t.debugCount, t.debugPoints))
      EqRunSignalRowWrite(iRun, i, t);
  }
  return PassEnd::Complete;
}

// The concentration table is stored point by point, so a species' values lie nSpecies apart; they
// are gathered into one column because RadialAmount needs them consecutive. For an isodesmic model
// the chain total is integrated instead.
void IntegralsCompute(int32_t iRun, EqRunTables& t) {
  const int32_t first = IRADFIRST(iRun);
  const int32_t count = IRADLAST(iRun) - first + 1;
  for (int32_t j = 1; j <= t.nSpecies; ++j) {
    for (int32_t k = 0; k < count; ++k) {
      t.column[static_cast<size_t>(k)] =
          KINETICS::ISODESMICMODEL != 0 ? CTOTALPOINT(first + k, iRun) : t.C(first + k, j);
    }
    t.integrals[static_cast<size_t>(j - 1)] = RadialAmount(count, &RADIUSGRID(first, iRun), t.column.data());
  }
}

bool Converged(int32_t iRun, const EqRunTables& t) {
  for (int32_t j = 1; j <= t.nSpecies; ++j) {
    const double now = EQCONCOUT(j, iRun);
    const double change = std::fabs(t.previous[static_cast<size_t>(j - 1)] - now);
    // The tolerance is relative: at 1e-5 the change must be below about 1e-17. The added smallest
    // normal double lets a species that stays at exactly 0 pass, and the negated test makes NaN
    // count as not converged.
    if (!(change < 1e-12 * std::fabs(now) + std::numeric_limits<double>::min())) return false;
  }
  return true;
}

}  // namespace

int32_t MASSCONSERVATIONITERATE(const int32_t& iRun, EqRunTables& t) {
  // No real concentration is near -1e10, so the first pass of a non-ideal run cannot pass the
  // convergence test by chance.
  std::fill(t.previous.begin(), t.previous.end(), -1e10);
  // The isodesmic chain is solved by its own search; its marker load must
  // never reach the equilibrium calculation.
  const bool isodesmic = KINETICS::ISODESMICMODEL != 0;
  if (isodesmic) IsodesmicStart(iRun, t);
  int32_t pass = 1;
  while (true) {
    const bool logged = FITINFO::GNLOG != 0;
    // The loads are copied in again on each pass, so the mass-action step starts from them
    // whatever the last pass left in EQCONCIN.
    for (int32_t j = 1; j <= t.nSpecies; ++j) EQCONCIN(j, iRun) = t.load[static_cast<size_t>(j - 1)];
    if (logged) EqRunMeniscusLineWrite(iRun, "$cM3$ M =", t);
    if (!isodesmic) {
      int32_t status = 0;
      EQUILIBRIUMSOLVERS::EQUILIBRIUMCALC(iRun, kEquilibriumCallSite, 0, 0, &EQFACTOR(1, iRun), status);
    }
    if (logged) EqRunMeniscusLineWrite(iRun, "$cM4$ M =", t);
    if (ProfileCompute(iRun, t) == PassEnd::PointFailed) return pass;
    if (logged) EqRunMeniscusLineWrite(iRun, "$cM5$ M =", t);
    IntegralsCompute(iRun, t);
    // An ideal profile is proportional to its meniscus value, so its weights do not depend on
    // concentration and a second pass would change nothing.
    if (t.ideal || Converged(iRun, t)) return pass;
    // A stop request is honoured only after the profile and integrals have been computed, not in
    // the middle of a pass.
    if (COMMON_UNCLASSIFIED::STOPWANTED.load() != 0) return pass;
    for (int32_t j = 1; j <= t.nSpecies; ++j) {
      const double c = EQCONCOUT(j, iRun);
      // An integral of 6e-6 over a meniscus value of 2e-6 gives a weight of 3. A species at 0 gets
      // 0.1, which avoids dividing by zero.
      EQFACTOR(j, iRun) = c != 0.0 ? t.integrals[static_cast<size_t>(j - 1)] / c : 0.1;
    }
    // The counter rises before the test, so pass 1000 still runs in full and the limit is posted
    // when a further one would begin.
    if (++pass > kMaxPasses) {
      std::array<int32_t, 10> N = NoIntegers();
      N[0] = iRun;
      N[1] = kMaxPasses;
      StatusPost(kPassLimitText, NoReals(), N);
      return kMaxPasses;
    }
    // Saved only after the convergence test; any earlier and the test would compare the values
    // with themselves.
    for (int32_t j = 1; j <= t.nSpecies; ++j) t.previous[static_cast<size_t>(j - 1)] = EQCONCOUT(j, iRun);
  }
}

}  // namespace EQUILIBRIUMRUNSIMULATE
