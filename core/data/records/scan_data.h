// SCANDATA: the extents of the experimental scan array of a fit and the
// per-run tables of scan-pair differences and scan sequences.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"

namespace SCANDATA {

using brunvel::Dim1;
using brunvel::FixedArray;

inline int32_t MAXRADII;        // most points of any scan of the fit's runs
inline int32_t MAXWAVELENGTHS;  // most wavelength columns of any run (1: single wavelength)
inline int32_t MAXSCANS;        // most scans of any run
inline int32_t MAXRUNS;         // runs for which the scan arrays are sized
// (point, wavelength, scan, run): the experimental value, allocated when the
// run data are sized.
inline brunvel::AllocatableArray<double, 4> SCANSEQ;
// (point, wavelength, scan, run): the simulated signal on the simulation grid
// (velocity runs), allocated when the run data are sized.
inline brunvel::AllocatableArray<double, 4> SIM;
// The scan pairs whose simulated concentrations the minimum files list
// (control-file key "dcdtInMin"): a count and its entries; an entry p > 0
// names the pair (p, p + NSCANS/2), −1 the middle pair, −2 the last pair.
struct DCDTINMINTYPE {
  int32_t COUNT;
  FixedArray<int32_t, Dim1(8)> ENTRIES;
};
inline DCDTINMINTYPE DCDTINMIN;
// (point, list slot, species, run): the first scan's concentrations of a
// listed pair minus the second's; allocated when the list is not empty.
inline brunvel::AllocatableArray<double, 4> DCDTSAVECONC;
// Per scan pair and run: smallest and largest difference between the pair's
// scans within the fit range, and the points where they were found.
inline FixedArray<float, Dim1(brunvel::kMaxScanPairs), Dim1(brunvel::kMaxRuns)> DCDTMIN;
inline FixedArray<float, Dim1(brunvel::kMaxScanPairs), Dim1(brunvel::kMaxRuns)> DCDTMAX;
// Per scan sequence and run: its lower and upper value.
inline FixedArray<float, Dim1(brunvel::kMaxScanSequences), Dim1(brunvel::kMaxRuns)> SCANSEQMIN;
inline FixedArray<float, Dim1(brunvel::kMaxScanSequences), Dim1(brunvel::kMaxRuns)> SCANSEQMAX;

// Not listed by the state dump.
inline FixedArray<int32_t, Dim1(brunvel::kMaxScanPairs), Dim1(brunvel::kMaxRuns)> DCDTMINAT;
inline FixedArray<int32_t, Dim1(brunvel::kMaxScanPairs), Dim1(brunvel::kMaxRuns)> DCDTMAXAT;

}  // namespace SCANDATA
