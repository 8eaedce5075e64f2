// One time step of a velocity-run simulation: transport, base check and
// acceptance with base adjustment and reactions.
#include "core/claverie/time_step.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/claverie/base_conc_adjust.h"
#include "core/claverie/clavsim_diagnostics.h"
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
#include "core/lamm/crank_nicolson.h"
#include "core/lamm/faxen.h"
#include "core/lamm/isodesmic_coefficients.h"
#include "core/lamm/lamm_matrices.h"

namespace brunvel {

namespace {

bool StopWanted() { return COMMON_UNCLASSIFIED::STOPWANTED.load(std::memory_order_relaxed) != 0; }

bool IsBad(double c, double threshold) { return std::isnan(c) || c < -threshold; }

// The first bad point of CP(from..to), or 0.
int32_t FirstBad(const LammVector& cp, int32_t from, int32_t to, double threshold) {
  for (int32_t i = from; i <= to; ++i) {
    if (IsBad(cp(i), threshold)) return i;
  }
  return 0;
}

// Each interior value of CP(from..to) becomes the mean of itself and its two
// neighbours, the last the mean of itself and its inner neighbour; the first
// is kept. All from the unsmoothed values.
void SmoothBaseRegion(LammVector& cp, int32_t from, int32_t to) {
  if (to <= from) return;
  thread_local std::vector<double> q;
  q.assign(&cp(from), &cp(to) + 1);
  const auto old = [from](int32_t i) { return q[static_cast<size_t>(i - from)]; };
  for (int32_t i = from + 1; i < to; ++i) cp(i) = (old(i - 1) + old(i) + old(i + 1)) / 3.0;
  cp(to) = (old(to - 1) + old(to)) / 2.0;
}

// Solves the species' tridiagonal system GREV·CP = Z by forward elimination
// and back substitution, testing the change against CM while not held.
void TridiagonalSolve(ClaverieState& st, int32_t species, bool& held, bool& changeNoted) {
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t run = st.ctx.run;
  const LammBand& G = st.GREV;
  LammVector &XT = st.XT, &Y = st.Y, &CP = st.CP;
  const LammVector& Z = st.Z;
  XT(1) = G(1, 3) / G(1, 2);
  Y(1) = Z(1) / G(1, 2);
  for (int32_t i = 2; i <= n - 1; ++i) {
    const double d = G(i, 2) - G(i, 1) * XT(i - 1);
    Y(i) = (Z(i) - G(i, 1) * Y(i - 1)) / d;
    XT(i) = G(i, 3) / d;
  }
  CP(n) = (Z(n) - G(n, 1) * Y(n - 1)) / (G(n, 2) - G(n, 1) * XT(n - 1));
  const int32_t firstTested = CLAVERIEINFO::NCONCCHECK0;
  const int32_t lastTested = n - CLAVERIEINFO::NCONCCHECK1;
  const double* cm = &CLAVERIEINFO::CM(0, species, run);
  for (int32_t i = n - 1; i >= 1; --i) {
    CP(i) = Y(i) - XT(i) * CP(i + 1);
    if (!held && i >= firstTested && i <= lastTested && std::fabs((cm[i] - CP(i)) / CP(i)) > CLAVERIEINFO::CONCCHANGE &&
        CP(i) > st.cabs) {
      held = true;
      if (!changeNoted) changeNoted = FITINFO::GNLOG != 0;
    }
  }
}

}  // namespace

void StepTotals(ClaverieState& st) {
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t run = st.ctx.run;
  LammTotals& x = st.XTOT;
  for (int32_t i = 1; i <= n; ++i) x(i, 1) = 0.0;
  for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s) {
    const double* c = &CLAVERIEINFO::CM(0, s, run);
    for (int32_t i = 1; i <= n; ++i) x(i, 1) += c[i];
  }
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
  for (int32_t i = 1; i <= n; ++i) mean += st.XTOT(i, 1);
  const double threshold = 1e-4 * (mean / n);
  const bool checkBase = !(CLAVERIEINFO::NTIMESTEPTRIES == 0 && CLAVERIEINFO::NEGATIVECONTINUE != 0);

