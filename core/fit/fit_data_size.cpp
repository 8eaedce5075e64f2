// Sizing and allocation of a fit's run-data arrays.
#include "core/fit/fit_data_size.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/values/cell_data_summary.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/ext_coeff_reference.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/cell_data_fetch.h"
#include "core/data/services/fit_screen_services.h"
#include "core/data/services/run_data_services.h"
#include "core/data/text/record_text.h"
#include "core/dcdt/dcdt_arrays.h"

namespace FITDATA {
namespace {

using brunvel::AllocatableArray;

// Every extent is its count, or 0 when the count is negative.
int64_t Extent(int64_t count) { return std::max<int64_t>(count, 0); }

template <class Array, class... Extents>
void Allocate(Array& array, int32_t code, std::string_view name, Extents... extents) {
  ALLOCSTATUS_CHECK_NAMED(array.allocate(Extent(extents)...), code, name);
}

template <class Array>
void Release(Array& array, int32_t code) {
  if (array.allocated()) ALLOCSTATUS_CHECK_NAMED(array.deallocate(), code, "");
}

// Reads the header counts of every run; false (with status, the run and the
// reader's code) when one cannot be read. The reader has told its reason in
// its own box, listing every file that failed alike, and the fit's end names
// the run, its file and the code on the fit screen; a box of the fit's own
// would tell the same failure twice.
bool RunSummariesRead(int32_t& status, int32_t& fitRangePoints, CELLDATA::CELLDATASUMMARY& summary) {
  const auto& read = brunvel::runDataServices().cellDataFileSummaryRead;
  const int32_t runs = RUNINFO::NRUNS.load(std::memory_order_relaxed);
  for (int32_t run = 1; run <= std::min(runs, brunvel::kMaxRuns); ++run) {
    const std::string path = brunvel::RecordText(RUNINFO::CELLDATAFILEPATH(run).view());
    int32_t code = CELLDATA::kFetchNoReader;
    if (read) read(code, path.c_str(), static_cast<int32_t>(path.size()), summary);
    if (code != 0) {
      status = kSummaryUnreadable;
      SIZINGFAILEDRUN = run;
      SIZINGREADCODE = code;
      return false;
    }
    RUNINFO::NSCANS(run) = summary.NTIMES;
    fitRangePoints = std::max(fitRangePoints, summary.MENISCUSTOBASE);
    SCANDATA::MAXSCANS = std::max(SCANDATA::MAXSCANS, summary.NTIMES);
    SCANDATA::MAXRADII = std::max(SCANDATA::MAXRADII, summary.MAXPOINTS);
    SCANDATA::MAXWAVELENGTHS = std::max(SCANDATA::MAXWAVELENGTHS, RUNINFO::NWL(run));
  }
  return true;
}

bool WithinCapacity() {
  return SCANDATA::MAXRUNS <= brunvel::kMaxRuns && SCANDATA::MAXSCANS <= brunvel::kMaxScans &&
         SCANDATA::MAXRADII <= kMaxPointsPerScan && SCANDATA::MAXWAVELENGTHS <= kMaxWavelengthsPerRun &&
         FITINFO::RRSIZE <= kMaxPointsPerScan;
}

void ObservedArraysAllocate(int32_t nCurves) {
  const int32_t points = SCANDATA::MAXRADII;
  const int32_t wavelengths = SCANDATA::MAXWAVELENGTHS;
  const int32_t runs = SCANDATA::MAXRUNS;
  if (FITINFO::EQUILIBRIUMFIT == 0) {
    Allocate(SCANDATA::OBS, 1, "OBS", points, wavelengths, nCurves, runs);
    Allocate(SCANDATA::RESIDPLOT, 2, "RESIDPLOT", points, wavelengths, nCurves, runs);
    Allocate(SCANDATA::WT, 3, "WT", points, wavelengths, nCurves, runs);
  } else {
    const int32_t scans = SCANDATA::MAXSCANS;
    Allocate(SCANDATA::SCANSEQ, 61, "SCANSEQ", points, wavelengths, scans, runs);
    Allocate(CLAVERIEINFO::SCANSEQHAT, 62, "SCANSEQHAT", points, wavelengths, scans, runs);
    Allocate(SCANDATA::WT, 4, "WT", points, wavelengths, scans, runs);
    Allocate(SCANDATA::RESIDPLOT, 19, "RESIDPLOT", points, wavelengths, scans, runs);
  }
  Allocate(SCANDATA::RADII, 5, "RADII", points, nCurves, runs);
  Allocate(SCANDATA::WAVELENGTHS, 63, "WAVELENGTHS", wavelengths, runs);
}

void RunTablesAllocate() {
  const int32_t species = COMMON_SPECIES::NSPECIES;
  const int32_t wavelengths = SCANDATA::MAXWAVELENGTHS;
  const int32_t runs = SCANDATA::MAXRUNS;
  Release(COMMON_SPECIES::EXTCOEFF, 1192);
  Allocate(COMMON_SPECIES::EXTCOEFF, 56, "EXTCOEFF", species, wavelengths, runs);
  COMMON_SPECIES::EXTCOEFF.fill(3e10);
  // No coefficient of the new fit has come from an equation yet.
  SIMULATEDOUTPUT::EXTCOEFFDERIVED.fill(0);
  // Filled by the spectrum step: each species' coefficient at the reference wavelength.
  Release(COMMON_SPECIES::EXTCOEFFREF, 1193);
  Allocate(COMMON_SPECIES::EXTCOEFFREF, 57, "EXTCOEFFREF", species);
  Release(SCANDATA::DECONSPECIES, 2316);
  Allocate(SCANDATA::DECONSPECIES, 119, "DECONSPECIES", species);
  Release(SCANDATA::WLSTDDEV, 1231);
  Allocate(SCANDATA::WLSTDDEV, 91, "WLSTDDEV", wavelengths, runs);
  Release(SCANDATA::SIM, 1141);
  Allocate(SCANDATA::SIM, 6, "SIM", FITINFO::RRSIZE, wavelengths, SCANDATA::MAXSCANS, runs);
}

// The column of every run into which the fetch copies the run's wavelengths
// to read (WLFITTEMP), as long as the longest list; without it no point of a
// run would be read.
void WavelengthFlagsAllocate(int32_t runs) {
  int64_t entries = std::max(SCANDATA::MAXWAVELENGTHS, 1);
  const auto& lists = RUNINFO::WLFITTEMP;
  if (lists.allocated())
    for (int64_t run = lists.lbound(1); run <= lists.ubound(1); ++run)
      if (lists(run).WAVELENGTHS.allocated()) entries = std::max(entries, lists(run).WAVELENGTHS.size());
  Release(RUNINFO::WAVELENGTHFLAGS, 1201);
  Allocate(RUNINFO::WAVELENGTHFLAGS, 63, "WAVELENGTHFLAGS", entries, runs);
}

// The run reading's buffers: radius (point, scan), value and weight (point,
// wavelength, scan); a simulation builds its runs without them.
void ReadBuffersAllocate(int32_t pointsPerScan) {
  if (FITINFO::SIMULATION != 0) return;
  Release(CELLDATA::R_XL, 1043);
  Release(CELLDATA::Y_XL, 1044);
  Release(CELLDATA::W_XL, 1045);
  const int32_t wavelengths = SCANDATA::MAXWAVELENGTHS;
  const int32_t scans = SCANDATA::MAXSCANS;
  Allocate(CELLDATA::R_XL, 10, "r_xl", pointsPerScan, scans);
  Allocate(CELLDATA::Y_XL, 8, "y_xl", pointsPerScan, wavelengths, scans);
  Allocate(CELLDATA::W_XL, 9, "w_xl", pointsPerScan, wavelengths, scans);
  const int32_t runs = SCANDATA::MAXRUNS;
  WavelengthFlagsAllocate(runs);
  bool anySyntheticBoundary = false;
  for (int32_t run = 1; run <= runs; ++run) anySyntheticBoundary |= RUNINFO::SBSTART(run) != 0;
  if (anySyntheticBoundary) SBDataAllocate(pointsPerScan, runs);
}

void DcdtSaveConcAllocate() {
  const auto& listed = DATAXFERCONTROL::XF_DCDTINMIN;
  SCANDATA::DCDTINMIN.COUNT = std::clamp(listed.COUNT, 0, 8);
  for (int32_t k = 1; k <= 8; ++k) SCANDATA::DCDTINMIN.ENTRIES(k) = listed.ENTRY(k);
  Release(SCANDATA::DCDTSAVECONC, 1142);
  if (SCANDATA::DCDTINMIN.COUNT > 0)
    Allocate(SCANDATA::DCDTSAVECONC, 7, "DCDTSAVECONC", SCANDATA::MAXRADII, SCANDATA::DCDTINMIN.COUNT,
             COMMON_SPECIES::NSPECIES, SCANDATA::MAXRUNS);
}

}  // namespace

std::string RunsOfCellDataFile(int32_t run) {
  const int32_t runs = std::min(RUNINFO::NRUNS.load(std::memory_order_relaxed), brunvel::kMaxRuns);
  if (run < 1 || run > runs) return "run " + std::to_string(run);
  const std::string path = brunvel::RecordText(RUNINFO::CELLDATAFILEPATH(run).view());
  std::vector<int32_t> naming;
  for (int32_t other = 1; other <= runs; ++other)
    if (brunvel::RecordText(RUNINFO::CELLDATAFILEPATH(other).view()) == path) naming.push_back(other);
  if (naming.size() == 1) return "run " + std::to_string(run);
  if (naming.back() - naming.front() + 1 == static_cast<int32_t>(naming.size()))
    return "runs " + std::to_string(naming.front()) + " to " + std::to_string(naming.back());
  std::string text = "runs " + std::to_string(naming.front());
  for (size_t k = 1; k < naming.size(); ++k)
    text += (k + 1 == naming.size() ? " and " : ", ") + std::to_string(naming[k]);
  return text;
}

void FITDATA_SIZE(int32_t& status, int32_t& fitRangePoints, int32_t& pointsPerScan, int32_t& nCurves,
                  AllocatableArray<float, 3>& work1, AllocatableArray<float, 3>& work2) {
  status = 0;
  SIZINGFAILEDRUN = 0;
  SIZINGREADCODE = 0;
  CELLDATA::CELLDATASUMMARY summary{};
  int32_t equilibrium = FITINFO::EQUILIBRIUMFIT;
  if (FITINFO::SIMULATION == 0) {
    fitRangePoints = 0;
    SCANDATA::MAXRADII = 0;
    SCANDATA::MAXSCANS = 0;
    SCANDATA::MAXWAVELENGTHS = 0;
    if (!RunSummariesRead(status, fitRangePoints, summary)) return;
    equilibrium = summary.FLAGS & 1;
  } else {
    SCANDATA::MAXRADII = FITINFO::RRSIZE;
    SCANDATA::MAXSCANS = DATAXFERCONTROL::XF_TOTALSCANS;
    SCANDATA::MAXWAVELENGTHS = RUNINFO::NWL(1);
  }
  pointsPerScan = SCANDATA::MAXRADII;
  SCANDATA::MAXRUNS = RUNINFO::NRUNS.load(std::memory_order_relaxed);
  FITINFO::EQUILIBRIUMFIT = equilibrium;
  nCurves = equilibrium != 0 ? SCANDATA::MAXSCANS : std::max(1, SCANDATA::MAXSCANS / 2);
  if (!WithinCapacity()) {
    // Recorded as an allocation failure at the first array's code, so the
    // fit stops with the driver's memory message.
    ALLOCSTATUS_CHECK_NAMED(AllocatableArray<double, 1>::kStatusNoMemory, equilibrium != 0 ? 61 : 1,
                            "more data than a fit can hold");
    status = kBeyondCapacity;
    return;
  }

  // The interface drops the addresses of the old arrays before they go.
  const bool kineticCalculator = FITINFO::KINETICCALCULATOR.load(std::memory_order_relaxed) != 0;
  if (!kineticCalculator) brunvel::FitDataSizesSet(nullptr, nullptr, 0, 0, 0);
  SCANDATA::SCANARRAYSFREE();

  Release(work1, 1046);
  Release(work2, 1047);
  const int32_t wavelengths = SCANDATA::MAXWAVELENGTHS;
  Allocate(work1, 17, "work1", pointsPerScan, SCANDATA::MAXSCANS, wavelengths);
  Allocate(work2, 18, "work2", pointsPerScan, SCANDATA::MAXSCANS, wavelengths);
  ObservedArraysAllocate(nCurves);
  RunTablesAllocate();
  ReadBuffersAllocate(pointsPerScan);
  DcdtSaveConcAllocate();

  if (!kineticCalculator) {
    const double* observed = equilibrium != 0 ? SCANDATA::SCANSEQ.data() : SCANDATA::OBS.data();
    brunvel::FitDataSizesSet(observed, SCANDATA::RADII.data(), SCANDATA::MAXRADII, nCurves, wavelengths);
  }
}

}  // namespace FITDATA
