// The linear system of one implicit finite-element time step of the Lamm
// equation for one species of one run:
//   (B + dt·(A1·diag(D) − ω²·A2·diag(s)))·c_new
//       = B·c_old + dt·(D0·(u·Cu + v·Cv + w·Cw) − s0·ω²·(A2·Ca))
// B, A1, A2 are the mass, diffusion and sedimentation matrices of the grid,
// u, v, w its correction tables, s(i) and D(i) the coefficients per point and
// s0, D0 those at infinite dilution. The correction term is added only for a
// species whose s or D depends on concentration (or under a forced isodesmic
// diffusion coefficient).
#pragma once

#include <cstdint>

#include "core/data/services/record_families.h"
#include "core/lamm/lamm_data.h"

namespace CLAVSIM_MATRICESMODULE {

// The isodesmic species' coefficients.
struct IsodesmicCoefficientRecords {
  // s and D of the self-associating species last handled in each run (points
  // 0..10001), kept for the run simulation's isodesmic listing.
  brunvel::FixedArray<double, brunvel::Dim{0, brunvel::kMaxRadialIndex}, brunvel::Dim1(brunvel::kMaxRuns)> SRADIUS;
  brunvel::FixedArray<double, brunvel::Dim{0, brunvel::kMaxRadialIndex}, brunvel::Dim1(brunvel::kMaxRuns)> DRADIUS;
};
inline constinit IsodesmicCoefficientRecords theIsodesmicCoefficientRecords{};
inline const bool theIsodesmicCoefficientRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theIsodesmicCoefficientRecords); });
inline auto& SRADIUS = theIsodesmicCoefficientRecords.SRADIUS;
inline auto& DRADIUS = theIsodesmicCoefficientRecords.DRADIUS;

// Caption of the box shown when the isodesmic equilibrium fails in a run.
inline constexpr const char* kSelfAssociationFailureCaption = "Unable to complete Claverie simulation";

// Whether GCALC adds the correction term to Z for this species: its s or D
// depends on concentration, or the isodesmic diffusion coefficient is forced.
bool NonidealCorrectionUsed(int32_t species);

// Builds Z (1..N) and G (rows 1..N) for species `species` of run `run` from
// the species' correction vectors in ctx (CUVWCALC just before).
// `parallel`: on entry nonzero asks for the auxiliary dump only (nothing is
// computed); on return 0, the radial loop ran on the calling thread.
// Returns 1, or −1 when the user chose Cancel in the self-association failure
// box (Z and G are then not written).
int32_t GCALC(int32_t& parallel, const double& t, const int32_t& run, const int32_t& species,
              const brunvel::LammBand& A1, const brunvel::LammBand& A2, const brunvel::LammBand& B,
              const brunvel::LammTotals& concTotal, brunvel::LammVector& Z, brunvel::LammBand& G,
              brunvel::LammContext& ctx);

// Z(i) of one radial point by the rule of GCALC, with the correction when the
// species is concentration dependent.
double ZCALC(const int32_t& run, const int32_t& i, const int32_t& species, const brunvel::LammBand& A2,
             const brunvel::LammBand& B, brunvel::LammContext& ctx);

}  // namespace CLAVSIM_MATRICESMODULE
