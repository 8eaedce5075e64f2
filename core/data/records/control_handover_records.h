// Core fields that only the control-file hand-over fills and that belong to no
// older record: the synthetic boundary and extinction-coefficient files of each
// run, the simulation's output names, the developer values, the display block
// of the fit screen, the dc/dt entries of the minimum files and the thread cap.
// Written on the fit thread before the fit driver starts; read by the driver.
#pragma once

#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/run_info.h"
#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace RUNINFO {

using brunvel::Logical;

// Fractions of the synthetic boundary, (component, run).
template <class T>
using PerComponentAndRun = FixedArray<T, Dim1(brunvel::kMaxComponents), Dim1(kMaxRuns)>;

struct RunHandoverRecords {
  // Synthetic boundary of each run: the scan (from 1) that holds it, or the
  // stored negative code (-1 none, -2 scan file, -3 concentration file); and
  // whether the run starts from that loading (-1) or from a uniform one (0),
  // which the fit's data read, the run simulators and the report read.
  PerRun<int32_t> SBSCAN;
  PerRun<int32_t> SBSTART;
  PerRun<FixedText<260>> SYNBNDYINITPATH;    // initial-concentration file (codes -2, -3), with its NUL
  Logical SBPERCELL;                         // fractions fitted per run rather than per component
  PerComponentAndRun<double> SYNBNDYFRAC, SYNBNDYFRACLO, SYNBNDYFRACHI, SYNBNDYFRACFSTATCL;
  PerComponentAndRun<Logical> SYNBNDYFRAC_FIT;
  // Extinction-coefficient file of each species in each run, and the noise spectrum.
  FixedArray<FixedText<261>, Dim1(brunvel::kMaxSpecies), Dim1(kMaxRuns)> EXTCOEFFPATH;
  FixedText<261> NOISESPECTRUMPATH;
  PerRun<int32_t> NWL;                       // wavelengths to fit of each run
};
inline constinit RunHandoverRecords theRunHandoverRecords{};
inline const bool theRunHandoverRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob | brunvel::kQuorbinJob | brunvel::kDeconvolutionJob,
                              [] { brunvel::RecordsToInitial(theRunHandoverRecords); });
// The module's names, each a field of theRunHandoverRecords.
inline auto& SBSCAN = theRunHandoverRecords.SBSCAN;
inline auto& SBSTART = theRunHandoverRecords.SBSTART;
inline auto& SYNBNDYINITPATH = theRunHandoverRecords.SYNBNDYINITPATH;
inline auto& SBPERCELL = theRunHandoverRecords.SBPERCELL;
inline auto& SYNBNDYFRAC = theRunHandoverRecords.SYNBNDYFRAC;
inline auto& SYNBNDYFRACLO = theRunHandoverRecords.SYNBNDYFRACLO;
inline auto& SYNBNDYFRACHI = theRunHandoverRecords.SYNBNDYFRACHI;
inline auto& SYNBNDYFRACFSTATCL = theRunHandoverRecords.SYNBNDYFRACFSTATCL;
inline auto& SYNBNDYFRAC_FIT = theRunHandoverRecords.SYNBNDYFRAC_FIT;
inline auto& EXTCOEFFPATH = theRunHandoverRecords.EXTCOEFFPATH;
inline auto& NOISESPECTRUMPATH = theRunHandoverRecords.NOISESPECTRUMPATH;
inline auto& NWL = theRunHandoverRecords.NWL;

}  // namespace RUNINFO

namespace FITINFO {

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

struct FitHandoverRecords {
  // Simulation outputs beyond SIMULATIONWRITESABR and SIMULATIONWRITESSCANS; the
  // name of the simulated cell data file is SIMABRNAME.
  Logical SIMULATIONWRITESCONTROL;
  Logical SIMULATIONABRCOMPRESSED;
  FixedText<260> SIMULATIONABRDIR;           // folder of the simulated cell data file, with its separator
  int64_t SIMULATIONTIME;                    // time stamp of the simulated run, seconds since 1970
  // Developer values; they reach the core only in developer mode.
  FixedArray<double, Dim1(6)> DEVELOPERPARAMS;
  FixedArray<FixedText<260>, Dim1(3)> DEVELOPERPATHS;  // each with its NUL
  PLOTSETTINGSTYPE XF_PLOTSETTINGS;
};
inline constinit FitHandoverRecords theFitHandoverRecords{};
inline const bool theFitHandoverRecordsJoined = brunvel::RecordFamilyJoin(
    brunvel::kFitJob | brunvel::kQuorbinJob, [] { brunvel::RecordsToInitial(theFitHandoverRecords); });
// The module's names, each a field of theFitHandoverRecords.
inline auto& SIMULATIONWRITESCONTROL = theFitHandoverRecords.SIMULATIONWRITESCONTROL;
inline auto& SIMULATIONABRCOMPRESSED = theFitHandoverRecords.SIMULATIONABRCOMPRESSED;
inline auto& SIMULATIONABRDIR = theFitHandoverRecords.SIMULATIONABRDIR;
inline auto& SIMULATIONTIME = theFitHandoverRecords.SIMULATIONTIME;
inline auto& DEVELOPERPARAMS = theFitHandoverRecords.DEVELOPERPARAMS;
inline auto& DEVELOPERPATHS = theFitHandoverRecords.DEVELOPERPATHS;
inline auto& XF_PLOTSETTINGS = theFitHandoverRecords.XF_PLOTSETTINGS;

}  // namespace FITINFO

namespace DATAXFERCONTROL {

// The dc/dt entries that the minimum files carry: a count and up to 8 entries
// numbered as the control file writes them.
struct DCDTINMINTYPE {
  int32_t COUNT;
  FixedArray<int32_t, Dim1(8)> ENTRY;
};

struct DcdtInMinHandoverRecords {
  DCDTINMINTYPE XF_DCDTINMIN;
};
inline constinit DcdtInMinHandoverRecords theDcdtInMinHandoverRecords{};
inline const bool theDcdtInMinHandoverRecordsJoined = brunvel::RecordFamilyJoin(
    brunvel::kFitJob | brunvel::kQuorbinJob, [] { brunvel::RecordsToInitial(theDcdtInMinHandoverRecords); });
// The module's names, each a field of theDcdtInMinHandoverRecords.
inline auto& XF_DCDTINMIN = theDcdtInMinHandoverRecords.XF_DCDTINMIN;

}  // namespace DATAXFERCONTROL

// The fit's threads: the cap the developer may set on the threads of the
// parallel loops (OMPTHREADCAP) and the most threads the machine offers.
namespace PARALLELINFO {

struct ThreadLimitRecords {
  int32_t MAXTHREADCOUNT = 1;                // set by the fit driver
  int32_t OMPTHREADCAP = 0;                  // 0: no cap
};
inline constinit ThreadLimitRecords theThreadLimitRecords{};
inline const bool theThreadLimitRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob, [] { brunvel::RecordsToInitial(theThreadLimitRecords); });
// The module's names, each a field of theThreadLimitRecords.
inline auto& MAXTHREADCOUNT = theThreadLimitRecords.MAXTHREADCOUNT;
inline auto& OMPTHREADCAP = theThreadLimitRecords.OMPTHREADCAP;

}  // namespace PARALLELINFO
