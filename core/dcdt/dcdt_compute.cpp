// The radial grid runs from the smallest meniscus to the largest cell base of
// the run's speed stages, r(i) = rMin + (i - 1)(rMax - rMin)/(n - 1) with its
// last point exact. A scan's time is its recorded omega^2 t over the square of
// its own angular velocity; pair k joins selected scan k with scan
// k + nScansToFit/2, and the s* grid and the middle pair's conversion are
// built once before the wavelengths run.
#include "core/dcdt/dcdt_compute.h"

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "core/data/numerics/integrals.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/fit_info.h"
#include "core/data/services/log_services.h"
#include "core/data/services/progress_services.h"
#include "core/data/services/prompt_services.h"
#include "core/data/text/fortran_format.h"
#include "core/dcdt/dcdt_arrays.h"
#include "core/dcdt/dcdt_listing.h"
#include "core/dcdt/dcdt_results.h"
#include "core/dcdt/listing_ranges.h"
#include "core/dcdt/scan_interpolation.h"
#include "core/dcdt/sstar_interpolation.h"

using namespace DCDT;

namespace {

constexpr double kUnknownBase = 7.2;  // cm, taken for a cell base that was not recorded

void ProgressPost(int32_t lParam) {
  const auto& post = brunvel::progressServices().dcdtProgressPost;
  if (post) post(2, lParam);
}

// Shows why the computation stopped and gives its status back.
int32_t Refuse(int32_t status, const std::string& text) {
  brunvel::CoreMessageShow(brunvel::PromptIcon::Error, text, "dc/dt computation");
  return status;
}

// The speed stage a 0-based scan belongs to: the last stage that starts at or before it.
int32_t StageOfScan(const brunvel::DcdtCellHeader& header, int32_t scan) {
  int32_t stage = 0;
  for (int32_t s = 1; s < header.nSpeeds; ++s)
    if (header.firstScan[s] <= scan) stage = s;
  return stage;
}

// Why a stage the analysis needs cannot be analysed; a run of several stages
// names the stage and its speed.
std::string MeniscusMissingText(int32_t stage, int32_t stages, int32_t rpm) {
  const std::string where = stages < 2 ? std::string()
                                       : " at speed " + std::to_string(stage + 1) + " of " + std::to_string(stages) +
                                             " (" + std::to_string(rpm) + " rpm), whose scans this analysis uses";
  return "This cell data file has not had the meniscus located" + where +
         ", or the selected meniscus is invalid.\n\nUse the main menu \"Preprocess centrifuge data\" option to do so "
         "before doing dc/dt analysis.";
}

// The first failure of the parallel wavelength loop, with where it happened.
struct LoopFailure {
  std::atomic<bool> raised{false};
  int32_t status = 0;
  int32_t scan = 0;        // 1-based selected scan
  int32_t wavelength = 0;  // 1-based column

  void Raise(int32_t s, int32_t k, int32_t w) {
    bool expected = false;
    if (raised.compare_exchange_strong(expected, true)) {
      status = s;
      scan = k;
      wavelength = w;
    }
  }
};

// The listing of wavelength w's points as read: the output header, its
// "Original data" line and, with bit 1 of the switch, each scan's listed points.
std::string RawPointsListing(int32_t w, int32_t nScansToFit, const int32_t* pointCounts) {
  std::string text = brunvel::DcdtListingHeader() + "Original data  iWavelengthF = " + std::to_string(w) +
                     " nScansToFit = " + std::to_string(nScansToFit) + "\n";
  if ((dumpDcdtData & 1) == 0) return text;
  for (int32_t k = 1; k <= nScansToFit; ++k) {
    const int32_t n = pointCounts[k - 1];
    text += "iScanToFit = " + std::to_string(k) + "  nPoints = " + std::to_string(n) + "\n";
    text += brunvel::ListedHeading("r_xl") + brunvel::ListedHeading("y_xl") + "\n";
    const brunvel::ListRanges listed = brunvel::ListRanges::Of(5, 3, 5, n);
    for (int32_t p = 1; p <= n; ++p)
      if (!listed.Skipped(p))
        text += brunvel::ListedNumber(r_xl(p, w, k)) + brunvel::ListedNumber(y_xl(p, w, k)) + "\n";
  }
  return text;
}

// The listing of wavelength w's scans on the radial grid.
std::string InterpolatedScansListing(int32_t w, int32_t nScansToFit, int32_t nRGridPoints, const double* rGrid) {
  std::string text;
  const brunvel::ListRanges listed = brunvel::ListRanges::Of(5, 3, 5, nRGridPoints);
  for (int32_t k = 1; k <= nScansToFit; ++k) {
    text += "Interpolated scans  iScanToFit = " + std::to_string(k) +
            " nRGridPoints = " + std::to_string(nRGridPoints) + "\n";
    text += brunvel::ListedHeading("rGrid(iPoint)") + "scans(iPoint, iScanToFit, iWavelengthF)\n";
    for (int32_t p = 1; p <= nRGridPoints; ++p)
      if (!listed.Skipped(p))
        text += brunvel::ListedNumber(rGrid[p - 1]) + brunvel::ListedNumber(scans(p, k, w)) + "\n";
  }
  return text;
}

}  // namespace

