// The self-association branch of the equilibrium calculation and the n-mer
// weight-fraction plot it leaves for the main window.
#include "core/chemistry/self_association_equilibrium.h"

#include <omp.h>

#include <algorithm>
#include <array>
#include <string>

#include "core/chemistry/isodesmic_distribution.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_status.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/fit_screen_services.h"
#include "core/kinetics/kinetic_step.h"

namespace EQUILIBRIUMSOLVERS {

namespace {

// The status line of kinetics progress and error texts.
inline constexpr int32_t kKineticsStatusLine = 4;
inline constexpr int32_t kIsodesmicEquilibriumModel = 8;
inline constexpr double kEmptyNmer = 1e-100;

int32_t Refuse(std::string_view reason) {
  FITSTATUS::FITSTATUSLINE(kKineticsStatusLine, reason, false);
  return 1;
}

void StatusTableStart(int32_t run) {
  using SELFASSOCINFO::MAXNMERS;
  for (int32_t s = 1; s <= brunvel::kMaxSelfAssociations; ++s) MAXNMERS(s) = DATAXFERCONTROL::XF_MAXNMERS(s);
  FITSTATUS::STATUSNMERCOLUMNS = 1;
  brunvel::EquilCalcSpeciesSet(&SELFASSOCINFO::CONCNMER(1, 1, run), MAXNMERS(1));
  COMMON_PARAMETERS::REPORTORDER(1) = 1;
  FITSTATUS::FITSTATUSRUNLINE(1, "i-mer of " + MODELINFO::MODEL.SPECIESNAME(1).trimmed() + ", mol/L", false);
}

// Weight fractions n·c_n/T and their running sum, for each self-association in
// turn (a later one replaces the curves of an earlier one).
void DistributionPlot(const EquilibriumSlot& slot) {
  using namespace COMMON_UNCLASSIFIED;
  const int32_t run = slot.run;
  const double total = slot.In(1);
  for (int32_t s = 1; s <= MODELINFO::MODEL.NSELFASSN; ++s) {
    const int32_t M = std::min(SELFASSOCINFO::MAXNMERS(s), brunvel::kMaxNmers);
    double sum = 0.0;
    for (int32_t n = 1; n <= M; ++n) {
      const double w = n * SELFASSOCINFO::CONCNMER(n, s, run) / total;
      sum += w;
      PLOTCURVES(n, 1, run) = static_cast<float>(w);
      PLOTCURVES(n, 2, run) = static_cast<float>(sum);
    }
    RUNINFO::NSTART(1, 1) = 1;
    RUNINFO::NCUTOFF(1, 1) = M;
  }
  PLOTSCAN(1, 1) = 1;
  PLOTSCAN(2, 1) = 1;
  PLOTYMIN(1, run) = PLOTYMIN(2, run) = 0.0f;
  PLOTYMAX(1, run) = PLOTYMAX(2, run) = 1.0f;
  CONCTREADY = 1;
  ISAEQUILIBRIUM = 1;
  brunvel::FitProgressPost(1, 0);
}

int32_t KineticsEquilibrium(const EquilibriumSlot& slot) {
  if (omp_in_parallel()) return Refuse("Self-association equilibrium refused inside a parallel region");
  const auto& methods = KINETICS::AKIN.EQUILIBFITEQUILKINMETH;
  if (methods(2) == kNewtonRaphsonMethod)
    return Refuse("Self-association equilibrium refused: its method would call the equilibrium calculation again");
  const double savedMass = COMMON_SPECIES::MOLARMASS(1);
  COMMON_SPECIES::MOLARMASS(1) = 1.0;  // mass and molar concentrations coincide for the step
  // One group, the isodesmic equilibrium by its closed form, for this step
  // only: the model's own groups stay as they are for every other step.
  KINETICSTEPMODULE::KineticGroupPlan plan;
  plan.groups = 1;
  plan.slot[0] = 2;
  plan.model[0] = kIsodesmicEquilibriumModel;
  // One point (radial index 1) of the monomer; the closed form leaves it as it is.
  std::array<double, 2 * brunvel::kMaxSpecies> point{};
  const KINETICSTEPMODULE::KineticSlab conc{point.data(), 2};
  conc(1, 1) = slot.In(1);
  const int32_t points = 1;
  const int32_t caller = 400 + slot.run;
  int32_t allAtEquilibrium = 0;
  int32_t errors = 0;
  double ratio = 0.0;
  const int32_t* noPromotion = nullptr;
  const KINETICSTEPMODULE::KineticIntegratorLimits* ownLimits = nullptr;
  KINETICSTEPMODULE::KINETICSTEP(slot.run, 0.0, conc, {slot.In(1), 0.0}, points, methods, caller, allAtEquilibrium,
                                 ratio, errors, noPromotion, ownLimits, &plan);
  COMMON_SPECIES::MOLARMASS(1) = savedMass;
  // A failed step has already put its error text on the status line.
  return errors == 0 ? 0 : 1;
}

}  // namespace

int32_t SelfAssociationEquilibrium(const EquilibriumSlot& slot, brunvel::Logical display) {
  const int32_t run = slot.run;
  if (run < 1 || run > brunvel::kMaxRuns) return Refuse("Self-association equilibrium: no run slot");
  if (display != 0) StatusTableStart(run);
  const int32_t associations = MODELINFO::MODEL.NSELFASSN;
  for (int32_t s = 1; s <= associations; ++s) {
    SELFASSOCINFO::CONCNMER(1, s, run) = s == 1 ? slot.In(1) : slot.In(3);
    const int32_t M = std::min(SELFASSOCINFO::MAXNMERS(s), brunvel::kMaxNmers);
    for (int32_t n = 2; n <= M; ++n) SELFASSOCINFO::CONCNMER(n, s, run) = n * kEmptyNmer;
    if (display != 0) FITSTATUS::FITSTATUSRUNLINE(s + 1, "init", true);
  }
  int32_t status = 0;
  if (KINETICS::ISODESMICTOTAL == 0) {
    status = KineticsEquilibrium(slot);
  } else {
    const double total = SELFASSOCINFO::CONCNMER(1, 1, run);
    double monomer = 0.0;
    brunvel::SELFASSNSTATUS err;
    err.run = run;
    const int32_t molar = 0;
    QUADROOTSOLVE(molar, total, monomer, SELFASSOCINFO::SIGNMERS(1), &SELFASSOCINFO::CONCNMER(1, 1, run),
                  SELFASSOCINFO::CONCTOTALNMER(1, run), err);
    if (err.code != 0) {
      const std::string_view text = err.text.view().substr(0, err.text.view().find('\0'));
      const bool blank = text.find_first_not_of(' ') == std::string_view::npos;
      status = Refuse(blank ? "Self-association equilibrium: no valid monomer concentration" : text);
    }
  }
  if (status != 0) return status;
  if (display != 0) FITSTATUS::FITSTATUSRUNLINE(3, "equi", false);
  if (slot.homogeneous != 0) DistributionPlot(slot);
  return 0;
}

}  // namespace EQUILIBRIUMSOLVERS
