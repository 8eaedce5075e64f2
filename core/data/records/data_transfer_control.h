// DATAXFERCONTROL: the block through which the control-file service
// (runDataServices().controlFileReadCore, installed by files/) hands a
// fitting set-up to the numerical core. The fit driver calls the service on
// the fit thread as its job begins (FITTER_MAIN through FITLOGWRITE), which
// writes the block whole or not at all (the block is one value, theBlock, and
// the module's names are its fields); the core only copies from it. Fields
// of runs, components, species or reactions beyond a job's counts hold what
// the job gate reset them to, unread. Unset limits arrive as -1.797e308 /
// +1.797e308, unset values as NO_VALUE.
// Shapes: (8, 96, 32) is (molecular parameter, species, run); (32, 12) is
// (run, component); (95) one entry per reaction.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/data/numerics/arrays.h"
#include "core/data/values/core_capacities.h"
#include "core/data/text/fixed_text.h"
#include "core/data/numerics/fraction.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/record_families.h"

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
// Characters of the packed user equations.
inline constexpr int32_t kEquationsLength = 194320;

// The whole hand-over as one value: a reader builds it apart and hands it
// over in one assignment, so the core never sees half of one set-up.
struct Block {
  // In the order of the state dump.
  int32_t XF_RRSIZE;                           // radial grid points of the simulation
  double XF_CLAVDTINITIAL;                     // initial Claverie time interval
  int32_t XF_IFIT;                             // goodness-of-fit criterion 1..4
  PerMolecularParameter<double> XF_MOLPAR;     // value of each molecular parameter
  PerMolecularParameter<double> XF_MOLPARLO;
  PerMolecularParameter<double> XF_MOLPARHI;
  PerMolecularParameter<Logical> XF_MOLPAR_FIT;
  PerReaction<double> XF_KEQ;                  // equilibrium constant
  PerReaction<double> XF_KF;                   // forward rate constant
  PerReaction<double> XF_KR;                   // reverse rate constant
  PerReaction<double> XF_KEQLO, XF_KEQHI;
  PerReaction<double> XF_KFLO, XF_KFHI;
  PerReaction<double> XF_KRLO, XF_KRHI;
  PerReaction<Logical> XF_KEQ_FIT, XF_KF_FIT, XF_KR_FIT;
  int32_t XF_TOTAL_ITERATIONS;                 // iterations set in the control file
  int32_t XF_RUNS;                             // runs, 1..32
  FixedArray<int32_t, Dim1(kComponents)> XF_IBITS;  // one word per component; not read by the core
  PerRun<FixedText<260>> XF_CELLDATAFILEPATH;  // cell data file of each run
  FixedText<260> XF_USERDATADIR;               // the user's data directory
  // Scans-to-fit bit set of each run: scan s is bit (s - 1) % 32, from the least
  // significant bit, of word (s - 1) / 32 + 1.
  FixedArray<int32_t, Dim1(brunvel::kScanBitWords), Dim1(kRuns)> XF_SCANSTOFIT;
  PerRun<int32_t> XF_MASTERCELL;               // master cell of each run
  FixedArray<int32_t, Dim1(kComponents)> XF_COMPONENTISSPECIES;  // species of each component
  PerRunAndComponent<double> XF_LOADCONC;      // loading concentration
  PerRunAndComponent<double> XF_LOADCONCLO, XF_LOADCONCHI;
  FixedArray<Logical, Dim1(kComponents)> XF_LOADCONCCONSTANTRATIO;  // ratio to the first component
  PerRun<double> XF_YOFFSET;                   // baseline offset
  PerRun<double> XF_YOFFSETLO, XF_YOFFSETHI;
  Logical XF_USEDELETEDPOINTS;                 // points deleted in the cell data files are used
  PerRun<int32_t> XF_NSPACINGS;                // radial spacings of each run's grid
  FixedArray<double, Dim1(brunvel::kGridRegions), Dim1(kRuns)> XF_FRACTDIST;  // distance fraction of each region
  FixedArray<int32_t, Dim1(brunvel::kGridRegions), Dim1(kRuns)> XF_GRIDDENS;  // grid density of each region
  PerRun<double> XF_MENISCUS;
  PerRun<double> XF_MENISCUSLO, XF_MENISCUSHI;
  PerRun<double> XF_BASE;
  PerRun<double> XF_BASELO, XF_BASEHI;
  PerRunAndComponent<int32_t> XF_LOADCONCCALCTYPE;  // becomes CALCTYPE (3: ratio)
  PerRunAndComponent<int32_t> XF_LOADCONCUNITS;     // becomes CONCUNITS
  PerRunAndComponent<Logical> XF_LOADCONC_FIT;
  PerRun<Logical> XF_YOFFSET_FIT;
  PerRun<Logical> XF_MENISCUSFITTABLE;         // the meniscus may be fitted for this run
  PerRun<Logical> XF_BASEFITTABLE;             // the base may be fitted for this run
  PerRun<Logical> XF_MENISCUS_FIT;
  PerRun<Logical> XF_BASE_FIT;
  int32_t XF_NTIMESTEPTRIES;                   // tries of a Claverie time step
  Logical XF_NEGATIVECONTINUE;                 // go on after negative concentrations
  int32_t XF_SIMPLEXINITMETHOD;                // how the initial simplex is built
  double XF_RELSTDDEVTOEXIT;                   // simplex stopping criterion
  double XF_CLAVCONCCHANGE;                    // Claverie concentration-change control
  double XF_CLAVCONCFRACLIMIT;                 // Claverie concentration-fraction limit
  double XF_CLAVDTCHANGE0, XF_CLAVDTCHANGE1;   // Claverie time-step change factors
  int32_t XF_ERRESTMETHOD;                     // error-estimation method
  int32_t XF_NSUBSETS;                         // data subsets
  double XF_MONTECARLOMEAN;
  double XF_MONTECARLOSTDDEV;
  double XF_CONFIDENCELEVEL;                   // of the F-statistics limits
  PerReaction<double> XF_KEQFSTATCONFLEVEL, XF_KFFSTATCONFLEVEL, XF_KRFSTATCONFLEVEL;
  PerMolecularParameter<double> XF_MOLPARFSTATCONFLEVEL;
  PerRunAndComponent<double> XF_LOADCONCFSTATCONFLEVEL;
  PerRun<double> XF_MENISCUSFSTATCONFLEVEL, XF_BASEFSTATCONFLEVEL, XF_YOFFSETFSTATCONFLEVEL;
  FixedText<80> XF_DESCRIPTION;                // description of a simulation
  int32_t XF_OPTICS;                           // optical system code of the data
  int32_t XF_TOTALSCANS;                       // scans to simulate
  double XF_TIME0;                             // time of the first simulated scan
  double XF_TIMEINTERVAL;                      // time between simulated scans
  double XF_MENISCUSSIM;                       // meniscus of the simulated cell
  double XF_BASESIM;                           // base of the simulated cell
  double XF_SPEED;                             // rotor speed of the simulation
  double XF_NOISESTDDEV;                       // noise added to simulated data
  double XF_TEMPERATURE;                       // temperature of the simulation
  FixedArray<FRACTION, Dim{0, 3}, Dim1(brunvel::kMaxSelfAssociations)> XF_SEDAI;  // coefficients 0..3
  FixedArray<int32_t, Dim1(brunvel::kMaxSelfAssociations)> XF_POLYMETH;
  FixedArray<int32_t, Dim1(brunvel::kMaxSelfAssociations)> XF_MAXNMERS;
  int32_t XF_PERTURBMIN;                       // smallest number of perturbation refits
  int32_t XF_PERTURBMAX;                       // largest number of perturbation refits
  double XF_PERTURBFRACTCHG;                   // fractional change of a perturbation
  Logical XF_FSTATISTICSWANTED;                // F-statistics limits are computed
  OUTPUTSWITCHTYPE XF_OPARREPT;                // the fit report
  OUTPUTSWITCHTYPE XF_OPARMIN;                 // the minimum files
  OUTPUTSWITCHTYPE XF_OPARCONCR;               // concentration versus radius
  OUTPUTSWITCHTYPE XF_OPARCONCT;               // concentration versus time
  OUTPUTSWITCHTYPE XF_OPARLOGS;                // the logs

