// One trial of the isodesmic meniscus search: the monomer profile by the
// non-ideal point solve, the totals of all n-mers and their amount.
#include "core/equilibrium/isodesmic_amount.h"

#include <algorithm>
#include <cmath>

#include "core/chemistry/boltzmann_residuals.h"
#include "core/chemistry/equilibrium_slot.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/services/alloc_status_check.h"
#include "core/equilibrium/candn_solve.h"
#include "core/equilibrium/radial_moment.h"

namespace EQUILIBRIUMRUNSIMULATE {

namespace {

// The sum over chain lengths is finite only below K·c1 = 1, so a trial ending with this code was
// too high for at least one radius, unlike a solver failure.
constexpr int32_t kDivergent = 9;

// The allocated() guards let the first evaluation call this before the arrays exist.
void Release() {
  if (CMONOMERPOINT.allocated()) ALLOCSTATUS_CHECK(CMONOMERPOINT.deallocate(), 1230);
  if (NONIDEALPOINT.allocated()) ALLOCSTATUS_CHECK(NONIDEALPOINT.deallocate(), 1229);
  if (CTOTALPOINT.allocated()) ALLOCSTATUS_CHECK(CTOTALPOINT.deallocate(), 1228);
}

}  // namespace

void ISODESMICARRAYS_ALLOCATE(const int32_t& nPoints, const int32_t& nRuns) {
  Release();
  const int64_t points = std::max(nPoints, 0);
  const int64_t runs = std::max(nRuns, 0);
  ALLOCSTATUS_CHECK(CMONOMERPOINT.allocate(points, runs), 95);
  ALLOCSTATUS_CHECK(NONIDEALPOINT.allocate(points, runs), 96);
  ALLOCSTATUS_CHECK(CTOTALPOINT.allocate(points, runs), 97);
}

// No program road calls this; its tests release the arrays between cases with it.
void ISODESMICARRAYS_FREE() { Release(); }

void ISODESMICAMOUNT(const int32_t& iRun, const double& cTrial, int32_t& flag) {
  double& meniscus = EQUILIBRIUMSOLVERS::EQCONCOUT(1, iRun);
  const double kept = meniscus;
  meniscus = cTrial;
  const int32_t first = IRADFIRST(iRun);
  const int32_t last = IRADLAST(iRun);
  for (int32_t k = first; k <= last; ++k) {
    NEWTONFUNCTION::SOLVERADIUS(iRun) = RADIUSGRID(k, iRun);
    // The loop leaves at the first non-zero flag, so only the first point can see the caller's
    // trace request; later points enter with 0.
    CANDNSOLVE(iRun, &CMONOMERPOINT(k, iRun), 1, &NONIDEALPOINT(k, iRun), flag);
    if (flag != 0) return;
  }
  const double K = KINETICS::KEQ(1);
  for (int32_t k = first; k <= last; ++k) {
    const double c1 = CMONOMERPOINT(k, iRun);
    // The negated test also sends a NaN monomer value down the divergent path.
    if (!(K * c1 < 1.0)) {
      flag = kDivergent;
      break;
    }
    // With K = 1e5 and c1 = 5e-6, K·c1 = 0.5 and u = 0.5, so the total is 2e-5, four times the
    // free monomer.
    const double u = 1.0 - K * c1;
    CTOTALPOINT(k, iRun) = c1 / (u * u);
  }
  const int32_t n = last - first + 1;
  // Both pointers start at the run's first point, and RadialAmount reads n consecutive values from
  // each, so the point index has to be the contiguous one.
  AMOUNTINTEGRAL(iRun) = RadialAmount(n, &RADIUSGRID(first, iRun), &CTOTALPOINT(first, iRun));
  meniscus = kept;
}

}  // namespace EQUILIBRIUMRUNSIMULATE
