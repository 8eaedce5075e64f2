// Core fields that only the control-file hand-over fills and that belong to no
// older record: the synthetic boundary and extinction-coefficient files of each
// run, the simulation's output names, the developer values, the display block
// of the fit screen, the dc/dt entries of the minimum files and the thread cap.
// Written on the fit thread before the fit driver starts; read by the driver.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/run_info.h"
#include "core/data/text/fixed_text.h"

namespace RUNINFO {

using brunvel::Logical;

// Synthetic boundary of each run: the scan (from 1) that holds it, or the
// stored negative code (-1 none, -2 scan file, -3 concentration file); and
// whether the run starts from that loading (-1) or from a uniform one (0),
// which the fit's data read, the run simulators and the report read.
inline PerRun<int32_t> SBSCAN;
inline PerRun<int32_t> SBSTART;
inline PerRun<FixedText<260>> SYNBNDYINITPATH;    // initial-concentration file (codes -2, -3), with its NUL
inline Logical SBPERCELL;                         // fractions fitted per run rather than per component
// Fractions of the synthetic boundary, (component, run).
template <class T>
using PerComponentAndRun = FixedArray<T, Dim1(brunvel::kMaxComponents), Dim1(kMaxRuns)>;
inline PerComponentAndRun<double> SYNBNDYFRAC, SYNBNDYFRACLO, SYNBNDYFRACHI, SYNBNDYFRACFSTATCL;
inline PerComponentAndRun<Logical> SYNBNDYFRAC_FIT;
// Extinction-coefficient file of each species in each run, and the noise spectrum.
inline FixedArray<FixedText<261>, Dim1(brunvel::kMaxSpecies), Dim1(kMaxRuns)> EXTCOEFFPATH;
inline FixedText<261> NOISESPECTRUMPATH;
inline PerRun<int32_t> NWL;                       // wavelengths to fit of each run

}  // namespace RUNINFO

namespace FITINFO {

// Simulation outputs beyond SIMULATIONWRITESABR and SIMULATIONWRITESSCANS; the
// name of the simulated cell data file is SIMABRNAME.
inline Logical SIMULATIONWRITESCONTROL;
inline Logical SIMULATIONABRCOMPRESSED;
inline FixedText<260> SIMULATIONABRDIR;           // folder of the simulated cell data file, with its separator
inline int64_t SIMULATIONTIME;                    // time stamp of the simulated run, seconds since 1970
// Developer values; they reach the core only in developer mode.
inline FixedArray<double, Dim1(6)> DEVELOPERPARAMS;
inline FixedArray<FixedText<260>, Dim1(3)> DEVELOPERPATHS;  // each with its NUL
// The control data's display block from maxRunsToPlot on, copied unchanged.
struct PLOTSETTINGSTYPE {
  int32_t MAXRUNSTOPLOT;
  Logical MAXIMIZEFITWINDOW;
  Logical LABELPLOTS;
  int32_t GRIDTYPEX, GRIDTYPEY;
  FixedArray<int32_t, Dim1(7)> PLOTCOLORS;
  FixedArray<int32_t, Dim1(6)> LABELCOLORS;
  FixedArray<int32_t, Dim1(4)> POINTSIZE;
  FixedArray<int32_t, Dim1(2)> CALCCURVEWIDTH;
  FixedText<20> PARAMFMT;
};
inline PLOTSETTINGSTYPE XF_PLOTSETTINGS;

}  // namespace FITINFO

namespace DATAXFERCONTROL {

// The dc/dt entries that the minimum files carry: a count and up to 8 entries
// numbered as the control file writes them.
struct DCDTINMINTYPE {
  int32_t COUNT;
  FixedArray<int32_t, Dim1(8)> ENTRY;
};
inline DCDTINMINTYPE XF_DCDTINMIN;

}  // namespace DATAXFERCONTROL

// The fit's threads: the cap the developer may set on the threads of the
// parallel loops (OMPTHREADCAP) and the most threads the machine offers.
namespace PARALLELINFO {

inline int32_t MAXTHREADCOUNT = 1;                // set by the fit driver
inline int32_t OMPTHREADCAP = 0;                  // 0: no cap

}  // namespace PARALLELINFO
