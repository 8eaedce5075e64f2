// DATAXFERCONTROL: the block through which the interface's control-file
// service hands a fitting set-up to the numerical core. The service writes it
// field by field on the fit thread before the fit driver starts its job; the
// core only copies from it. Fields of runs, components, species or reactions
// beyond a job's counts keep older values and are not read. Unset limits
// arrive as -1.797e308 / +1.797e308, unset values as NO_VALUE.
// Shapes: (8, 96, 32) is (molecular parameter, species, run); (32, 12) is
// (run, component); (95) one entry per reaction.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/records/core_capacities.h"
#include "core/data/text/fixed_text.h"
#include "core/data/numerics/fraction.h"
#include "core/data/records/parameter_table.h"

// One output switch of the hand-over; the five share this layout with the
// interface byte for byte.
struct OUTPUTSWITCHTYPE {
  int32_t KIND;                  // which output the record describes
  int32_t TYPE;                  // format type of the output
  int32_t PRODUCE2;              // second produce switch, read by the fit driver
  brunvel::Logical1 PRODUCE;     // the output is produced
  brunvel::Logical1 NUMBERSEQ;   // the files carry the fit's sequence number
  brunvel::Logical1 UNUSED[10];
  double R0;                     // first range value
  double R1;                     // second range value
  int32_t FREQ;                  // output frequency
  int32_t PAD4;
};
static_assert(offsetof(OUTPUTSWITCHTYPE, PRODUCE) == 12 && offsetof(OUTPUTSWITCHTYPE, NUMBERSEQ) == 13);
static_assert(offsetof(OUTPUTSWITCHTYPE, R0) == 24 && offsetof(OUTPUTSWITCHTYPE, R1) == 32);
static_assert(offsetof(OUTPUTSWITCHTYPE, FREQ) == 40 && sizeof(OUTPUTSWITCHTYPE) == 48);

