// RUNINFO: one entry per run of the current fit (geometry, speeds, scan counts
// and times, solvent, the run's texts) and the arrays whose size the interface
// decides when it hands a control file or a cell over to the core.
// A fit of fewer runs uses the first entries; the rest keep older values and
// are not read. A two-index field (scan, run) is indexed scan first.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"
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

// Read by the interface thread while a fit runs.
inline std::atomic<int32_t> NRUNS;                  // runs of the fit, 1..32
inline PerRun<int32_t> NPOINTSCALC;                 // radial points calculated for each run
inline PerRun<int32_t> NSCANS;                      // scans of each run
inline PerScanAndRun<int32_t> NPOINTSEXP;           // experimental points of each scan
inline PerScanAndRun<int32_t> NSTART;               // first fitted point of each scan
inline PerScanAndRun<int32_t> NCUTOFF;              // last fitted point of each scan
inline PerRun<double> RM;                           // meniscus radius
inline PerRun<double> RB;                           // cell-base radius
inline PerRun<double> RPM;                          // rotor speed, revolutions per minute
inline PerRun<double> YOFFSET;                      // baseline offset
inline PerRun<double> RRANGE0;                      // lower radius of the range to fit
inline PerRun<double> RRANGE1;                      // upper radius of the range to fit
inline PerScanAndRun<double> OMSQT;                 // omega-squared-t of each scan
inline PerRun<double> TAVG;                         // average temperature
inline PerRun<double> OMEGASQ;                      // squared angular velocity, (2·π·rpm/60)², rad²/s²
inline PerRun<double> WAVELENGTHNM;                 // wavelength, nanometres
inline PerRun<int32_t> NWAVELENGTHS;                // signal columns (wavelengths) of each run
inline PerRun<double> DENSITY;                      // solvent density
inline PerRun<double> VISCOSITYRATIO;               // solvent viscosity ratio
inline PerRun<FixedText<260>> CELLDATAFILEPATH;     // path of the run's cell data file
inline PerRun<FixedText<85>> RUNDESCRIPTION;        // description of the run
inline PerRun<FixedText<8>> RUNDATE;                // date of the run
inline PerRun<FixedText<6>> RUNTIME;                // time of day of the run
// The multi-wavelength format of each run, 0 single wavelength: the cell-data
// read sets it from the run's file, the hand-over for a simulated run.
inline PerRun<int32_t> ISMULTIWL;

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

// Interface-sized arrays, all unallocated at start-up and indexed from 1; set
// by the routines of run_model_arrays.h.
inline AllocatableArray<RUNRECORDTYPE, 2> RUNRECORDS;  // (n, m), set by RUNRECORDS_SET
inline AllocatableArray<int32_t, 2> WAVELENGTHFLAGS;   // (entries, runs): wavelength columns to read
inline AllocatableArray<WLFITTEMPTYPE, 1> WLFITTEMP;   // per run of the job: its wavelength list
inline int32_t NWAVELENGTHFLAGS;                       // n of the last WAVELENGTHFLAGS_SET

// NRUNS = 1 and blank description, date and time of every run.
void RUNINFO_CLEAR();

// With keep zero frees WLFITTEMP with every list in it; otherwise does nothing.
void WLFITTEMP_FREE(const int32_t& keep);

}  // namespace RUNINFO
