// The residual sums of one run. A velocity pair's calculated signal is
//   dcdtHat(i, w, p) = interp(SIM(., w, p, run) - SIM(., w, p + P, run))(RADII(i, p, run))
// and every fitted point adds WT·(calc - obs)² (or WT·|calc - obs|) to the
// sum. The deviation sums run in double in the order pair or scan, wavelength,
// point; each range's weights are summed in single precision first.
#include "core/fit/residual_calculate.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/data/numerics/grid_interpolation.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"

namespace {

constexpr int32_t kDifferenceListing = kResidualDifferenceOutput;
constexpr int32_t kDetailListing = kResidualDetailOutput;
constexpr int32_t kListingPairStride = 10;
constexpr int32_t kListingPointStride = 50;
constexpr int32_t kListingMaxWavelengths = 2500;

bool Enabled(int32_t output) { return CLAVERIEINFO::DEBUGOUTPUTENABLED(output) != 0; }
void Write(int32_t output, const std::string& text) {
  UNITTABLE::UnitWrite(UNITTABLE::DEBUGOUTPUTUNIT(output), text);
}

void EntryTrace(int32_t nWL, int32_t totalScans, int32_t iRun, int32_t from, bool withTable) {
  Write(kDetailListing, "\n" + brunvel::FortranWrite("(A,I0,A,I0,A,I0,A,I0,A,I0,A,L1)", "ResidualCalculate iter=",
                                                     COMMON_UNCLASSIFIED::ITERATIONS_SO_FAR.load(), " iRun=", iRun,
                                                     " from ", from, " total_scans=", totalScans, " nWL=", nWL,
                                                     " dcdtHat output=", withTable) +
                               "\n" +
                               brunvel::FortranWrite("(4A5,6A25)", "iRun", "iRad", "iWL", "iScan", "wt", "obs",
                                                     "calc", "dev", "wt*dev^2", "residual"));
}

// The calculated differences of pair p at every tenth pair, every 50th point
// of its fit range.
void DifferenceListing(int32_t nWL, int32_t p, int32_t pairs, int32_t iRun, int32_t from, int32_t first,
                       int32_t last, const brunvel::ArrayView<double, 3>& hat, int32_t slot) {
  const int32_t columns = std::min(nWL, kListingMaxWavelengths);
  std::string text = "iRun=" + std::to_string(iRun) + " iScan=" + std::to_string(p) + " - " +
                     std::to_string(p + pairs) + "  From=" + std::to_string(from) + "\n" +
                     brunvel::FortranWrite("(A5,1X,A12)", "iRadius", "radius");
  for (int32_t w = 1; w <= columns; ++w) {
    const double nm = SCANDATA::WAVELENGTHS(w, iRun) / 10.0;
    text += brunvel::FortranWrite(
        "(A23)", "dcdtHat " + std::string(brunvel::TrailingBlanksTrimmed(brunvel::FortranWrite("(F9.4)", nm))) + " nm");
  }
  for (int32_t i = first; i <= last; i += kListingPointStride) {
    text += "\n" + brunvel::FortranWrite("(I5,1X,F12.4)", i, SCANDATA::RADII(i, p, iRun));
    for (int32_t w = 1; w <= columns; ++w) text += brunvel::FortranWrite("(ES23.16)", hat(i, w, slot));
  }
  Write(kDifferenceListing, text);
}

void DetailLine(int32_t iRun, int32_t i, int32_t w, int32_t k, double wt, double obs, double calc, double sum) {
  const double dev = calc - obs;
  Write(kDetailListing, std::string(brunvel::TrailingBlanksTrimmed(brunvel::FortranWrite(
                            "(4I5,6ES25.16)", iRun, i, w, k, wt, obs, calc, dev, wt * dev * dev, sum))));
}

// Fills hat(1..NPOINTSEXP(p), w, slot) with the interpolated differences of
// pair p; diff holds NRADII rows per wavelength and one scratch column for the
// interpolation's unused second output.
void PairDifferences(int32_t nWL, int32_t p, int32_t pairs, int32_t iRun, brunvel::AllocatableArray<double, 2>& diff,
                     const brunvel::ArrayView<double, 3>& hat, int32_t slot) {
  const int32_t nRadii = CLAVERIEINFO::NRADII;
  const int32_t nPoints = RUNINFO::NPOINTSEXP(p, iRun);
  const int32_t scratch = static_cast<int32_t>(diff.extent(2));
  const double* grid = &OBJECTIVE::SIMRADIUS(1, 1, iRun);
  const double* radii = &SCANDATA::RADII(1, p, iRun);
  for (int32_t w = 1; w <= nWL; ++w) {
    const double* early = &SCANDATA::SIM(1, w, p, iRun);
    const double* late = &SCANDATA::SIM(1, w, p + pairs, iRun);
    double* d = &diff(1, w);
    for (int32_t g = 0; g < nRadii; ++g) d[g] = early[g] - late[g];
  }
  if (nPoints < 1) return;
  for (int32_t w = 1; w <= nWL; ++w) {
    INTERPPAIR_R8(nRadii, grid, &diff(1, w), &diff(1, w), nPoints, radii, &hat(1, w, slot), &diff(1, scratch),
                  NO_VALUE);
  }
}

// Adds the deviations of scan or pair k, whose calculated values are calc(i, w).
template <class Calc, class Obs>
void ScoreCurve(int32_t nWL, int32_t k, int32_t iRun, int32_t first, int32_t last, bool squared, const Calc& calc,
                const Obs& obs, double& sum, int32_t& count, double& weightSum) {
  const bool detail = squared && Enabled(kDetailListing);
  for (int32_t w = 1; w <= nWL; ++w) {
    float weights = 0.0f;
    for (int32_t i = first; i <= last; ++i) {
      const float wt = SCANDATA::WT(i, w, k, iRun);
      const double dev = calc(i, w) - obs(i, w);
      sum += squared ? static_cast<double>(wt) * dev * dev : static_cast<double>(wt) * std::fabs(dev);
      weights += wt;
      if (detail) DetailLine(iRun, i, w, k, wt, obs(i, w), calc(i, w), sum);
    }
    weightSum += static_cast<double>(weights);
  }
  count += std::max(0, last - first + 1) * RUNINFO::NWL(iRun);
}

}  // namespace