  for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s) {
    if (StopWanted()) return AttemptResult::Stop;
    CLAVPROGRESS::MATRIXWORD.store(1, std::memory_order_relaxed);
    if (CLAVERIEINFO::VARIABLEGRID != 0) {
      CLAVERIEGRIDMODULE::CLAVERIEGRID(CLAVERIEINFO::NSPACINGS(run), &CLAVERIEINFO::DR(1, run), s, run,
                                       &CLAVERIEINFO::CM(0, s, run), st.A1REV, st.A2REV, st.BREV);
    }
    st.CLAVSPECIES = s;
    CLAVPROGRESS::SPECIES.store(s, std::memory_order_relaxed);
    CLAVSIM_MATRICESMODULE::CUVWCALC(s, run, st.XTOT, st.ctx);
    ++st.ctx.gcalcCount;
    int32_t parallel = 0;
    const int32_t status = CLAVSIM_MATRICESMODULE::GCALC(parallel, st.ctx.t, run, s, st.A1REV, st.A2REV, st.BREV,
                                                         st.XTOT, st.Z, st.GREV, st.ctx);
    if (StopWanted()) return AttemptResult::Stop;
    if (status < 0) {
      COMMON_UNCLASSIFIED::STOPWANTED.store(1);
      return AttemptResult::Stop;
    }
    TridiagonalSolve(st, s, held, changeNoted);
    CLAVSIM_SUBS::DiagnosticsSpeciesStep(st, s, parallel);

    if (CLAVERIEINFO::FAXENSOLUTION != 0) {
      CLAVSIM_LAMMSOLNS::CLAVSIM_FAXENSOLN(run, s, RUNINFO::OMEGASQ(run), &st.CP(1), st.ctx);
    }
    if (CLAVERIEINFO::CRANKNICOLSON != 0) {
      int32_t cnStatus = 0;
      CLAVSIM_LAMMSOLNS::CLAVSIM_FESTEP(run, n, &CLAVERIEINFO::CM(1, s, run), st.ctx.t, st.ctx.dt,
                                        CLAVERIEINFO::DR(1, run), COMMON_SPECIES::SED0(s),
                                        COMMON_SPECIES::DIFF0(s, run), RUNINFO::OMEGASQ(run), RUNINFO::RM(run),
                                        RUNINFO::RB(run), &st.CP(1), cnStatus, st.ctx);
    }

    if (checkBase && FirstBad(st.CP, st.i0, n, threshold) != 0) {
      SmoothBaseRegion(st.CP, st.i0, n);
      if (const int32_t i = FirstBad(st.CP, st.i0, n, threshold); i != 0) {
        if (!failed) bad = BadPoint{s, i, st.CP(i)};
        failed = true;
        if (!lastAttempt) return AttemptResult::Bad;
      }
    }
    std::copy(&st.CP(1), &st.CP(1) + n, st.cnew(s) + 1);
  }
  return failed ? AttemptResult::Bad : AttemptResult::Good;
}

void StepAccept(ClaverieState& st, double dt) {
  const int32_t n = CLAVERIEINFO::NRADII;
  const int32_t run = st.ctx.run;
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  for (int32_t s = 1; s <= nSpecies; ++s) std::copy(st.cnew(s) + 1, st.cnew(s) + n + 1, &CLAVERIEINFO::CM(1, s, run));

  BASECONCADJUSTMODULE::BASEADJDEBUG = CLAVERIEINFO::DEBUGOUTPUTENABLED(20) != 0;
  BASECONCADJUSTMODULE::BASEADJHEADER = st.ctx.t == st.t0;
  for (int32_t s = 1; s <= nSpecies; ++s) {
    const int32_t count = BASECONCADJUSTMODULE::BaseAdjustCount(s, n);
    const int32_t iB = n - count + 1;
    BASECONCADJUSTMODULE::BASECONCADJUST(s, &CLAVERIEINFO::CM(iB, s, run), &st.CP(std::min(iB, n)), run, count,
                                         st.ctx.t);
    if (count >= 1) std::copy(&st.CP(iB), &st.CP(n) + 1, &CLAVERIEINFO::CM(iB, s, run));
  }
  CLAVSIM_SUBS::DiagnosticsStepAccepted(st);

  if (KINETICS::NOKINETICS != 0) return;
  const int32_t model = KINETICS::KINETICANALYTICMODEL(1);
  if (model == 8 || model == 10 || model == 12) return;
  if (CLAVERIEINFO::DEBUGOUTPUTENABLED(CLAVSIM_SUBS::kConcentrationTraceOutput) != 0)
    CLAVSIM_SUBS::SHOWCONCSATTIME(run, "after s, D; before kinetics");
  // Only the rows and species in use travel to the kinetics and back.
  const auto copyRows = [&](bool toSlab) {
    for (int32_t s = 1; s <= nSpecies; ++s) {
      double* cm = &CLAVERIEINFO::CM(0, s, run);
      double* slab = &st.slab(0, s);
      if (toSlab) {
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
