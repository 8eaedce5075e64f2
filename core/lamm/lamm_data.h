// The band and vector shapes of the finite-element Lamm step, and the context
// that one run's simulation hands to every routine it calls, holding
// everything that belongs to that run or to the thread simulating it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/simulation_error.h"
#include "core/data/text/fixed_text.h"

namespace brunvel {

inline constexpr int32_t kLammPoints = 10000;  // rows of a finite-element band

// A tridiagonal band: row i holds the coefficients of points i−1, i, i+1.
using LammBand = FixedArray<double, Dim1(kLammPoints), Dim1(3)>;
using LammVector = FixedArray<double, Dim1(kLammPoints)>;
// Totals per radial point (column p: self-association p, or all species in 1).
using LammTotals = FixedArray<double, Dim1(kMaxRadialIndex), Dim1(2)>;
// Correction vectors Cu, Cv, Cw, Ca (indices 0..10003).
using LammCorrection = FixedArray<double, Dim{0, kLammPoints + 3}>;
// One of the grid's u, v, w tables: 8 entries per point, entries 1..3 the
// coefficients of points i−1, i, i+1.
using GridWeightTable = FixedArray<double, Dim1(8), Dim1(kLammPoints)>;

// The isodesmic equilibrium solvers the coefficient routines call; the run
// simulation binds them to the kinetics step and the isodesmic root solver.
struct IsodesmicSolvers {
  // The equilibrium n-mer distributions of one radial point for these totals
  // (the kinetics step with dt = 0): leaves CONCNMER(·, ·, run) and
  // CONCTOTALNMER(·, run) set, the n-mer count of each self-association in
  // nMers, and for model 12 the concentration of species 2 in species2.
  // `context` is 300 from DIFFCOEFF_ISA, 500 from SEDCOEFF_ISA. False when
  // the equilibrium failed.
  std::function<bool(int32_t run, const std::array<double, 2>& totals, int32_t context,
                     std::array<int32_t, 2>& nMers, double& species2)>
      equilibrium;
  // QUADROOTSOLVE(mode, cTot, x, nMers, cN(1..nMers), cTotN, status).
  std::function<void(int32_t mode, double cTot, double& x, int32_t nMers, double* cN, double& cTotN,
                     SELFASSNSTATUS& status)>
      quadRootSolve;
};

// Everything that belongs to the simulation of one run on one thread. The run
// simulation makes one per thread (it is large: keep it on the heap) and
// passes it to every routine of a time step.
struct LammContext {
  int32_t run = 1;          // the run being simulated
  double t = 0.0;           // simulated time
  double dt = 0.0;          // current time step
  int32_t iTime = 0;        // scan being advanced to (listed only)
  int32_t gcalcCount = 0;   // matrix builds of this thread (listed only)
  LammCorrection Cu, Cv, Cw, Ca;  // the species' correction vectors
  // The grid's u, v and w tables.
  const GridWeightTable* u = nullptr;
  const GridWeightTable* v = nullptr;
  const GridWeightTable* w = nullptr;
  // Radial grids (point, grid, run); grid k exists for every species only with
  // one grid per species.
  const AllocatableArray<double, 3>* r = nullptr;
  std::vector<int32_t> debugRadii;  // ascending radial indices shown in listings
  double gzDumpTMin = 1.0;          // time window of the auxiliary dump (empty by default)
  double gzDumpTMax = 0.0;
  // The n-mer count of each self-association in this run (kept per run, so
  // runs simulated in parallel never share it).
  std::array<int32_t, 2> nMers{};
  IsodesmicSolvers isodesmic;
  // The total-mass listing of the run simulation: (N, species, C(0..N+1), x(1..N)).
  std::function<double(int32_t n, int32_t species, const double* c, const double* x)> totalMass;
  int32_t equilibriumFailures = 0;  // self-association equilibria that failed in this run

  // Radius of point i of the grid that species k uses (its own grid only when
  // the simulation keeps one grid per species).
  double radius(int32_t i, int32_t species) const;
  // The index of the grid that species k uses.
  int32_t gridOf(int32_t species) const;
  // Whether i is one of the debug radial indices.
  bool isDebugRadius(int32_t i) const;
};

}  // namespace brunvel
