// FITINFO: the settings and counters of the current fit job, filled from the
// interface hand-over when the fit log is written and read by every numerical
// subsystem. Zero (blank) at start-up; a job's values stay until the next job.
// Developer mode is a fact of the session, not of a job: it has its own record,
// which no job resets.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace FITINFO {

using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::FixedText;
using brunvel::Logical;

struct FitInfoRecords {
  // Data points scored by the latest evaluation; the fit screen reads it while
  // the objective adds to it from its loop threads.
  std::atomic<int32_t> GRAND_TOTAL_COUNT{0};
  int32_t TOTAL_ITERATIONS;      // iterations set in the control file
  int32_t RRSIZE;                // radial grid points of the simulation
  int32_t FITTYPE;               // criterion: 1 std dev, 2 abs dev, 3 variance, 4 chi-squared
  int32_t FITREPEAT;             // error-estimation method (2 replicate data sets, 3 one fit)
  int32_t NFITS;                 // fits of the job
  int32_t NPERTURBMIN;           // smallest number of perturbation refits
  int32_t NPERTURBMAX;           // largest number of perturbation refits
  double FNFRACTCHGPERTURB;      // fractional parameter change of a perturbation refit
  double CLAVDTINITIAL;          // initial time interval of the Claverie simulation
  double MONTECARLOMEAN;         // mean of the Monte Carlo noise
  double MONTECARLOSTDDEV;       // its standard deviation (0 when handed over as NO_VALUE)
  // Developer mode is on: the job's preferences say so, handed over with its
  // control file, which passes the file's developer values on only then.
  Logical DEVELOPER;
  FixedArray<Logical, Dim1(brunvel::kDeveloperOptions)> DEVELOPEROPTIONS;  // option 4: state dump
  Logical SXLOG;                 // write the simplex log
  Logical LMLOG;                 // write the Levenberg-Marquardt log
  Logical GNLOG;                 // write the general fit log (unit 9)
  Logical SHOWSYMBOLS;           // list the symbols of the user equations in the logs
  Logical FSLOG;                 // write the F-statistics log
  Logical SIMULATION;            // the job is a simulation, not a fit
  Logical WRITEMINFILES;         // write the minimum files after each fit
  Logical FSTATISTICSWANTED;     // F-statistics confidence limits after each fit
  Logical EQUILIBRIUMFIT;        // the runs are equilibrium runs
  FixedText<7> FITTYPENAME;      // short name of the criterion
  FixedText<30> FITCRITERION;    // long name of the criterion
  // Not listed by the state dump.
  int32_t FITMETHOD;             // 1 simplex, 2 Levenberg-Marquardt
  FixedText<30> FITMETHODNAME;   // "Simplex", "Levenberg-Marquardt", blank otherwise
  Logical EQUILCALCULATOR;       // the job is the equilibrium calculator
  std::atomic<int32_t> KINETICCALCULATOR;  // the job is the kinetic calculator (read by the main window)
  // Outputs of a simulation (control-file keys "simulationWritesScans" and
  // "simulationWritesAbr"), the cell data file to produce and the control
  // file's name without directory and extension. The multi-wavelength format
  // of a simulated run is RUNINFO::ISMULTIWL, as for a measured one.
  Logical SIMULATIONWRITESSCANS;
  Logical SIMULATIONWRITESABR;
  FixedText<260> SIMABRNAME;
  // A text the simulated-data writers fill, and the names of the three
  // simulation outputs, "[simulation incomplete]" until they are written.
  FixedText<260> SIMULATIONOUTPUTTEXT;
  FixedArray<FixedText<260>, Dim1(3)> SIMULATIONOUTPUTNAMES;
  FixedText<260> CONTROLFILENAME;
};
inline constinit FitInfoRecords theFitInfoRecords{};
inline const bool theFitInfoRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob | brunvel::kDcdtJob | brunvel::kQuorbinJob | brunvel::kDeconvolutionJob,
                              [] { brunvel::RecordsToInitial(theFitInfoRecords); });
// The module's names, each a field of theFitInfoRecords.
inline auto& DEVELOPER = theFitInfoRecords.DEVELOPER;
inline auto& GRAND_TOTAL_COUNT = theFitInfoRecords.GRAND_TOTAL_COUNT;
inline auto& TOTAL_ITERATIONS = theFitInfoRecords.TOTAL_ITERATIONS;
inline auto& RRSIZE = theFitInfoRecords.RRSIZE;
inline auto& FITTYPE = theFitInfoRecords.FITTYPE;
inline auto& FITREPEAT = theFitInfoRecords.FITREPEAT;
inline auto& NFITS = theFitInfoRecords.NFITS;
inline auto& NPERTURBMIN = theFitInfoRecords.NPERTURBMIN;
inline auto& NPERTURBMAX = theFitInfoRecords.NPERTURBMAX;
inline auto& FNFRACTCHGPERTURB = theFitInfoRecords.FNFRACTCHGPERTURB;
inline auto& CLAVDTINITIAL = theFitInfoRecords.CLAVDTINITIAL;
inline auto& MONTECARLOMEAN = theFitInfoRecords.MONTECARLOMEAN;
inline auto& MONTECARLOSTDDEV = theFitInfoRecords.MONTECARLOSTDDEV;
inline auto& DEVELOPEROPTIONS = theFitInfoRecords.DEVELOPEROPTIONS;
inline auto& SXLOG = theFitInfoRecords.SXLOG;
inline auto& LMLOG = theFitInfoRecords.LMLOG;
inline auto& GNLOG = theFitInfoRecords.GNLOG;
inline auto& SHOWSYMBOLS = theFitInfoRecords.SHOWSYMBOLS;
inline auto& FSLOG = theFitInfoRecords.FSLOG;
inline auto& SIMULATION = theFitInfoRecords.SIMULATION;
inline auto& WRITEMINFILES = theFitInfoRecords.WRITEMINFILES;
inline auto& FSTATISTICSWANTED = theFitInfoRecords.FSTATISTICSWANTED;
inline auto& EQUILIBRIUMFIT = theFitInfoRecords.EQUILIBRIUMFIT;
inline auto& FITTYPENAME = theFitInfoRecords.FITTYPENAME;
inline auto& FITCRITERION = theFitInfoRecords.FITCRITERION;
inline auto& FITMETHOD = theFitInfoRecords.FITMETHOD;
inline auto& FITMETHODNAME = theFitInfoRecords.FITMETHODNAME;
inline auto& EQUILCALCULATOR = theFitInfoRecords.EQUILCALCULATOR;
inline auto& KINETICCALCULATOR = theFitInfoRecords.KINETICCALCULATOR;
inline auto& SIMULATIONWRITESSCANS = theFitInfoRecords.SIMULATIONWRITESSCANS;
inline auto& SIMULATIONWRITESABR = theFitInfoRecords.SIMULATIONWRITESABR;
inline auto& SIMABRNAME = theFitInfoRecords.SIMABRNAME;
inline auto& SIMULATIONOUTPUTTEXT = theFitInfoRecords.SIMULATIONOUTPUTTEXT;
inline auto& SIMULATIONOUTPUTNAMES = theFitInfoRecords.SIMULATIONOUTPUTNAMES;
inline auto& CONTROLFILENAME = theFitInfoRecords.CONTROLFILENAME;

}  // namespace FITINFO

namespace brunvel {

// Sets FITTYPENAME and FITCRITERION from FITTYPE (blank outside 1..4).
void FitTypeNamesSet();
// Sets FITMETHODNAME from FITMETHOD (blank outside 1..2).
void FitMethodNameSet();

}  // namespace brunvel
