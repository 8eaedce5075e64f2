// SCANDATA: the extents of the experimental scan array of a fit and the
// per-run tables of scan-pair differences and scan sequences.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"

namespace SCANDATA {

using brunvel::Dim1;
using brunvel::FixedArray;

// The scan pairs whose simulated concentrations the minimum files list
// (control-file key "dcdtInMin"): a count and its entries; an entry p > 0
// names the pair (p, p + NSCANS/2), −1 the middle pair, −2 the last pair.
struct DCDTINMINTYPE {
  int32_t COUNT;
  FixedArray<int32_t, Dim1(8)> ENTRIES;
};

struct ScanDataRecords {
  int32_t MAXRADII;        // most points of any scan of the fit's runs
  int32_t MAXWAVELENGTHS;  // most wavelength columns of any run (1: single wavelength)
  int32_t MAXSCANS;        // most scans of any run
  int32_t MAXRUNS;         // runs for which the scan arrays are sized
  // (point, wavelength, scan, run): the experimental value, allocated when the
  // run data are sized.
  brunvel::AllocatableArray<double, 4> SCANSEQ;
  // (point, wavelength, scan, run): the simulated signal on the simulation grid
  // (velocity runs), allocated when the run data are sized.
  brunvel::AllocatableArray<double, 4> SIM;
  DCDTINMINTYPE DCDTINMIN;
  // (point, list slot, species, run): the first scan's concentrations of a
  // listed pair minus the second's; allocated when the list is not empty.
  brunvel::AllocatableArray<double, 4> DCDTSAVECONC;
  // Per scan pair and run: smallest and largest difference between the pair's
  // scans within the fit range, and the points where they were found.
  FixedArray<float, Dim1(brunvel::kMaxScanPairs), Dim1(brunvel::kMaxRuns)> DCDTMIN;
  FixedArray<float, Dim1(brunvel::kMaxScanPairs), Dim1(brunvel::kMaxRuns)> DCDTMAX;
  // Per scan sequence and run: its lower and upper value.
  FixedArray<float, Dim1(brunvel::kMaxScanSequences), Dim1(brunvel::kMaxRuns)> SCANSEQMIN;
  FixedArray<float, Dim1(brunvel::kMaxScanSequences), Dim1(brunvel::kMaxRuns)> SCANSEQMAX;
  // Not listed by the state dump.
  FixedArray<int32_t, Dim1(brunvel::kMaxScanPairs), Dim1(brunvel::kMaxRuns)> DCDTMINAT;
  FixedArray<int32_t, Dim1(brunvel::kMaxScanPairs), Dim1(brunvel::kMaxRuns)> DCDTMAXAT;
};
inline constinit ScanDataRecords theScanDataRecords{};
inline const bool theScanDataRecordsJoined = brunvel::RecordFamilyJoin(
    brunvel::kFitJob | brunvel::kQuorbinJob, [] { brunvel::RecordsToInitial(theScanDataRecords); });
// The module's names, each a field of theScanDataRecords.
inline auto& MAXRADII = theScanDataRecords.MAXRADII;
inline auto& MAXWAVELENGTHS = theScanDataRecords.MAXWAVELENGTHS;
inline auto& MAXSCANS = theScanDataRecords.MAXSCANS;
inline auto& MAXRUNS = theScanDataRecords.MAXRUNS;
inline auto& SCANSEQ = theScanDataRecords.SCANSEQ;
inline auto& SIM = theScanDataRecords.SIM;
inline auto& DCDTINMIN = theScanDataRecords.DCDTINMIN;
inline auto& DCDTSAVECONC = theScanDataRecords.DCDTSAVECONC;
inline auto& DCDTMIN = theScanDataRecords.DCDTMIN;
inline auto& DCDTMAX = theScanDataRecords.DCDTMAX;
inline auto& SCANSEQMIN = theScanDataRecords.SCANSEQMIN;
inline auto& SCANSEQMAX = theScanDataRecords.SCANSEQMAX;
inline auto& DCDTMINAT = theScanDataRecords.DCDTMINAT;
inline auto& DCDTMAXAT = theScanDataRecords.DCDTMAXAT;

}  // namespace SCANDATA