namespace DATAXFERCONTROL {

using brunvel::Dim;
using brunvel::Dim1;
using brunvel::FixedArray;
using brunvel::FixedText;
using brunvel::Logical;

inline constexpr int32_t kRuns = brunvel::kMaxRuns;
inline constexpr int32_t kComponents = brunvel::kMaxComponents;
inline constexpr int32_t kReactions = brunvel::kMaxReactions;

template <class T>
using PerMolecularParameter = FixedArray<T, Dim1(brunvel::kMaxSpeciesParameters), Dim1(brunvel::kMaxSpecies), Dim1(kRuns)>;
template <class T>
using PerReaction = FixedArray<T, Dim1(kReactions)>;
template <class T>
using PerRun = FixedArray<T, Dim1(kRuns)>;
template <class T>
using PerRunAndComponent = FixedArray<T, Dim1(kRuns), Dim1(kComponents)>;

// In the order of the state dump.
inline int32_t XF_RRSIZE;                           // radial grid points of the simulation
inline double XF_CLAVDTINITIAL;                     // initial Claverie time interval
inline int32_t XF_IFIT;                             // goodness-of-fit criterion 1..4
inline PerMolecularParameter<double> XF_MOLPAR;     // value of each molecular parameter
inline PerMolecularParameter<double> XF_MOLPARLO;
inline PerMolecularParameter<double> XF_MOLPARHI;
inline PerMolecularParameter<Logical> XF_MOLPAR_FIT;
inline PerReaction<double> XF_KEQ;                  // equilibrium constant
inline PerReaction<double> XF_KF;                   // forward rate constant
inline PerReaction<double> XF_KR;                   // reverse rate constant
inline PerReaction<double> XF_KEQLO, XF_KEQHI;
inline PerReaction<double> XF_KFLO, XF_KFHI;
inline PerReaction<double> XF_KRLO, XF_KRHI;
inline PerReaction<Logical> XF_KEQ_FIT, XF_KF_FIT, XF_KR_FIT;
inline int32_t XF_TOTAL_ITERATIONS;                 // iterations set in the control file
inline int32_t XF_RUNS;                             // runs, 1..32
inline FixedArray<int32_t, Dim1(kComponents)> XF_IBITS;  // one word per component; not read by the core
inline PerRun<FixedText<260>> XF_CELLDATAFILEPATH;  // cell data file of each run
inline FixedText<260> XF_USERDATADIR;               // the user's data directory
// Scans-to-fit bit set of each run: scan s is bit (s - 1) % 32, from the least
// significant bit, of word (s - 1) / 32 + 1.
inline FixedArray<int32_t, Dim1(brunvel::kScanBitWords), Dim1(kRuns)> XF_SCANSTOFIT;
inline PerRun<int32_t> XF_MASTERCELL;               // master cell of each run
inline FixedArray<int32_t, Dim1(kComponents)> XF_COMPONENTISSPECIES;  // species of each component
inline PerRunAndComponent<double> XF_LOADCONC;      // loading concentration
inline PerRunAndComponent<double> XF_LOADCONCLO, XF_LOADCONCHI;
inline FixedArray<Logical, Dim1(kComponents)> XF_LOADCONCCONSTANTRATIO;  // ratio to the first component
inline PerRun<double> XF_YOFFSET;                   // baseline offset
inline PerRun<double> XF_YOFFSETLO, XF_YOFFSETHI;
inline Logical XF_USEDELETEDPOINTS;                 // points deleted in the cell data files are used
inline PerRun<int32_t> XF_NSPACINGS;                // radial spacings of each run's grid
inline FixedArray<double, Dim1(brunvel::kGridRegions), Dim1(kRuns)> XF_FRACTDIST;  // distance fraction of each region
inline FixedArray<int32_t, Dim1(brunvel::kGridRegions), Dim1(kRuns)> XF_GRIDDENS;  // grid density of each region
inline PerRun<double> XF_MENISCUS;
inline PerRun<double> XF_MENISCUSLO, XF_MENISCUSHI;
inline PerRun<double> XF_BASE;
inline PerRun<double> XF_BASELO, XF_BASEHI;
inline PerRunAndComponent<int32_t> XF_LOADCONCCALCTYPE;  // becomes CALCTYPE (3: ratio)
inline PerRunAndComponent<int32_t> XF_LOADCONCUNITS;     // becomes CONCUNITS
inline PerRunAndComponent<Logical> XF_LOADCONC_FIT;
inline PerRun<Logical> XF_YOFFSET_FIT;
inline PerRun<Logical> XF_MENISCUSFITTABLE;         // the meniscus may be fitted for this run
inline PerRun<Logical> XF_BASEFITTABLE;             // the base may be fitted for this run
inline PerRun<Logical> XF_MENISCUS_FIT;
inline PerRun<Logical> XF_BASE_FIT;
inline int32_t XF_NTIMESTEPTRIES;                   // tries of a Claverie time step
inline Logical XF_NEGATIVECONTINUE;                 // go on after negative concentrations
inline int32_t XF_SIMPLEXINITMETHOD;                // how the initial simplex is built
inline double XF_RELSTDDEVTOEXIT;                   // simplex stopping criterion
inline double XF_CLAVCONCCHANGE;                    // Claverie concentration-change control
inline double XF_CLAVCONCFRACLIMIT;                 // Claverie concentration-fraction limit
inline double XF_CLAVDTCHANGE0, XF_CLAVDTCHANGE1;   // Claverie time-step change factors
inline int32_t XF_ERRESTMETHOD;                     // error-estimation method
inline int32_t XF_NSUBSETS;                         // data subsets
inline double XF_MONTECARLOMEAN;
inline double XF_MONTECARLOSTDDEV;
inline double XF_CONFIDENCELEVEL;                   // of the F-statistics limits
inline PerReaction<double> XF_KEQFSTATCONFLEVEL, XF_KFFSTATCONFLEVEL, XF_KRFSTATCONFLEVEL;
inline PerMolecularParameter<double> XF_MOLPARFSTATCONFLEVEL;
inline PerRunAndComponent<double> XF_LOADCONCFSTATCONFLEVEL;
inline PerRun<double> XF_MENISCUSFSTATCONFLEVEL, XF_BASEFSTATCONFLEVEL, XF_YOFFSETFSTATCONFLEVEL;
inline FixedText<80> XF_DESCRIPTION;                // description of a simulation
inline int32_t XF_OPTICS;                           // optical system code of the data
inline int32_t XF_TOTALSCANS;                       // scans to simulate
inline double XF_TIME0;                             // time of the first simulated scan
inline double XF_TIMEINTERVAL;                      // time between simulated scans
inline double XF_MENISCUSSIM;                       // meniscus of the simulated cell
inline double XF_BASESIM;                           // base of the simulated cell
inline double XF_SPEED;                             // rotor speed of the simulation
inline double XF_NOISESTDDEV;                       // noise added to simulated data
inline double XF_TEMPERATURE;                       // temperature of the simulation
inline FixedArray<FRACTION, Dim{0, 3}, Dim1(brunvel::kMaxSelfAssociations)> XF_SEDAI;  // coefficients 0..3
inline FixedArray<int32_t, Dim1(brunvel::kMaxSelfAssociations)> XF_POLYMETH;
inline FixedArray<int32_t, Dim1(brunvel::kMaxSelfAssociations)> XF_MAXNMERS;
inline int32_t XF_PERTURBMIN;                       // smallest number of perturbation refits
inline int32_t XF_PERTURBMAX;                       // largest number of perturbation refits
inline double XF_PERTURBFRACTCHG;                   // fractional change of a perturbation
inline Logical XF_FSTATISTICSWANTED;                // F-statistics limits are computed
inline OUTPUTSWITCHTYPE XF_OPARREPT;                // the fit report
inline OUTPUTSWITCHTYPE XF_OPARMIN;                 // the minimum files
inline OUTPUTSWITCHTYPE XF_OPARCONCR;               // concentration versus radius
inline OUTPUTSWITCHTYPE XF_OPARCONCT;               // concentration versus time
inline OUTPUTSWITCHTYPE XF_OPARLOGS;                // the logs

// Not listed by the state dump.
inline int32_t XF_EQUILIBRIUMFIT;                   // 0 or 1: the runs are equilibrium runs
inline int32_t XF_FITMETHOD;                        // 1 simplex, 2 Levenberg-Marquardt
// Written by the control-file service and read by the fit log writer and the
// fit driver, which give them their meaning.
inline PerReaction<Logical> XF_KEQ_LOG, XF_KF_LOG, XF_KR_LOG;  // the constant is fitted as its logarithm
inline PerRun<Logical> XF_MENISCUS_LOG, XF_BASE_LOG, XF_YOFFSET_LOG;
inline PerRunAndComponent<Logical> XF_LOADCONC_LOG;
inline PerMolecularParameter<Logical> XF_MOLPAR_LOG;
inline FixedArray<int32_t, Dim1(brunvel::kScanBitWords), Dim1(kRuns)> XF_SBSCANSTOFIT;  // same layout as XF_SCANSTOFIT
inline int32_t XF_DATATYPE;
inline int32_t XF_LMSCALE;
inline int32_t XF_TRIESMAX;
inline int32_t XF_FFORMULA;
inline int32_t XF_NOUTPUTGRIDPTS;
inline int32_t XF_CONTROLFILECOPY;
inline int32_t XF_PERTURBALL;
inline int32_t XF_KINETICCALC;
inline FixedArray<int32_t, Dim1(4), Dim1(4)> XF_MINSCANPAIRPRINT;
inline FixedArray<int32_t, Dim1(5)> XF_ADDENDUMINTS;
inline double XF_RELPARTOEXIT;
inline double XF_RELSTDSSQ;
inline double XF_ORTHOGTOEXIT;
inline double XF_RELERRORINFUNC;
inline double XF_LMSTEPBOUND;
inline double XF_FSTATERRINCONF;
inline double XF_OUTPUTGRIDERROR;
inline FixedArray<double, Dim1(brunvel::kMaxSpecies)> XF_INITCONC;
inline FixedArray<FINITIALGUESSTYPE, Dim1(20)> XF_FINITIALGUESS;  // initial F-statistics steps by type group
// The user equations, packed: each text followed by its NUL, an empty text
// after the last; the counts of the three sources; per packed text whether it
// is needed (-1 true, 0 false).
inline constexpr int32_t kEquationsLength = 194320;
inline FixedArray<char, Dim1(kEquationsLength)> XF_EQUATIONS;
inline int32_t XF_NMODELEQNS, XF_NEQNS, XF_NEQNSU;
inline FixedArray<brunvel::Logical1, Dim1(1024)> XF_EQNNEEDED;

}  // namespace DATAXFERCONTROL

namespace brunvel {

// Whether scan `scan` (1..9801) of run `run` is selected in XF_SCANSTOFIT.
bool ScanSelectedToFit(int32_t scan, int32_t run);
// Selects (or deselects) scan `scan` of run `run` in XF_SCANSTOFIT.
void ScanToFitSet(int32_t scan, int32_t run, bool selected);

}  // namespace brunvel
