// One time step of a velocity-run simulation: transport, base check and
// acceptance with base adjustment and reactions.
#include "core/claverie/time_step.h"

#include <algorithm>
#include <cmath>

#include "core/claverie/base_conc_adjust.h"
#include "core/claverie/clavsim_diagnostics.h"
#include "core/claverie/clavsim_serial.h"
#include "core/claverie/concentration_trace.h"
#include "core/claverie/radial_grid_matrices.h"
#include "core/data/records/claverie_progress.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/simulation_clock.h"
#include "core/data/records/species_records.h"
#include "core/kinetics/profile_smoothing.h"
#include "core/lamm/crank_nicolson.h"
#include "core/lamm/faxen.h"
#include "core/lamm/isodesmic_coefficients.h"
#include "core/lamm/lamm_matrices.h"

namespace brunvel {

namespace {

// Carries a run's concentration profiles through one time step. StepTotals sums the current
// profiles in CM into XTOT; StepAttempt then solves each species into the scratch vector CP and
// stores the result in cnew, leaving CM untouched so that the caller can repeat with a smaller
// step. StepAccept finally moves cnew to CM, adjusts the base region and advances the reactions.
// The order is therefore totals once, one or more attempts, then one acceptance, all sharing the
// buffers of the same ClaverieState.
bool IsBad(double c, double threshold) { return std::isnan(c) || c < -threshold; }

// The first bad point of CP(from..to), or 0.
int32_t FirstBad(const LammVector& cp, int32_t from, int32_t to, double threshold) {
  for (int32_t i = from; i <= to; ++i) {
    // NaN compares false with any threshold, hence its own test in IsBad; a value of exactly
    // −threshold still passes.
    if (IsBad(cp(i), threshold)) return i;
  }
  return 0;
}

// The three-point smoothing of CP(from..to) of species s, handed the radii of
// that stretch of its grid.
void SmoothBaseRegion(LammVector& cp, const LammContext& ctx, int32_t species, int32_t from, int32_t to) {
  if (to <= from) return;
  const int64_t n = to - from + 1;
  KINETICSTEPMODULE::KINVECTORSTORE({&(*ctx.r)(from, ctx.gridOf(species), ctx.run), n, 1}, {&cp(from), n, 1});
}

// Solves the species' tridiagonal system GREV·CP = Z by forward elimination
// and back substitution over flat views of the rows (row i at [i − 1]); then,
// while not held, tests each tested point's change against CM:
// |CM − CP| > CONCCHANGE·|CP| for a point above cabs holds the step (the test
// |(CM − CP)/CP| > CONCCHANGE without its division).
void TridiagonalSolve(ClaverieState& st, int32_t species, bool& held, bool& changeNoted) {
  // Rows are not exchanged, so every pivot must be non-zero, and n must be at least 2 because the
  // last row reads y[n − 2] and xt[n − 2].
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t run = st.ctx.run;
  const double* g1 = &st.GREV(1, 1);
  const double* g2 = &st.GREV(1, 2);
  const double* g3 = &st.GREV(1, 3);
  const double* z = &st.Z(1);
  double* xt = &st.XT(1);
  double* y = &st.Y(1);
  double* cp = &st.CP(1);
  // q is the reciprocal of row r's pivot g2 − g1·XT(r − 1); with XT(r − 1) =
  // g3(r − 1)·q the pivot is g2 − (g1·g3(r − 1))·q, so the chain from row to
  // row holds one multiplication, one subtraction and one division.
  double q = 1.0 / g2[0];
  xt[0] = g3[0] * q;
  y[0] = z[0] * q;
  for (int32_t r = 1; r < n - 1; ++r) {
    // The q on the right is still the previous row's reciprocal pivot; y and xt below need the new
    // one, so this line must come first.
    q = 1.0 / (g2[r] - (g1[r] * g3[r - 1]) * q);
    y[r] = (z[r] - g1[r] * y[r - 1]) * q;
    xt[r] = g3[r] * q;
  }
  // The last row has no upper neighbour, so g3[n − 1] is never read and CP(n) follows directly;
  // the loop below then works back to row 1.
  cp[n - 1] = (z[n - 1] - g1[n - 1] * y[n - 2]) / (g2[n - 1] - g1[n - 1] * xt[n - 2]);
  for (int32_t r = n - 2; r >= 0; --r) cp[r] = y[r] - xt[r] * cp[r + 1];
  // held is only ever raised here, so once it is set the scan could not change the outcome.
  if (held) return;

  const double* cm = &CLAVERIEINFO::CM(1, species, run);
  const double limit = CLAVERIEINFO::CONCCHANGE;
  const double cabs = st.cabs;
  const int32_t first = std::max(CLAVERIEINFO::NCONCCHECK0, 1) - 1;
  // Turns 1-based limits into 0-based ones and leaves out the last grid point in any case: with n
  // = 500 and NCONCCHECK1 = 0, last is 498, which is point 499.
  const int32_t last = std::min(n - CLAVERIEINFO::NCONCCHECK1, n - 1) - 1;
  for (int32_t r = last; r >= first; --r) {
    // With CONCCHANGE 0.1, a point going from 1.7 to 2.0 changes by 0.3, more than 0.1·2.0 = 0.2,
    // and holds the step.
    if (cp[r] > cabs && std::fabs(cm[r] - cp[r]) > limit * std::fabs(cp[r])) {
      held = true;
      if (!changeNoted) changeNoted = FITINFO::GNLOG != 0;
      return;
    }
  }
}

}  // namespace

// Column 1 first receives the sum over all species. With two or more self-associations, columns 1
// and 2 are instead rebuilt as the totals of the first two associations, so the meaning of column
// 1 depends on the model.
void StepTotals(ClaverieState& st) {
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t run = st.ctx.run;
  LammTotals& x = st.XTOT;
  for (int32_t i = 1; i <= n; ++i) x(i, 1) = 0.0;
  for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s) {
    // The pointer starts at row 0, so c[i] is grid point i without an offset.
    const double* c = &CLAVERIEINFO::CM(0, s, run);
    for (int32_t i = 1; i <= n; ++i) x(i, 1) += c[i];
  }
  // Row n + 1 repeats the base value, so a read one point past the grid finds a defined total.
  x(n + 1, 1) = x(n, 1);
  if (SELFASSOCINFO::NSELFASSN >= 2) {
    for (int32_t k = 1; k <= 2; ++k) {
      for (int32_t i = 1; i <= n; ++i) x(i, k) = 0.0;
      for (int32_t m = 1; m <= SELFASSOCINFO::SELFASSNNCONS(k); ++m) {
        const double* c = &CLAVERIEINFO::CM(0, SELFASSOCINFO::SELFASSNCONS(m, k), run);
        for (int32_t i = 1; i <= n; ++i) x(i, k) += c[i];
      }
      x(n + 1, k) = x(n, k);
    }
  }
}