  // Not listed by the state dump.
  int32_t XF_EQUILIBRIUMFIT;                   // 0 or 1: the runs are equilibrium runs
  int32_t XF_FITMETHOD;                        // 1 simplex, 2 Levenberg-Marquardt
  // Written by the control-file service and read by the fit log writer and the
  // fit driver, which give them their meaning.
  PerReaction<Logical> XF_KEQ_LOG, XF_KF_LOG, XF_KR_LOG;  // the constant is fitted as its logarithm
  PerRun<Logical> XF_MENISCUS_LOG, XF_BASE_LOG, XF_YOFFSET_LOG;
  PerRunAndComponent<Logical> XF_LOADCONC_LOG;
  PerMolecularParameter<Logical> XF_MOLPAR_LOG;
  FixedArray<int32_t, Dim1(brunvel::kScanBitWords), Dim1(kRuns)> XF_SBSCANSTOFIT;  // same layout as XF_SCANSTOFIT
  int32_t XF_DATATYPE;
  int32_t XF_LMSCALE;
  int32_t XF_TRIESMAX;
  int32_t XF_FFORMULA;
  int32_t XF_NOUTPUTGRIDPTS;
  int32_t XF_CONTROLFILECOPY;
  int32_t XF_PERTURBALL;
  int32_t XF_KINETICCALC;
  FixedArray<int32_t, Dim1(4), Dim1(4)> XF_MINSCANPAIRPRINT;
  FixedArray<int32_t, Dim1(5)> XF_ADDENDUMINTS;
  double XF_RELPARTOEXIT;
  double XF_RELSTDSSQ;
  double XF_ORTHOGTOEXIT;
  double XF_RELERRORINFUNC;
  double XF_LMSTEPBOUND;
  double XF_FSTATERRINCONF;
  double XF_OUTPUTGRIDERROR;
  FixedArray<double, Dim1(brunvel::kMaxSpecies)> XF_INITCONC;
  FixedArray<FINITIALGUESSTYPE, Dim1(20)> XF_FINITIALGUESS;  // initial F-statistics steps by type group
  // The user equations, packed: each text followed by its NUL, an empty text
  // after the last; the counts of the three sources; per packed text whether it
  // is needed (-1 true, 0 false).
  FixedArray<char, Dim1(kEquationsLength)> XF_EQUATIONS;
  int32_t XF_NMODELEQNS, XF_NEQNS, XF_NEQNSU;
  FixedArray<brunvel::Logical1, Dim1(1024)> XF_EQNNEEDED;
};