bool ResidualListingsOn() { return Enabled(kDetailListing) || Enabled(kDifferenceListing); }

int32_t RESIDUALCALCULATE(const int32_t& nWL, const int32_t& total_scans, const int32_t* start,
                          const int32_t* cutoff, const int32_t& iRun, double& sum, int32_t& count, double& weightSum,
                          const int32_t& from, const brunvel::ArrayView<double, 3>* dcdtHat) {
  sum = 0.0;
  count = 0;
  weightSum = 0.0;
  if (Enabled(kDetailListing)) EntryTrace(nWL, total_scans, iRun, from, dcdtHat != nullptr);

  const int32_t fitType = FITINFO::FITTYPE;
  const bool scored = fitType >= 1 && fitType <= 4;
  const bool squared = fitType != 2;

  if (FITINFO::EQUILIBRIUMFIT != 0) {
    if (!scored) return 0;
    const auto& hat = CLAVERIEINFO::SCANSEQHAT;
    const auto& seq = SCANDATA::SCANSEQ;
    for (int32_t k = 1; k <= total_scans; ++k) {
      ScoreCurve(
          nWL, k, iRun, start[k - 1], cutoff[k - 1], squared,
          [&](int32_t i, int32_t w) { return hat(i, w, k, iRun); },
          [&](int32_t i, int32_t w) { return seq(i, w, k, iRun); }, sum, count, weightSum);
    }
    return 0;
  }

  const int32_t pairs = total_scans / 2;
  if (pairs < 1) return 0;
  const int32_t maxRadii = std::max(SCANDATA::MAXRADII, 1);
  const int32_t maxWavelengths = std::max(SCANDATA::MAXWAVELENGTHS, nWL);

  // The differences on the grid, with one more column as the interpolation's
  // scratch output (as long as the longer of the grid and a scan).
  brunvel::AllocatableArray<double, 2> diff;
  int32_t status = diff.allocate(std::max(CLAVERIEINFO::NRADII, maxRadii), maxWavelengths + 1);
  ALLOCSTATUS_CHECK(status, 57);
  if (status != 0) return status;

  // Without the caller's table one pair's values are enough: each pair is
  // scored as soon as it is interpolated.
  brunvel::AllocatableArray<double, 3> own;
  brunvel::ArrayView<double, 3> hat;
  if (dcdtHat == nullptr) {
    status = own.allocate(maxRadii, maxWavelengths, 1);
    ALLOCSTATUS_CHECK(status, 60);
    if (status != 0) {
      ALLOCSTATUS_CHECK(diff.deallocate(), 1196);
      return status;
    }
    hat = brunvel::ArrayView<double, 3>(own.data(), maxRadii, maxWavelengths, 1);
  } else {
    hat = *dcdtHat;
  }

  const auto& obsTable = SCANDATA::OBS;
  for (int32_t p = 1; p <= pairs; ++p) {
    const int32_t slot = dcdtHat == nullptr ? 1 : p;
    PairDifferences(nWL, p, pairs, iRun, diff, hat, slot);
    if (Enabled(kDifferenceListing) && (p - 1) % kListingPairStride == 0) {
      DifferenceListing(nWL, p, pairs, iRun, from, start[p - 1], cutoff[p - 1], hat, slot);
    }
    if (!scored) continue;
    ScoreCurve(
        nWL, p, iRun, start[p - 1], cutoff[p - 1], squared, [&](int32_t i, int32_t w) { return hat(i, w, slot); },
        [&](int32_t i, int32_t w) { return obsTable(i, w, p, iRun); }, sum, count, weightSum);
  }

  ALLOCSTATUS_CHECK(diff.deallocate(), 1196);
  if (own.allocated()) ALLOCSTATUS_CHECK(own.deallocate(), 1200);
  return 0;
}
