// RUNINFO: one entry per run of the current fit (geometry, speeds, scan counts
// and times, solvent, the run's texts) and the arrays a job sizes on its
// worker: the control file's hand-over on the fit thread, the WDA's and
// Quorbin's set-ups on theirs.
// A fit of fewer runs uses the first entries; the rest hold what the job gate
// reset them to, unread. A two-index field (scan, run) is indexed scan first.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace RUNINFO {

using brunvel::AllocatableArray;
using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::FixedText;
using brunvel::kMaxRuns;
using brunvel::kMaxScans;

template <class T>
using PerRun = FixedArray<T, Dim1(kMaxRuns)>;
template <class T>
using PerScanAndRun = FixedArray<T, Dim1(kMaxScans), Dim1(kMaxRuns)>;

// One entry of RUNRECORDS: the schedule of a simulated run as the control
// data hold it. The Claverie simulation adds the two delays to its elapsed time.
struct RUNRECORDTYPE {
  int32_t POSITION;
  int32_t WAVELENGTH;
  float DELAY0;
  float DELAY1;
};
static_assert(sizeof(RUNRECORDTYPE) == 16, "four 32-bit words, as the interface hands them over");

// The wavelengths of one run to fit.
struct WLFITTEMPTYPE {
  AllocatableArray<int16_t, 1> WAVELENGTHS;
};

struct RunInfoRecords {
  // Read by the interface thread while a fit runs.
  std::atomic<int32_t> NRUNS;                  // runs of the fit, 1..32
  PerRun<int32_t> NPOINTSCALC;                 // radial points calculated for each run
  PerRun<int32_t> NSCANS;                      // scans of each run
  PerScanAndRun<int32_t> NPOINTSEXP;           // experimental points of each scan
  PerScanAndRun<int32_t> NSTART;               // first fitted point of each scan
  PerScanAndRun<int32_t> NCUTOFF;              // last fitted point of each scan
  PerRun<double> RM;                           // meniscus radius
  PerRun<double> RB;                           // cell-base radius
  PerRun<double> RPM;                          // rotor speed, revolutions per minute
  PerRun<double> YOFFSET;                      // baseline offset
  PerRun<double> RRANGE0;                      // lower radius of the range to fit
  PerRun<double> RRANGE1;                      // upper radius of the range to fit
  PerScanAndRun<double> OMSQT;                 // omega-squared-t of each scan
  PerRun<double> TAVG;                         // average temperature
  PerRun<double> OMEGASQ;                      // squared angular velocity, (2·π·rpm/60)², rad²/s²
  PerRun<double> WAVELENGTHNM;                 // wavelength, nanometres
  PerRun<int32_t> NWAVELENGTHS;                // signal columns (wavelengths) of each run
  PerRun<double> DENSITY;                      // solvent density
  PerRun<double> VISCOSITYRATIO;               // solvent viscosity ratio
  PerRun<FixedText<260>> CELLDATAFILEPATH;     // path of the run's cell data file
  PerRun<FixedText<85>> RUNDESCRIPTION;        // description of the run
  PerRun<FixedText<8>> RUNDATE;                // date of the run
  PerRun<FixedText<6>> RUNTIME;                // time of day of the run
  // The multi-wavelength format of each run, 0 single wavelength: the cell-data
  // read sets it from the run's file, the hand-over for a simulated run.
  PerRun<int32_t> ISMULTIWL;
  // Arrays a job sizes, all unallocated at start-up and indexed from 1; set
  // by the routines of run_model_arrays.h.
  AllocatableArray<RUNRECORDTYPE, 2> RUNRECORDS;  // (n, m), set by RUNRECORDS_SET
  AllocatableArray<int32_t, 2> WAVELENGTHFLAGS;   // (entries, runs): wavelength columns to read
  AllocatableArray<WLFITTEMPTYPE, 1> WLFITTEMP;   // per run of the job: its wavelength list
  int32_t NWAVELENGTHFLAGS;                       // n of the last WAVELENGTHFLAGS_SET
};
inline constinit RunInfoRecords theRunInfoRecords{};
inline const bool theRunInfoRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob | brunvel::kWdaJob | brunvel::kQuorbinJob | brunvel::kDeconvolutionJob,
                              [] { brunvel::RecordsToInitial(theRunInfoRecords); });
// The module's names, each a field of theRunInfoRecords.
inline auto& NRUNS = theRunInfoRecords.NRUNS;
inline auto& NPOINTSCALC = theRunInfoRecords.NPOINTSCALC;
inline auto& NSCANS = theRunInfoRecords.NSCANS;
inline auto& NPOINTSEXP = theRunInfoRecords.NPOINTSEXP;
inline auto& NSTART = theRunInfoRecords.NSTART;
inline auto& NCUTOFF = theRunInfoRecords.NCUTOFF;
inline auto& RM = theRunInfoRecords.RM;
inline auto& RB = theRunInfoRecords.RB;
inline auto& RPM = theRunInfoRecords.RPM;
inline auto& YOFFSET = theRunInfoRecords.YOFFSET;
inline auto& RRANGE0 = theRunInfoRecords.RRANGE0;
inline auto& RRANGE1 = theRunInfoRecords.RRANGE1;
inline auto& OMSQT = theRunInfoRecords.OMSQT;
inline auto& TAVG = theRunInfoRecords.TAVG;
inline auto& OMEGASQ = theRunInfoRecords.OMEGASQ;
inline auto& WAVELENGTHNM = theRunInfoRecords.WAVELENGTHNM;
inline auto& NWAVELENGTHS = theRunInfoRecords.NWAVELENGTHS;
inline auto& DENSITY = theRunInfoRecords.DENSITY;
inline auto& VISCOSITYRATIO = theRunInfoRecords.VISCOSITYRATIO;
inline auto& CELLDATAFILEPATH = theRunInfoRecords.CELLDATAFILEPATH;
inline auto& RUNDESCRIPTION = theRunInfoRecords.RUNDESCRIPTION;
inline auto& RUNDATE = theRunInfoRecords.RUNDATE;
inline auto& RUNTIME = theRunInfoRecords.RUNTIME;
inline auto& ISMULTIWL = theRunInfoRecords.ISMULTIWL;
inline auto& RUNRECORDS = theRunInfoRecords.RUNRECORDS;
inline auto& WAVELENGTHFLAGS = theRunInfoRecords.WAVELENGTHFLAGS;
inline auto& WLFITTEMP = theRunInfoRecords.WLFITTEMP;
inline auto& NWAVELENGTHFLAGS = theRunInfoRecords.NWAVELENGTHFLAGS;

// NRUNS = 1 and blank description, date and time of every run.
void RUNINFO_CLEAR();

// With keep zero frees WLFITTEMP with every list in it; otherwise does nothing.
void WLFITTEMP_FREE(const int32_t& keep);

}  // namespace RUNINFO
