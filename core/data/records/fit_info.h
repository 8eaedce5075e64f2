// FITINFO: the settings and counters of the current fit job, filled from the
// interface hand-over when the fit log is written and read by every numerical
// subsystem. Zero (blank) at start-up; a job's values stay until the next job.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"
#include "core/data/text/fixed_text.h"

namespace FITINFO {

using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::FixedText;
using brunvel::Logical;

// Data points scored by the latest evaluation; the fit screen reads it while
// the objective adds to it from its loop threads.
inline std::atomic<int32_t> GRAND_TOTAL_COUNT{0};
inline int32_t TOTAL_ITERATIONS;      // iterations set in the control file
inline int32_t RRSIZE;                // radial grid points of the simulation
inline int32_t FITTYPE;               // criterion: 1 std dev, 2 abs dev, 3 variance, 4 chi-squared
inline int32_t FITREPEAT;             // error-estimation method (2 replicate data sets, 3 one fit)
inline int32_t NFITS;                 // fits of the job
inline int32_t NPERTURBMIN;           // smallest number of perturbation refits
inline int32_t NPERTURBMAX;           // largest number of perturbation refits
inline double FNFRACTCHGPERTURB;      // fractional parameter change of a perturbation refit
inline double CLAVDTINITIAL;          // initial time interval of the Claverie simulation
inline double MONTECARLOMEAN;         // mean of the Monte Carlo noise
inline double MONTECARLOSTDDEV;       // its standard deviation (0 when handed over as NO_VALUE)
inline FixedArray<Logical, Dim1(brunvel::kDeveloperOptions)> DEVELOPEROPTIONS;  // option 4: state dump
inline Logical SXLOG;                 // write the simplex log
inline Logical LMLOG;                 // write the Levenberg-Marquardt log
inline Logical GNLOG;                 // write the general fit log (unit 9)
inline Logical SHOWSYMBOLS;           // list the symbols of the user equations in the logs
inline Logical FSLOG;                 // write the F-statistics log
inline Logical SIMULATION;            // the job is a simulation, not a fit
inline Logical WRITEMINFILES;         // write the minimum files after each fit
inline Logical FSTATISTICSWANTED;     // F-statistics confidence limits after each fit
inline Logical DEVELOPER;             // developer mode is on
inline Logical EQUILIBRIUMFIT;        // the runs are equilibrium runs
inline FixedText<7> FITTYPENAME;      // short name of the criterion
inline FixedText<30> FITCRITERION;    // long name of the criterion

// Not listed by the state dump.
inline int32_t FITMETHOD;             // 1 simplex, 2 Levenberg-Marquardt
inline FixedText<30> FITMETHODNAME;   // "Simplex", "Levenberg-Marquardt", blank otherwise
inline Logical EQUILCALCULATOR;       // the job is the equilibrium calculator
inline std::atomic<int32_t> KINETICCALCULATOR;  // the job is the kinetic calculator (read by the main window)
// Outputs of a simulation (control-file keys "simulationWritesScans" and
// "simulationWritesAbr"), the cell data file to produce and the control
// file's name without directory and extension. The multi-wavelength format
// of a simulated run is RUNINFO::ISMULTIWL, as for a measured one.
inline Logical SIMULATIONWRITESSCANS;
inline Logical SIMULATIONWRITESABR;
inline FixedText<260> SIMABRNAME;
// A text the simulated-data writers fill, and the names of the three
// simulation outputs, "[simulation incomplete]" until they are written.
inline FixedText<260> SIMULATIONOUTPUTTEXT;
inline FixedArray<FixedText<260>, Dim1(3)> SIMULATIONOUTPUTNAMES;
inline FixedText<260> CONTROLFILENAME;

}  // namespace FITINFO

namespace brunvel {

// Sets FITTYPENAME and FITCRITERION from FITTYPE (blank outside 1..4).
void FitTypeNamesSet();
// Sets FITMETHODNAME from FITMETHOD (blank outside 1..2).
void FitMethodNameSet();

}  // namespace brunvel
