// The evaluation-wide coefficients of the equilibrium run simulation.
#include "core/equilibrium/evaluation_setup.h"

#include "core/chemistry/boltzmann_residuals.h"
#include "core/chemistry/equilibrium_tables.h"
#include "core/data/records/equilibrium_run_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/equilibrium/isodesmic_amount.h"

namespace EQUILIBRIUMRUNSIMULATE {

namespace {
constexpr int32_t kNoMeniscusNonIdealityOption = 33;
}

void EQRUNSIM_EVALUATIONSETUP(const int32_t& nPoints, const int32_t& nRuns) {
  using namespace COMMON_SPECIES;
  const int32_t n = NSPECIES;
  for (int32_t j = 1; j <= n; ++j) {
    const double M = MOLARMASS(j);
    NEWTONFUNCTION::BMTERM(j) = BM1(j) * M;
    NEWTONFUNCTION::CMTERM(j) = CM1(j) * M * M;
    VOLFRACMOLAR(j) = VOLFRAC(j) * M;
  }
  if (BM1MATRIXUSED != 0) {
    for (int32_t j = 1; j <= n; ++j) {
      for (int32_t k = 1; k <= n; ++k) NEWTONFUNCTION::BMCROSSTERM(j, k) = BM1MATRIX(j, k) * MOLARMASS(k);
    }
  }
  // The cap of ln γ is the "Max D/Do" limit less 1: ETAMIN holds 1 − "Max D/Do",
  // and −huge for a species without a limit, which leaves it uncapped.
  LNGAMMALIMITON = ETAMINUSED;
  for (int32_t j = 1; j <= n; ++j) LNGAMMALIMIT(j) = -ETAMIN(j);
  USEUPSILON = FITINFO::DEVELOPEROPTIONS(kNoMeniscusNonIdealityOption) != 0 ? 0 : 1;
  if (SELFASSOCINFO::NSELFASSN == 1) EQUILIBRIUMSOLVERS::CONREAL(1, 1) = 1.0;
  if (SELFASSOCINFO::NSELFASSN >= 1) ISODESMICARRAYS_ALLOCATE(nPoints, nRuns);
}

}  // namespace EQUILIBRIUMRUNSIMULATE