AttemptResult StepAttempt(ClaverieState& st, bool lastAttempt, bool& held, bool& changeNoted, BadPoint& bad) {
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t run = st.ctx.run;
  bool failed = false;
  CLAVPROGRESS::CLAVPARALLEL.store(0, std::memory_order_relaxed);

  double mean = 0.0;
  // Column 1 is the total of the first self-association alone when there are two or more, and the
  // threshold then scales with that.
  const double* total = &st.XTOT(1, 1);
  for (int32_t r = 0; r < n; ++r) mean += total[r];
  // A mean total of 0.5 gives 5e-5, so values below −5e-5 count as bad.
  const double threshold = 1e-4 * (mean / n);
  // With no retries allowed and negative values tolerated, a bad result would change nothing, so
  // both the check and its smoothing are skipped.
  const bool checkBase = !(CLAVERIEINFO::NTIMESTEPTRIES == 0 && CLAVERIEINFO::NEGATIVECONTINUE != 0);

  for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s) {
    if (COMMON_UNCLASSIFIED::StopWanted()) return AttemptResult::Stop;
    CLAVPROGRESS::MATRIXWORD.store(1, std::memory_order_relaxed);
    if (CLAVERIEINFO::VARIABLEGRID != 0) {
      // On a variable grid each species has its own radii, so the matrices are rebuilt before
      // GCALC uses them; otherwise those already in the state serve all species.
      CLAVERIEGRIDMODULE::CLAVERIEGRID(CLAVERIEINFO::NSPACINGS(run), &CLAVERIEINFO::DR(1, run), s, run,
                                       &CLAVERIEINFO::CM(0, s, run), st.A1REV, st.A2REV, st.BREV);
    }
    st.CLAVSPECIES = s;
    CLAVPROGRESS::SPECIES.store(s, std::memory_order_relaxed);
    if (CLAVSIM_MATRICESMODULE::CorrectionVectorsWanted(s)) CLAVSIM_MATRICESMODULE::CUVWCALC(s, run, st.XTOT, st.ctx);
    ++st.ctx.gcalcCount;
    int32_t parallel = 0;
    const int32_t status = CLAVSIM_MATRICESMODULE::GCALC(parallel, st.ctx.t, run, s, st.A1REV, st.A2REV, st.BREV,
                                                         st.XTOT, st.Z, st.GREV, st.ctx);
    if (COMMON_UNCLASSIFIED::StopWanted()) return AttemptResult::Stop;
    if (status < 0) {
      // Raising the shared stop word as well as returning Stop lets every later StopWanted test
      // see the failure.
      COMMON_UNCLASSIFIED::STOPWANTED.store(1);
      return AttemptResult::Stop;
    }
    TridiagonalSolve(st, s, held, changeNoted);
    CLAVSIM_SUBS::DiagnosticsSpeciesStep(st, s, parallel);

    if (CLAVERIEINFO::FAXENSOLUTION != 0) {
      // This runs after TridiagonalSolve, so held has already been decided from the finite-element
      // solution, as it has for the Crank-Nicolson call below.
      CLAVSIM_LAMMSOLNS::CLAVSIM_FAXENSOLN(run, s, RUNINFO::OMEGASQ(run), &st.CP(1), st.ctx);
    }
    if (CLAVERIEINFO::CRANKNICOLSON != 0) {
      int32_t cnStatus = 0;
      CLAVSIM_LAMMSOLNS::CLAVSIM_FESTEP(run, n, &CLAVERIEINFO::CM(1, s, run), st.ctx.t, st.ctx.dt,
                                        CLAVERIEINFO::DR(1, run), COMMON_SPECIES::SED0(s),
                                        COMMON_SPECIES::DIFF0(s, run), RUNINFO::OMEGASQ(run), RUNINFO::RM(run),
                                        RUNINFO::RB(run), &st.CP(1), cnStatus, st.ctx);
      if (cnStatus != 0) {
        CLAVSIM_REFUSE(CLAVSIM_LAMMSOLNS::CrankNicolsonFailureText(cnStatus, run, s));
        return AttemptResult::Stop;
      }
    }

    if (checkBase && FirstBad(st.CP, st.i0, n, threshold) != 0) {
      SmoothBaseRegion(st.CP, st.ctx, s, st.i0, n);
      if (const int32_t i = FirstBad(st.CP, st.i0, n, threshold); i != 0) {
        // A last attempt carries on past a bad species, so only the first bad point is kept for
        // the report.
        if (!failed) bad = BadPoint{s, i, st.CP(i)};
        failed = true;
        // Leaving here skips the copy to cnew for this and the later species; such an attempt must
        // be repeated, not accepted.
        if (!lastAttempt) return AttemptResult::Bad;
      }
    }
    // On the last attempt even a bad profile is stored, which gives StepAccept a complete set.
    std::copy(&st.CP(1), &st.CP(1) + n, st.cnew(s) + 1);
  }
  return failed ? AttemptResult::Bad : AttemptResult::Good;
}