// The hand-over the core reads (static storage: several megabytes). The fit
// thread fills it after the fit takes the gate; the Quorbin analysis and the
// deconvolution read the fit's data read and spectra with parts of it.
inline constinit Block theBlock{};
inline const bool theBlockJoined = brunvel::RecordFamilyJoin(
    brunvel::kFitJob | brunvel::kQuorbinJob | brunvel::kDeconvolutionJob, [] { brunvel::RecordsToInitial(theBlock); });

// The module's names, each a field of theBlock.
inline auto& XF_RRSIZE = theBlock.XF_RRSIZE;
inline auto& XF_CLAVDTINITIAL = theBlock.XF_CLAVDTINITIAL;
inline auto& XF_IFIT = theBlock.XF_IFIT;
inline auto& XF_MOLPAR = theBlock.XF_MOLPAR;
inline auto& XF_MOLPARLO = theBlock.XF_MOLPARLO;
inline auto& XF_MOLPARHI = theBlock.XF_MOLPARHI;
inline auto& XF_MOLPAR_FIT = theBlock.XF_MOLPAR_FIT;
inline auto& XF_KEQ = theBlock.XF_KEQ;
inline auto& XF_KF = theBlock.XF_KF;
inline auto& XF_KR = theBlock.XF_KR;
inline auto& XF_KEQLO = theBlock.XF_KEQLO;
inline auto& XF_KEQHI = theBlock.XF_KEQHI;
inline auto& XF_KFLO = theBlock.XF_KFLO;
inline auto& XF_KFHI = theBlock.XF_KFHI;
inline auto& XF_KRLO = theBlock.XF_KRLO;
inline auto& XF_KRHI = theBlock.XF_KRHI;
inline auto& XF_KEQ_FIT = theBlock.XF_KEQ_FIT;
inline auto& XF_KF_FIT = theBlock.XF_KF_FIT;
inline auto& XF_KR_FIT = theBlock.XF_KR_FIT;
inline auto& XF_TOTAL_ITERATIONS = theBlock.XF_TOTAL_ITERATIONS;
inline auto& XF_RUNS = theBlock.XF_RUNS;
inline auto& XF_IBITS = theBlock.XF_IBITS;
inline auto& XF_CELLDATAFILEPATH = theBlock.XF_CELLDATAFILEPATH;
inline auto& XF_USERDATADIR = theBlock.XF_USERDATADIR;
inline auto& XF_SCANSTOFIT = theBlock.XF_SCANSTOFIT;
inline auto& XF_MASTERCELL = theBlock.XF_MASTERCELL;
inline auto& XF_COMPONENTISSPECIES = theBlock.XF_COMPONENTISSPECIES;
inline auto& XF_LOADCONC = theBlock.XF_LOADCONC;
inline auto& XF_LOADCONCLO = theBlock.XF_LOADCONCLO;
inline auto& XF_LOADCONCHI = theBlock.XF_LOADCONCHI;
inline auto& XF_LOADCONCCONSTANTRATIO = theBlock.XF_LOADCONCCONSTANTRATIO;
inline auto& XF_YOFFSET = theBlock.XF_YOFFSET;
inline auto& XF_YOFFSETLO = theBlock.XF_YOFFSETLO;
inline auto& XF_YOFFSETHI = theBlock.XF_YOFFSETHI;
inline auto& XF_USEDELETEDPOINTS = theBlock.XF_USEDELETEDPOINTS;
inline auto& XF_NSPACINGS = theBlock.XF_NSPACINGS;
inline auto& XF_FRACTDIST = theBlock.XF_FRACTDIST;
inline auto& XF_GRIDDENS = theBlock.XF_GRIDDENS;
inline auto& XF_MENISCUS = theBlock.XF_MENISCUS;
inline auto& XF_MENISCUSLO = theBlock.XF_MENISCUSLO;
inline auto& XF_MENISCUSHI = theBlock.XF_MENISCUSHI;
inline auto& XF_BASE = theBlock.XF_BASE;
inline auto& XF_BASELO = theBlock.XF_BASELO;
inline auto& XF_BASEHI = theBlock.XF_BASEHI;
inline auto& XF_LOADCONCCALCTYPE = theBlock.XF_LOADCONCCALCTYPE;
inline auto& XF_LOADCONCUNITS = theBlock.XF_LOADCONCUNITS;
inline auto& XF_LOADCONC_FIT = theBlock.XF_LOADCONC_FIT;
inline auto& XF_YOFFSET_FIT = theBlock.XF_YOFFSET_FIT;
inline auto& XF_MENISCUSFITTABLE = theBlock.XF_MENISCUSFITTABLE;
inline auto& XF_BASEFITTABLE = theBlock.XF_BASEFITTABLE;
inline auto& XF_MENISCUS_FIT = theBlock.XF_MENISCUS_FIT;
inline auto& XF_BASE_FIT = theBlock.XF_BASE_FIT;
inline auto& XF_NTIMESTEPTRIES = theBlock.XF_NTIMESTEPTRIES;
inline auto& XF_NEGATIVECONTINUE = theBlock.XF_NEGATIVECONTINUE;
inline auto& XF_SIMPLEXINITMETHOD = theBlock.XF_SIMPLEXINITMETHOD;
inline auto& XF_RELSTDDEVTOEXIT = theBlock.XF_RELSTDDEVTOEXIT;
inline auto& XF_CLAVCONCCHANGE = theBlock.XF_CLAVCONCCHANGE;
inline auto& XF_CLAVCONCFRACLIMIT = theBlock.XF_CLAVCONCFRACLIMIT;
inline auto& XF_CLAVDTCHANGE0 = theBlock.XF_CLAVDTCHANGE0;
inline auto& XF_CLAVDTCHANGE1 = theBlock.XF_CLAVDTCHANGE1;
inline auto& XF_ERRESTMETHOD = theBlock.XF_ERRESTMETHOD;
inline auto& XF_NSUBSETS = theBlock.XF_NSUBSETS;
inline auto& XF_MONTECARLOMEAN = theBlock.XF_MONTECARLOMEAN;
inline auto& XF_MONTECARLOSTDDEV = theBlock.XF_MONTECARLOSTDDEV;
inline auto& XF_CONFIDENCELEVEL = theBlock.XF_CONFIDENCELEVEL;
inline auto& XF_KEQFSTATCONFLEVEL = theBlock.XF_KEQFSTATCONFLEVEL;
inline auto& XF_KFFSTATCONFLEVEL = theBlock.XF_KFFSTATCONFLEVEL;
inline auto& XF_KRFSTATCONFLEVEL = theBlock.XF_KRFSTATCONFLEVEL;
inline auto& XF_MOLPARFSTATCONFLEVEL = theBlock.XF_MOLPARFSTATCONFLEVEL;
inline auto& XF_LOADCONCFSTATCONFLEVEL = theBlock.XF_LOADCONCFSTATCONFLEVEL;
inline auto& XF_MENISCUSFSTATCONFLEVEL = theBlock.XF_MENISCUSFSTATCONFLEVEL;
inline auto& XF_BASEFSTATCONFLEVEL = theBlock.XF_BASEFSTATCONFLEVEL;
inline auto& XF_YOFFSETFSTATCONFLEVEL = theBlock.XF_YOFFSETFSTATCONFLEVEL;
inline auto& XF_DESCRIPTION = theBlock.XF_DESCRIPTION;
inline auto& XF_OPTICS = theBlock.XF_OPTICS;
inline auto& XF_TOTALSCANS = theBlock.XF_TOTALSCANS;
inline auto& XF_TIME0 = theBlock.XF_TIME0;
inline auto& XF_TIMEINTERVAL = theBlock.XF_TIMEINTERVAL;
inline auto& XF_MENISCUSSIM = theBlock.XF_MENISCUSSIM;
inline auto& XF_BASESIM = theBlock.XF_BASESIM;
inline auto& XF_SPEED = theBlock.XF_SPEED;
inline auto& XF_NOISESTDDEV = theBlock.XF_NOISESTDDEV;
inline auto& XF_TEMPERATURE = theBlock.XF_TEMPERATURE;
inline auto& XF_SEDAI = theBlock.XF_SEDAI;
inline auto& XF_POLYMETH = theBlock.XF_POLYMETH;
inline auto& XF_MAXNMERS = theBlock.XF_MAXNMERS;
inline auto& XF_PERTURBMIN = theBlock.XF_PERTURBMIN;
inline auto& XF_PERTURBMAX = theBlock.XF_PERTURBMAX;
inline auto& XF_PERTURBFRACTCHG = theBlock.XF_PERTURBFRACTCHG;
inline auto& XF_FSTATISTICSWANTED = theBlock.XF_FSTATISTICSWANTED;
inline auto& XF_OPARREPT = theBlock.XF_OPARREPT;
inline auto& XF_OPARMIN = theBlock.XF_OPARMIN;
inline auto& XF_OPARCONCR = theBlock.XF_OPARCONCR;
inline auto& XF_OPARCONCT = theBlock.XF_OPARCONCT;
inline auto& XF_OPARLOGS = theBlock.XF_OPARLOGS;
inline auto& XF_EQUILIBRIUMFIT = theBlock.XF_EQUILIBRIUMFIT;
inline auto& XF_FITMETHOD = theBlock.XF_FITMETHOD;
inline auto& XF_KEQ_LOG = theBlock.XF_KEQ_LOG;
inline auto& XF_KF_LOG = theBlock.XF_KF_LOG;
inline auto& XF_KR_LOG = theBlock.XF_KR_LOG;
inline auto& XF_MENISCUS_LOG = theBlock.XF_MENISCUS_LOG;
inline auto& XF_BASE_LOG = theBlock.XF_BASE_LOG;
inline auto& XF_YOFFSET_LOG = theBlock.XF_YOFFSET_LOG;
inline auto& XF_LOADCONC_LOG = theBlock.XF_LOADCONC_LOG;
inline auto& XF_MOLPAR_LOG = theBlock.XF_MOLPAR_LOG;
inline auto& XF_SBSCANSTOFIT = theBlock.XF_SBSCANSTOFIT;
inline auto& XF_DATATYPE = theBlock.XF_DATATYPE;
inline auto& XF_LMSCALE = theBlock.XF_LMSCALE;
inline auto& XF_TRIESMAX = theBlock.XF_TRIESMAX;
inline auto& XF_FFORMULA = theBlock.XF_FFORMULA;
inline auto& XF_NOUTPUTGRIDPTS = theBlock.XF_NOUTPUTGRIDPTS;
inline auto& XF_CONTROLFILECOPY = theBlock.XF_CONTROLFILECOPY;
inline auto& XF_PERTURBALL = theBlock.XF_PERTURBALL;
inline auto& XF_KINETICCALC = theBlock.XF_KINETICCALC;
inline auto& XF_MINSCANPAIRPRINT = theBlock.XF_MINSCANPAIRPRINT;
inline auto& XF_ADDENDUMINTS = theBlock.XF_ADDENDUMINTS;
inline auto& XF_RELPARTOEXIT = theBlock.XF_RELPARTOEXIT;
inline auto& XF_RELSTDSSQ = theBlock.XF_RELSTDSSQ;
inline auto& XF_ORTHOGTOEXIT = theBlock.XF_ORTHOGTOEXIT;
inline auto& XF_RELERRORINFUNC = theBlock.XF_RELERRORINFUNC;
inline auto& XF_LMSTEPBOUND = theBlock.XF_LMSTEPBOUND;
inline auto& XF_FSTATERRINCONF = theBlock.XF_FSTATERRINCONF;
inline auto& XF_OUTPUTGRIDERROR = theBlock.XF_OUTPUTGRIDERROR;
inline auto& XF_INITCONC = theBlock.XF_INITCONC;
inline auto& XF_FINITIALGUESS = theBlock.XF_FINITIALGUESS;
inline auto& XF_EQUATIONS = theBlock.XF_EQUATIONS;
inline auto& XF_NMODELEQNS = theBlock.XF_NMODELEQNS;
inline auto& XF_NEQNS = theBlock.XF_NEQNS;
inline auto& XF_NEQNSU = theBlock.XF_NEQNSU;
inline auto& XF_EQNNEEDED = theBlock.XF_EQNNEEDED;

}  // namespace DATAXFERCONTROL

namespace brunvel {

// Whether scan `scan` (1..9801) of run `run` is selected in XF_SCANSTOFIT.
bool ScanSelectedToFit(int32_t scan, int32_t run);
// Selects (or deselects) scan `scan` of run `run` in XF_SCANSTOFIT.
void ScanToFitSet(int32_t scan, int32_t run, bool selected);

}  // namespace brunvel
