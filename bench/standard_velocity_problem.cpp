// The records of the standard velocity problem, and one run of it.
#include "bench/standard_velocity_problem.h"

#include <cmath>

#include "core/claverie/base_conc_adjust.h"
#include "core/claverie/clavsim_serial.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_records.h"

namespace brunvel::bench {

// Fills the shared records that CLAVSIM_SERIAL works from, so it has to run before
// StandardRunSimulate, and with `runs` at least as large as any run simulated later. The run index
// counts from 1.
void StandardProblemSet(int32_t runs) {
  const int32_t n = kStandardPoints;
  CLAVERIEINFO::NRADII = n;
  COMMON_SPECIES::NSPECIES = 1;
  COMMON_SPECIES::SED0(1) = 4.3e-13;
  KINETICS::NOKINETICS = 1;
  FITINFO::CLAVDTINITIAL = 0.01;
  CLAVERIEINFO::CONCCHANGE = 0.02;
  CLAVERIEINFO::CONCFRACLIMIT = 1e-6;
  CLAVERIEINFO::DTCHANGE0 = CLAVERIEINFO::DTCHANGE1 = 1.02;
  CLAVERIEINFO::NTIMESTEPTRIES = 5;
  CLAVERIEINFO::NCONCCHECK0 = 1;
  CLAVERIEINFO::NCONCCHECK1 = 5;
  BASECONCADJUSTMODULE::BASEADJFRACTION(1) = 0.05;
  OBJECTIVE::SIMPAUSE = -1;
  // Each array is released before it is allocated, so the problem can be set again with another
  // number of runs.
  OBJECTIVE::SIMRADIUS.deallocate();
  OBJECTIVE::SIMRADIUS.allocate(n, 1, runs);
  SCANDATA::SIM.deallocate();
  SCANDATA::SIM.allocate(n, 1, kStandardScans, runs);
  COMMON_SPECIES::EXTCOEFF.deallocate();
  COMMON_SPECIES::EXTCOEFF.allocate(1, 1, runs);
  COMMON_SPECIES::EXTCOEFF.fill(1.0);
  // n points enclose n - 1 intervals: 1.2 cm / 999 gives h of about 0.0012012 cm, which puts point
  // 1 on rm and point n on rb.
  const double rm = 6.0, rb = 7.2, h = (rb - rm) / (n - 1);
  for (int32_t run = 1; run <= runs; ++run) {
    RUNINFO::RM(run) = rm;
    RUNINFO::RB(run) = rb;
    // The angular velocity squared: 50,000 rpm is about 5,236 rad/s, its square about 2.74e7.
    RUNINFO::OMEGASQ(run) = std::pow(2.0 * M_PI * 50000.0 / 60.0, 2);
    RUNINFO::NWAVELENGTHS(run) = 1;
    RUNINFO::NSCANS(run) = kStandardScans;
    // A single spacing covers the grid, from point 1 to point n in steps of h.
    CLAVERIEINFO::NSPACINGS(run) = 1;
    CLAVERIEINFO::KCHG(0, run) = 1;
    CLAVERIEINFO::KCHG(1, run) = n;
    CLAVERIEINFO::DR(1, run) = h;
    COMMON_SPECIES::DIFF0(1, run) = 6e-7;
    COMMON_CONCENTRATIONL::CTOT(run) = 1.0;
    for (int32_t s = 1; s <= kStandardScans; ++s) COMMON_UNCLASSIFIED::SCANTIME(s, run) = 36.0 * s;
    for (int32_t i = 1; i <= n; ++i) OBJECTIVE::SIMRADIUS(i, 1, run) = rm + (i - 1) * h;
  }
}

// The step counter of the run keeps adding up, so the steps of this call are the difference of two
// readings. The concentrations are set back to 1.0 first, because a simulation would otherwise
// start from whatever the record last held.
int32_t StandardRunSimulate(int32_t run) {
  for (int32_t i = 1; i <= kStandardPoints; ++i) COMMON_CONCENTRATIONL::CONC(i, 1, run) = 1.0;
  const int32_t before = OBJECTIVE::RunSimStats(run).STEPS.load();
  CLAVSIM_SERIAL(CLAVERIEINFO::NSPACINGS(run), &CLAVERIEINFO::DR(1, run), RUNINFO::NSCANS(run),
                 &COMMON_UNCLASSIFIED::SCANTIME(1, run), run);
  return OBJECTIVE::RunSimStats(run).STEPS.load() - before;
}

}  // namespace brunvel::bench