// cnew must hold every species from an attempt that ran to its end. dt has to be the interval of
// that attempt; it drives only the reactions, since transport is already contained in cnew.
void StepAccept(ClaverieState& st, double dt) {
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t run = st.ctx.run;
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  for (int32_t s = 1; s <= nSpecies; ++s) std::copy(st.cnew(s) + 1, st.cnew(s) + n + 1, &CLAVERIEINFO::CM(1, s, run));

  BASECONCADJUSTMODULE::BASEADJDEBUG = CLAVERIEINFO::DEBUGOUTPUTENABLED(20) != 0;
  // The exact comparison works because the caller advances the clock only after acceptance, so the
  // first step still sees t equal to t0.
  BASECONCADJUSTMODULE::BASEADJHEADER = st.ctx.t == st.t0;
  for (int32_t s = 1; s <= nSpecies; ++s) {
    const int32_t count = BASECONCADJUSTMODULE::BaseAdjustCount(s, n);
    // With n = 500 and count = 20 the region is points 481 to 500. A count of 0 gives iB = n + 1,
    // which is why the CP index below is capped at n and nothing is copied back.
    const int32_t iB = n - count + 1;
    BASECONCADJUSTMODULE::BASECONCADJUST(s, &CLAVERIEINFO::CM(iB, s, run), &st.CP(std::min(iB, n)), run, count,
                                         st.ctx.t);
    if (count >= 1) std::copy(&st.CP(iB), &st.CP(n) + 1, &CLAVERIEINFO::CM(iB, s, run));
  }
  CLAVSIM_SUBS::DiagnosticsStepAccepted(st);

  // Without kinetics the transported and base-adjusted profiles are final, and the slab is not
  // touched.
  if (KINETICS::NOKINETICS != 0) return;
  if (KINETICS::InfiniteSelfAssociationModel()) return;
  if (CLAVERIEINFO::DEBUGOUTPUTENABLED(CLAVSIM_SUBS::kConcentrationTraceOutput) != 0)
    CLAVSIM_SUBS::SHOWCONCSATTIME(run, "after s, D; before kinetics");
  // Only the rows and species in use travel to the kinetics and back.
  const auto copyRows = [&](bool toSlab) {
    for (int32_t s = 1; s <= nSpecies; ++s) {
      double* cm = &CLAVERIEINFO::CM(0, s, run);
      double* slab = &st.slab(0, s);
      if (toSlab) {
        // Copies n + 2 values, rows 0 to n + 1, so the rows on either side of the grid travel too.
        std::copy(cm, cm + n + 2, slab);
      } else {
        std::copy(slab, slab + n + 2, cm);
      }
    }
  };
  CLAVSIM_SUBS::DiagnosticsBeforeKinetics(st, dt);
  copyRows(true);
  // The kinetics print the simulated time and step in their traces.
  CLAVERIEINFO::CLAVTIME = st.ctx.t;
  // Set before the kinetics call, with the accepted interval rather than the state's current step.
  CLAVERIEINFO::CLAVDT = dt;
  const int32_t caller = run + 200;
  int32_t ok = 0;
  double ratio = 0.0;
  if (FITINFO::DEVELOPEROPTIONS(18) != 0) {
    CLAVPROGRESS::KINETICSPARALLEL.store(1, std::memory_order_relaxed);
    KINETICSTEPMODULE_PARALLEL::KINETICSTEP_PARALLEL(run, dt, st.slab, st.XTOT, n, KINETICS::AKIN.RUNEQUILKINMETH,
                                                     caller, ok, ratio);
  } else {
    KINETICSTEPMODULE::KINETICSTEP(run, dt, st.slab, st.XTOT, n, KINETICS::AKIN.RUNEQUILKINMETH, caller, ok, ratio);
  }
  copyRows(false);
  CLAVSIM_SUBS::DiagnosticsAfterKinetics(st, dt);
}

}  // namespace brunvel
