// The state of one velocity-run simulation and its working storage: one heap
// object per thread, reused by every run that thread simulates, so runs
// simulated at the same time never share any of it and the time loop
// allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "core/kinetics/kinetic_step.h"
#include "core/lamm/lamm_data.h"

namespace brunvel {

struct ClaverieState {
  // The per-run context of the Lamm routines: ctx.t is SEDTIME (simulated
  // time, s), ctx.dt is DTSTEP (time step, s), ctx.run is CLAVRUN, ctx.iTime
  // is ISCAN and ctx.gcalcCount is NMATRIXBUILDS (never reset).
  LammContext ctx;

  int32_t NSTEPS = 0;          // steps since the current scan began
  int32_t NHALVETIMESTEP = 0;  // step halvings in this run
  int32_t NBADSTEPS = 0;       // steps that needed at least one halving
  int32_t CLAVSPECIES = 0;     // species whose step is being computed
  int32_t NSCANSCLAV = 0;      // scans of the run
  double TSCANLAST = 0.0;      // time of the last scan
  double TSCANNEXT = 0.0;      // time of the scan being advanced to
  double TSCANPREV = 0.0;      // time of the previous scan (0 before the second)
  double TSEGEND = 0.0;        // end of the current scan segment
  double TSEGPREV = 0.0;       // end of the previous scan segment
  double t0 = 0.0;             // start time of the run
  std::vector<double> TSCAN;   // scan times, TSCAN[s − 1] for scan s

  // Thresholds of the run: changes below cabs (g/L) are ignored by the
  // step-size test; the base check starts at grid point i0.
  double cabs = 0.0;
  int32_t i0 = 1;

  // New profiles of every species for the step being tried: species s at
  // CNEW[(s − 1)·(NRADII + 2) + i], i = 0..NRADII + 1.
  std::vector<double> CNEW;
  int32_t cnewRows = 0;
  double* cnew(int32_t species) { return CNEW.data() + static_cast<size_t>(species - 1) * cnewRows; }

  LammBand A1REV, A2REV, BREV;                // the grid's diffusion, sedimentation and mass matrices
  LammBand GREV;                              // the step's tridiagonal system
  LammVector Z, XT, Y, CP;                    // right-hand side, elimination results, solution
  LammTotals XTOT;                            // totals per point (all species, or per self-association)
  GridWeightTable UMATRIX, VMATRIX, WMATRIX;  // the grid's weight tables

  // The run's concentrations for the kinetics step, copied only around a
  // kinetic step; and one point's totals for the self-association equilibrium.
  KINETICSTEPMODULE::KineticConcentrations slab;
  KINETICSTEPMODULE::KineticTotals pointTotals;
};

// The calling thread's state, made at its first use and kept for the thread.
ClaverieState& ClaverieThreadState();

}  // namespace brunvel