int32_t dcdt_dcdtCompute(const brunvel::CellDataSource* cellData, const int32_t& doWide, const int32_t& flotation,
                         const int32_t& nRGridPoints, int32_t* pointCounts, double* temperatures, int32_t* rpms,
                         double* omegaSqTs, double& omSqTMean, int32_t& nScansToFit, int32_t& secondHalf,
                         double& sedTimeHarmonic, double* rGrid, double& gridStep, const double& deltaSStar,
                         const double& sStarFactor) {
  FITINFO::SIMULATION = 0;
  brunvel::DcdtCellHeader header;
  const int32_t nPointsMax = CellDataMaxPointsGet(cellData, header);
  nScansToFit = CellDataSelectedScanCount(cellData);
  int32_t nWLAlloc = 0, pairs = 0, maxPoints = 0;
  CellDataDimensionsGet(cellData, nWLAlloc, pairs, maxPoints);

  if (nScansToFit < 2 || nScansToFit > brunvel::kDcdtScanRows)
    return Refuse(brunvel::kDcdtTooFewScans, "dc/dt needs at least 2 and at most " +
                                                 std::to_string(brunvel::kDcdtScanRows) + " selected scans; " +
                                                 std::to_string(nScansToFit) + " are selected.");
  if (nRGridPoints < 2 || nRGridPoints > brunvel::kDcdtMaxRGridPoints)
    return Refuse(brunvel::kDcdtBadGrid, "The radial grid of dc/dt needs 2 to " +
                                             std::to_string(brunvel::kDcdtMaxRGridPoints) + " points, not " +
                                             std::to_string(nRGridPoints) + ".");
  if (doWide == 0 && (nDcdtSGridPoints < 2 || nDcdtSGridPoints > brunvel::kDcdtMaxSGridPoints))
    return Refuse(brunvel::kDcdtBadGrid, "The s* grid of dc/dt needs 2 to " +
                                             std::to_string(brunvel::kDcdtMaxSGridPoints) + " points, not " +
                                             std::to_string(nDcdtSGridPoints) + ".");
  if (header.nSpeeds < 1 || header.nSpeeds > brunvel::DcdtCellHeader::kMaxSpeeds)
    return Refuse(brunvel::kDcdtBadGrid, "The cell data hold no rotor-speed stage, so no radial grid can be built.");

  const std::string noMemory = "There is not enough memory for the dc/dt arrays of this run.";
  if (XlDataAllocate(nPointsMax, nWLAlloc, nScansToFit) != 0 || DcdtAllocate(nDcdtSGridPoints, pairs, nWLAlloc) != 0 ||
      ScansAllocate(nRGridPoints, nScansToFit, nWLAlloc) != 0)
    return Refuse(brunvel::kDcdtAllocationFailed, noMemory);

  // The display command is a message of its own, so the display program never
  // takes it as part of the text before it.
  brunvel::CorePipeSend("dcdt_dcdtCompute nWLAlloc = " + brunvel::FortranWrite("(I4)", nWLAlloc));
  brunvel::CorePipeSend("$N!.100");

  // Scan headers, in selection order; the times go to scanTimeDcdt.
  scanTimeDcdt.deallocate();
  if (scanTimeDcdt.allocate(nScansToFit) != 0) return Refuse(brunvel::kDcdtAllocationFailed, noMemory);
  std::vector<int32_t> selected;
  for (int32_t scan = CellDataNextSelectedScan(cellData, -1);
       scan >= 0 && static_cast<int32_t>(selected.size()) < nScansToFit;
       scan = CellDataNextSelectedScan(cellData, scan)) {
    selected.push_back(scan);
    const int32_t k = static_cast<int32_t>(selected.size());
    int32_t seconds = 0, scanNumber = 0;
    double time = 0;
    const int32_t got = CellDataScanGet(cellData, scan + 1, 1, nPointsMax, nullptr, nullptr, nullptr, &rpms[k - 1],
                                        &seconds, &time, &scanNumber, &temperatures[k - 1], &omegaSqTs[k - 1]);
    if (got < 0)
      return Refuse(got, "The values of scan " + std::to_string(scan + 1) + " could not be read (code " +
                             std::to_string(got) + ").");
    if (rpms[k - 1] <= 0 || !(time > 0))
      return Refuse(brunvel::kDcdtScanAtRest, "Scan " + std::to_string(scan + 1) +
                                                  " has no rotor speed or no omega^2 t; dc/dt needs scans taken "
                                                  "while the rotor turns.");
    scanTimeDcdt(k) = time;
  }
  if (static_cast<int32_t>(selected.size()) != nScansToFit)
    return Refuse(brunvel::kDcdtTooFewScans, "The selected scans of the run changed while dc/dt was reading them.");

  // The stages whose scans are analysed set the radial grid; the stage of the
  // last selected scan, whose speed converts dc/dt, gives the reference.
  std::vector<bool> stageUsed(static_cast<size_t>(header.nSpeeds), false);
  std::vector<int32_t> stageRpm(static_cast<size_t>(header.nSpeeds), 0);
  for (size_t k = 0; k < selected.size(); ++k) {
    const size_t stage = static_cast<size_t>(StageOfScan(header, selected[k]));
    stageUsed[stage] = true;
    stageRpm[stage] = rpms[k];
  }
  double rMin = 1e10, rMax = -1e10;
  for (int32_t s = 0; s < header.nSpeeds; ++s) {
    if (!stageUsed[static_cast<size_t>(s)]) continue;
    if (!(header.meniscus[s] > 0))
      return Refuse(brunvel::kDcdtNoMeniscus, MeniscusMissingText(s, header.nSpeeds, stageRpm[static_cast<size_t>(s)]));
    rMin = std::min(rMin, static_cast<double>(header.meniscus[s]));
    rMax = std::max(rMax, header.base[s] < 0 ? kUnknownBase : static_cast<double>(header.base[s]));
  }
  const int32_t referenceStage = StageOfScan(header, selected.back());
  const double meniscus = header.meniscus[referenceStage];
  const double base = header.base[referenceStage] < 0 ? kUnknownBase : header.base[referenceStage];
  if (!(rMax > rMin))
    return Refuse(brunvel::kDcdtBadGrid, "The menisci and cell bases of the run give no radial range.");
  const int32_t knots[2] = {1, nRGridPoints};
  const double ends[2] = {rMin, rMax};
  const int32_t segments = 1;
  DIVIDED_DIFFERENCES(segments, knots, ends, brunvel::ArrayView<double, 1>(rGrid, nRGridPoints), &gridStep);

  // Weights of every wavelength that a thread works on go to that thread's
  // columns of wt, so parallel wavelengths never share them.
  const int32_t slots = std::max(omp_get_max_threads(), 1);
  if (WtAllocate(nRGridPoints, nScansToFit * slots) != 0) return Refuse(brunvel::kDcdtAllocationFailed, noMemory);

  if (doWide == 0) {
    int32_t* first = nullptr;
    if (NScansAllocate(1, first) != 0) return Refuse(brunvel::kDcdtAllocationFailed, noMemory);
    nScans(1) = nScansToFit;
    nScanPairs = nScansToFit / 2;
    iPairSecond = nScanPairs + 1;
    const double omega = brunvel::AngularVelocityFromRpm(rpms[nScansToFit - 1]);
    omegaSqDcdt = omega * omega;
    secondHalf = nScansToFit - nScanPairs;
    if (const int32_t status = DcdtSStarGridSet(flotation, meniscus, base, deltaSStar, sStarFactor); status != 0)
      return Refuse(status, "The s* grid of dc/dt could not be built from these scans and settings.");
  }

  if (dumpDcdtData != 0) brunvel::DcdtListingOpen();
  LoopFailure failure;
  std::atomic<bool> stopped{false};
#pragma omp parallel for schedule(static)
  for (int32_t w = 1; w <= nWLAlloc; ++w) {
    if (failure.raised.load() || stopped.load()) continue;
    if (COMMON_UNCLASSIFIED::STOPWANTED.load() != 0) {
      stopped.store(true);
      continue;
    }
    brunvel::CorePipeSend((w == nWLAlloc ? std::string(".") : std::string("!")) +
                          "dcdt_dcdtCompute w=" + brunvel::FortranWrite("(I4)", w));
    int32_t* column = pointCounts + static_cast<int64_t>(w - 1) * brunvel::kDcdtScanRows;
    bool read = true;
    for (int32_t k = 1; k <= nScansToFit && read; ++k) {
      const int32_t n =
          CellDataScanGet(cellData, selected[static_cast<size_t>(k - 1)] + 1, w, nPointsMax, &r_xl(1, w, k),
                          &y_xl(1, w, k), &w_xl(1, w, k), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
      if (n <= 0) {
        failure.Raise(n < 0 ? n : brunvel::kDcdtScanWithoutPoints, selected[static_cast<size_t>(k - 1)] + 1, w);
        read = false;
      } else {
        column[k - 1] = n;
      }
    }
    if (!read || failure.raised.load()) continue;
    if (dumpDcdtData != 0) brunvel::DcdtListingWrite(RawPointsListing(w, nScansToFit, column));
    float* weights = &wt(1, nScansToFit * omp_get_thread_num() + 1);
    if (const int32_t status = INTERPSCANS(nScansToFit, column, w, weights, nRGridPoints, rGrid); status != 0) {
      failure.Raise(status, 0, w);
      continue;
    }
    if ((dumpDcdtData & 2) != 0)
      brunvel::DcdtListingWrite(InterpolatedScansListing(w, nScansToFit, nRGridPoints, rGrid));
    if (doWide == 0) {
      if (const int32_t status =
              DCDT_SSTARINTERPOLATE(w, nRGridPoints, rGrid, flotation, meniscus, base, deltaSStar, sStarFactor);
          status != 0) {
        failure.Raise(status, 0, w);
        continue;
      }
    }
    ProgressPost(w * 10000 / nWLAlloc);
  }
  brunvel::DcdtListingClose();

  if (failure.raised.load()) {
    const std::string where =
        "scan " + std::to_string(failure.scan) + " at wavelength column " + std::to_string(failure.wavelength);
    if (failure.status == brunvel::kDcdtScanWithoutPoints)
      return Refuse(failure.status, "Selected " + where +
                                        " holds no points; dc/dt needs the points of every "
                                        "selected scan at every wavelength.");
    if (failure.status < 0)
      return Refuse(failure.status,
                    "The points of " + where + " could not be read (code " + std::to_string(failure.status) + ").");
    return Refuse(failure.status, "The scans of wavelength column " + std::to_string(failure.wavelength) +
                                      " could not be placed on the dc/dt grids (code " +
                                      std::to_string(failure.status) + ").");
  }
  if (stopped.load()) return brunvel::kDcdtStopped;

  brunvel::CorePipeSend("$N");
  double sum = 0, inverses = 0;
  for (int32_t k = 1; k <= nScansToFit; ++k) {
    sum += omegaSqTs[k - 1];
    inverses += 1 / scanTimeDcdt(k);
  }
  omSqTMean = sum / nScansToFit;
  sedTimeHarmonic = nScansToFit / inverses;
  XlDataFree();
  return 0;
}
