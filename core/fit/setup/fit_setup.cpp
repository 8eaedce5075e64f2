// FITLOGWRITE: the hand-over, the numbered copy, the logs, the records and the
// two-pass build of the parameter table.
#include "core/fit/setup/fit_setup.h"

#include <algorithm>

#include "core/data/numerics/fraction.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/run_info.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/alloc_status_check.h"
#include "core/data/services/fit_screen_services.h"
#include "core/data/services/log_services.h"
#include "core/data/services/run_data_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/services/whole_file_read.h"
#include "core/data/services/whole_file_writer.h"
#include "core/fit/core_lookup.h"
#include "core/fit/report/report_lines.h"
#include "core/fit/setup/fit_log.h"
#include "core/fit/setup/fit_parameter_list.h"
#include "core/output/output_names.h"

using namespace COMMON_PARAMETERS;
using namespace DATAXFERCONTROL;

namespace {

// Location code of a record added beyond the allocated table.

constexpr int32_t kTypeLoadConc = 7, kTypeYOffset = 9, kTypeKf = 10, kTypeKr = 11, kTypeKeq = 12;
constexpr int32_t kTypeMeniscus = 16, kTypeBase = 17, kTypeSynBndyFrac = 42, kTypeMolarMass = 4, kTypeExtCoeff = 6;
// The code that CONCUNITSTEXT prints as "unk" and that LOADCONCUNITS_SWITCH leaves alone.
constexpr int32_t kUnitsUnknown = 99;

// An exact comparison is right here, because NO_VALUE is a marker and not a computed number.
bool Unset(double v) { return v == NO_VALUE; }

// One pass over the records of the table: the first counts, the second fills.
class TableBuilder {
 public:
  // Both passes must make the same Add calls in the same order: the count from the first one sizes
  // the table that the second one fills. A condition that changes between the passes would break
  // this.
  explicit TableBuilder(bool fill) : fill_(fill) {}

  int32_t count() const { return n_; }

  // Appends a record; names, calculation type and log flag after PARAMETERADD_INDEXED.
  void Add(int32_t type, int32_t id, bool fit, int32_t units, double value, double lo, double hi, double conf,
           std::string_view brief, std::string_view symbol, int32_t calcType, int32_t useLog) {
    // Raised in both passes, and before the record is written, so n_ is also the 1-based number of
    // the record being added.
    ++n_;
    if (!fill_) return;
    PARAMETERADD_INDEXED(n_, type, id, fit ? 1 : 0, units, value, lo, hi, conf);
    // PARAMETERADD_INDEXED has already recorded the refusal; this keeps the names from being
    // written beyond the table.
    if (n_ > PARAMTABLE.size()) return;
    PARAMETERDATATYPE& r = PARAMTABLE(n_);
    r.BRIEFNAME = brief;
    r.SYMBOL = symbol;
    r.CALCTYPE = calcType;
    r.USELOG = useLog;
  }

  bool filling() const { return fill_; }

 private:
  bool fill_;
  int32_t n_ = 0;
};

void KineticRecords(TableBuilder& t) {
  // Starts as "no kinetics" and is cleared by the first rate or equilibrium constant that gets a
  // record.
  KINETICS::NOKINETICS = 1;
  for (int32_t i = 1; i <= KINETICS::NRXNS; ++i) {
    // A missing equilibrium constant is derived from the rates: kf = 1000 and kr = 0.01 give 1e5.
    // The derived number goes only into KEQ; the record below still depends on the hand-over's own
    // value.
    KINETICS::KEQ(i) = Unset(XF_KEQ(i)) ? XF_KF(i) / XF_KR(i) : XF_KEQ(i);
    // Turns the model's source number into a calculation code: 3 becomes 12, which CALCTYPE_TEXT
    // shows as "Cpy3", while 0 stays 0 for a direct input. The index j picks Keq, kf or kr as 1, 2
    // or 3.
    const auto source = [i](int32_t j) {
      const int32_t s = MODELINFO::MODEL.KINETICPARSOURCE(j, i);
      return s != 0 ? s + 9 : 0;
    };
    // A constant gets a record when it is zero or above, so one reaction can add up to three
    // records and a negative value adds none.
    if (XF_KEQ(i) >= 0.0) {
      t.Add(kTypeKeq, i, XF_KEQ_FIT(i) != 0, kUnitsUnknown, XF_KEQ(i), XF_KEQLO(i), XF_KEQHI(i),
            XF_KEQFSTATCONFLEVEL(i), "Keq", "K", source(1), LOGTRANSFORMKEQ(i));
      KINETICS::NOKINETICS = 0;
    }
    if (XF_KF(i) >= 0.0) {
      t.Add(kTypeKf, i, XF_KF_FIT(i) != 0, kUnitsUnknown, XF_KF(i), XF_KFLO(i), XF_KFHI(i), XF_KFFSTATCONFLEVEL(i),
            "kf", "kf", source(2), LOGTRANSFORMKF(i));
      KINETICS::NOKINETICS = 0;
    }
    if (XF_KR(i) >= 0.0) {
      t.Add(kTypeKr, i, XF_KR_FIT(i) != 0, kUnitsUnknown, XF_KR(i), XF_KRLO(i), XF_KRHI(i), XF_KRFSTATCONFLEVEL(i),
            "kr", "kr", source(3), LOGTRANSFORMKR(i));
      KINETICS::NOKINETICS = 0;
    }
  }
}

// Adds one record per species for each parameter type of the model, with extinction coefficients
// repeated for every run. With 2 runs and 3 species that makes 6 extinction records and 3 for any
// other type.
void MolecularRecords(TableBuilder& t, int32_t runs) {
  const MODELINFO::MODELDATATYPE& model = MODELINFO::MODEL;
  const bool kinetic = FITINFO::KINETICCALCULATOR != 0;
  for (int32_t m = 1; m <= std::min(model.PARPERSPECIES, brunvel::kMaxSpeciesParameters); ++m) {
    const int32_t type = model.PTYPE(m);
    // The kinetic calculator needs molar masses only.
    if (kinetic && type != kTypeMolarMass) continue;
    // A per-run record packs run and species into its identifier; the others use the bare species
    // number and take the hand-over values of run 1.
    const bool perRun = type == kTypeExtCoeff;
    for (int32_t run = 1; run <= (perRun ? runs : 1); ++run)
      for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s)
        t.Add(type, perRun ? PARAMID_MAKE(run, s) : s, XF_MOLPAR_FIT(m, s, run) != 0, kUnitsUnknown,
              XF_MOLPAR(m, s, run), XF_MOLPARLO(m, s, run), XF_MOLPARHI(m, s, run), XF_MOLPARFSTATCONFLEVEL(m, s, run),
              model.SPECIESPARAMETERBRIEFNAME(m).view(), model.SPECIESPARAMETERSYMBOL(m).view(),
              model.PARAMISCALCULATED(m, s), LOGTRANSFORMMOLPAR(m, s, run));
  }
}

// Components; the number that name no species of the model.
int32_t ComponentsSet() {
  using namespace COMMON_SPECIES;
  // Both maps are cleared in full, so a smaller model keeps no entries of a larger one set up
  // before it.
  std::fill_n(COMPONENTISSPECIES.data(), COMPONENTISSPECIES.size(), 0);
  std::fill_n(COMPONENTOFSPECIES.data(), COMPONENTOFSPECIES.size(), 0);
  int32_t incorrect = 0;
  for (int32_t c = 1; c <= std::min(NCOMPONENTS, brunvel::kMaxComponents); ++c) {
    LOADCONCCONSTANTRATIO(c) = XF_LOADCONCCONSTANTRATIO(c);
    const int32_t s = XF_COMPONENTISSPECIES(c);
    COMPONENTISSPECIES(c) = s;
    // A wrong species number must not be used as an index into the reverse map. The loop goes on,
    // so that the message can give the full number of wrong components.
    if (s < 1 || s > NSPECIES) {
      ++incorrect;
      continue;
    }
    // If two components name the same species, the later one stays in the reverse map.
    COMPONENTOFSPECIES(s) = c;
  }
  return incorrect;
}

void RunRecords(TableBuilder& t, int32_t runs, bool textLog, bool xmlLog) {
  const int32_t components = COMMON_SPECIES::NCOMPONENTS;
  // Written in the filling pass only, otherwise the table would appear twice in the logs.
  if (t.filling()) brunvel::FitLogLoadConcTable(textLog, xmlLog, runs, components);
  bool globalFractionsMade = false;
  for (int32_t run = 1; run <= runs; ++run) {
    const std::string_view path = XF_CELLDATAFILEPATH(run).view();
    // Cuts the path at the first NUL character. Without one, find returns npos and the whole text
    // is kept.
    RUNINFO::CELLDATAFILEPATH(run) = path.substr(0, path.find('\0'));
    const bool synthetic = RUNINFO::SBSTART(run) != 0;
    for (int32_t c = 1; c <= components; ++c) {
      // In a run with a synthetic boundary the first component gets value and both limits of 1,
      // whatever the hand-over holds.
      const bool first = synthetic && c == 1;
      // The identifier holds the species, not the component number. LOADCONCUNITS_SWITCH replaces
      // the "?" names once it handles the record.
      t.Add(kTypeLoadConc, PARAMID_MAKE(run, COMPONENT_SPECIES(c)), XF_LOADCONC_FIT(run, c) != 0,
            XF_LOADCONCUNITS(run, c), first ? 1.0 : XF_LOADCONC(run, c), first ? 1.0 : XF_LOADCONCLO(run, c),
            first ? 1.0 : XF_LOADCONCHI(run, c), XF_LOADCONCFSTATCONFLEVEL(run, c), "?", "?",
            XF_LOADCONCCALCTYPE(run, c), LOGTRANSFORMLOADCONC(run, c));
    }
    // With 3 synthetic runs and 2 components, fractions per cell make 6 records and global ones
    // make 2. The flag is local, so each pass picks the same first run.
    if (synthetic && (RUNINFO::SBPERCELL != 0 || !globalFractionsMade)) {
      // Per run and component, or one global fraction per component from the first such run.
      const bool perRun = RUNINFO::SBPERCELL != 0;
      for (int32_t c = 1; c <= components; ++c)
        t.Add(kTypeSynBndyFrac, perRun ? PARAMID_MAKE(run, c) : c, RUNINFO::SYNBNDYFRAC_FIT(c, run) != 0, 1,
              RUNINFO::SYNBNDYFRAC(c, run), RUNINFO::SYNBNDYFRACLO(c, run), RUNINFO::SYNBNDYFRACHI(c, run),
              RUNINFO::SYNBNDYFRACFSTATCL(c, run), "SBfr", "SBfr", 0, 0);
      globalFractionsMade = true;
    }
    const bool equilibrium = FITINFO::EQUILIBRIUMFIT != 0;
    // A simulation uses one meniscus and one base for all runs, never fitted, and skips the
    // per-run values below.
    if (FITINFO::SIMULATION != 0) {
      // A given position pins both limits, so 5.9 gives 5.9 and 5.9; an unset one gets the range
      // passed in.
      const auto fixed = [](double value, double lo, double hi) {
        return Unset(value) ? std::pair{lo, hi} : std::pair{value, value};
      };
      const auto [menLo, menHi] = fixed(XF_MENISCUSSIM, 5.0, 7.0);
      const auto [basLo, basHi] = fixed(XF_BASESIM, 6.0, 8.0);
      t.Add(kTypeMeniscus, PARAMID_MAKE(run, 1), false, kUnitsUnknown, XF_MENISCUSSIM, menLo, menHi, 0.0, "Men", "m", 0,
            0);
      t.Add(kTypeBase, PARAMID_MAKE(run, 1), false, kUnitsUnknown, XF_BASESIM, basLo, basHi, 0.0, "Bas", "b", 0, 0);
      if (equilibrium)
        t.Add(kTypeYOffset, PARAMID_MAKE(run, 1), false, kUnitsUnknown, 0.0, 0.0, 0.0, 0.0, "YO", "y", 0, 0);
      continue;
    }
    t.Add(kTypeMeniscus, PARAMID_MAKE(run, 1), XF_MENISCUS_FIT(run) != 0, kUnitsUnknown, XF_MENISCUS(run),
          XF_MENISCUSLO(run), XF_MENISCUSHI(run), XF_MENISCUSFSTATCONFLEVEL(run), "Men", "m", 0,
          LOGTRANSFORMMENISCUS(run));
    t.Add(kTypeBase, PARAMID_MAKE(run, 1), XF_BASE_FIT(run) != 0, kUnitsUnknown, XF_BASE(run), XF_BASELO(run),
          XF_BASEHI(run), XF_BASEFSTATCONFLEVEL(run), "Bas", "b", 0, LOGTRANSFORMBASE(run));
    if (equilibrium)
      t.Add(kTypeYOffset, PARAMID_MAKE(run, 1), XF_YOFFSET_FIT(run) != 0, kUnitsUnknown, XF_YOFFSET(run),
            XF_YOFFSETLO(run), XF_YOFFSETHI(run), XF_YOFFSETFSTATCONFLEVEL(run), "YO", "y", 0,
            LOGTRANSFORMYOFFSET(run));
  }
}

// One pass; false (status set) when model components are incorrect.
bool TablePass(TableBuilder& t, bool textLog, bool xmlLog, int32_t& status) {
  const int32_t runs = RUNINFO::NRUNS.load();
  // The records read NRXNS, NSPECIES and the log flags, so RecordsFromHandOver must have run
  // before either pass.
  KineticRecords(t);
  MolecularRecords(t, runs);
  // The kinetic calculator fits no data and its hand-over sets no minimiser:
  // what the last fit of the session handed over (Levenberg-Marquardt, a
  // chi-squared criterion) would send it down a fit's road that never
  // evaluates its model. It takes the settings of a fresh session.
  const bool calculator = FITINFO::KINETICCALCULATOR != 0;
  FITINFO::FITMETHOD = calculator ? 0 : XF_FITMETHOD;
  FITINFO::FITTYPE = calculator ? 0 : XF_IFIT;
  brunvel::FitMethodNameSet();
  brunvel::FitTypeNamesSet();
  // Must come before RunRecords, which builds its identifiers from the species of each component.
  // A wrong model already stops the counting pass, before any table is allocated.
  if (const int32_t incorrect = ComponentsSet(); incorrect > 0) {
    const std::string text = brunvel::IncorrectComponentsText(incorrect);
    if (textLog) {
      std::string line = text;
      line.resize(1024, ' ');
      UNITTABLE::UnitWrite(brunvel::kTextLogUnit, line);
    }
    REPORTLINE(-1, text);
    // The status carries the count: two wrong components give 22.
    status = 20 + incorrect;
    return false;
  }
  if (FITINFO::EQUILCALCULATOR != 0)
    std::fill_n(COMMON_CONCENTRATIONL::CALCINITCONC.data(), COMMON_CONCENTRATIONL::CALCINITCONC.size(), 0.0);
  // The kinetic calculator leaves here, so its table has no loading concentration, meniscus or
  // base records. Its starting concentrations are copied once, in the filling pass.
  if (FITINFO::KINETICCALCULATOR != 0) {
    if (t.filling())
      for (int32_t s = 1; s <= COMMON_SPECIES::NSPECIES; ++s)
        COMMON_CONCENTRATIONL::CALCINITCONC(s, 1) = XF_INITCONC(s);
    return true;
  }
  RunRecords(t, runs, textLog, xmlLog);
  return true;
}

// Copies the hand-over block into the records the fit reads (step 7).
void RecordsFromHandOver() {
  FITINFO::EQUILIBRIUMFIT = XF_EQUILIBRIUMFIT;
  FITINFO::RRSIZE = XF_RRSIZE;
  FITINFO::CLAVDTINITIAL = XF_CLAVDTINITIAL;
  FITINFO::TOTAL_ITERATIONS = XF_TOTAL_ITERATIONS;
  // The counts taken from the hand-over and the model are clamped to the capacities, because the
  // loops use them as upper bounds for indexing.
  RUNINFO::NRUNS = std::clamp(XF_RUNS, 0, brunvel::kMaxRuns);
  FITINFO::XF_PLOTSETTINGS.MAXRUNSTOPLOT = std::clamp(FITINFO::XF_PLOTSETTINGS.MAXRUNSTOPLOT, 1, 12);
  FITINFO::FITREPEAT = XF_ERRESTMETHOD;
  // Method 3 makes a single fit. Any other makes one fit more than there are subsets, so 10
  // subsets give 11 fits.
  FITINFO::NFITS = XF_ERRESTMETHOD == 3 ? 1 : XF_NSUBSETS + 1;
  FITINFO::MONTECARLOMEAN = XF_MONTECARLOMEAN;
  FITINFO::MONTECARLOSTDDEV = Unset(XF_MONTECARLOSTDDEV) ? 0.0 : XF_MONTECARLOSTDDEV;
  FITINFO::FITDESCRIPTION = XF_DESCRIPTION.view();
  // Cleared before the passes; FSTATSETTINGS_SET turns it on again when a record has a confidence
  // level and FITREPEAT is 3.
  FITINFO::FSTATISTICSWANTED = 0;
  RELSTDDEVTOEXIT = XF_RELSTDDEVTOEXIT;
  const MODELINFO::MODELDATATYPE& model = MODELINFO::MODEL;
  COMMON_SPECIES::NSPECIES = std::clamp(model.NSPECIES, 0, brunvel::kMaxSpecies);
  KINETICS::NRXNS = std::clamp(model.NRXNS, 0, brunvel::kMaxReactions);
  COMMON_SPECIES::NCOMPONENTS = std::clamp(model.NCOMP, 0, brunvel::kMaxComponents);
  SELFASSOCINFO::NSELFASSN = std::clamp(model.NSELFASSN, 0, brunvel::kMaxSelfAssociations);
  FITINFO::LMMODE = XF_LMSCALE;
  FITINFO::LMFTOL = XF_RELSTDSSQ;
  FITINFO::LMXTOL = XF_RELPARTOEXIT;
  FITINFO::LMGTOL = XF_ORTHOGTOEXIT;
  FITINFO::LMEPSFCN = XF_RELERRORINFUNC;
  FITINFO::LMFACTOR = XF_LMSTEPBOUND;
  FITINFO::LMNPRINT = 0;
  for (int32_t k = 1; k <= SELFASSOCINFO::NSELFASSN; ++k) {
    SELFASSOCINFO::MAXNMERS(k) = XF_MAXNMERS(k);
    SELFASSOCINFO::POLYMETH(k) = XF_POLYMETH(k);
    // The first index of XF_SEDAI is the coefficient, 0 to 3, and the second the association; the
    // fractions become doubles here.
    SELFASSOCINFO::SEDA0(k) = FRACTION_TO_REAL8(XF_SEDAI(0, k));
    SELFASSOCINFO::SEDA1(k) = FRACTION_TO_REAL8(XF_SEDAI(1, k));
    SELFASSOCINFO::SEDA2(k) = FRACTION_TO_REAL8(XF_SEDAI(2, k));
    SELFASSOCINFO::SEDA3(k) = FRACTION_TO_REAL8(XF_SEDAI(3, k));
  }
  // Each copy takes its length from the source, so the target must have at least as many elements,
  // laid out in the same order.
  std::copy_n(XF_KEQ_LOG.data(), XF_KEQ_LOG.size(), LOGTRANSFORMKEQ.data());
  std::copy_n(XF_KF_LOG.data(), XF_KF_LOG.size(), LOGTRANSFORMKF.data());
  std::copy_n(XF_KR_LOG.data(), XF_KR_LOG.size(), LOGTRANSFORMKR.data());
  std::copy_n(XF_MOLPAR_LOG.data(), XF_MOLPAR_LOG.size(), LOGTRANSFORMMOLPAR.data());
  std::copy_n(XF_LOADCONC_LOG.data(), XF_LOADCONC_LOG.size(), LOGTRANSFORMLOADCONC.data());
  std::copy_n(XF_YOFFSET_LOG.data(), XF_YOFFSET_LOG.size(), LOGTRANSFORMYOFFSET.data());
  std::copy_n(XF_MENISCUS_LOG.data(), XF_MENISCUS_LOG.size(), LOGTRANSFORMMENISCUS.data());
  std::copy_n(XF_BASE_LOG.data(), XF_BASE_LOG.size(), LOGTRANSFORMBASE.data());
}

// The numbered copy of the control file, byte for byte; an empty text when written.
std::string ControlFileCopy(std::string_view path) {
  // A failure comes back as text and not as a status, so the set-up continues without the copy.
  const std::optional<std::string> bytes = brunvel::ReadFileWhole(std::string(path));
  if (!bytes) return "The control file " + std::string(path) + " could not be read for its numbered copy.";
  const std::string target = OUTPUTFILEPATH("_", true, ".abc");
  const brunvel::WholeFileResult result = brunvel::WriteFileWhole(target, *bytes);
  if (result.ok) return {};
  // A failed write is also added to the output failures; a failed read is only returned.
  UNITTABLE::OUTPUTFAILURE_ADD(brunvel::WriteFailureText(target, result.errorNumber));
  return "The copy " + target + " of the control file was not written: " + result.error;
}

// Selection sort by CELLKEY; NPARAMS becomes the number of fitted records.
void TableSort() {
  const int32_t n = NPARAMTABLE;
  for (int32_t i = 1; i <= n; ++i) {
    int32_t smallest = i;
    // The strict comparison picks the earlier record when keys are equal.
    for (int32_t k = i + 1; k <= n; ++k)
      if (CELLKEY(PARAMTABLE(k)) < CELLKEY(PARAMTABLE(smallest))) smallest = k;
    std::swap(PARAMTABLE(i), PARAMTABLE(smallest));
    // Finds the step from fitted to fixed records: flags 1, 1, 0, 0 set NPARAMS to 2 at i = 3.
    // This relies on the sort putting fitted records first. If all are fitted nothing is set here,
    // and the caller's preset stays.
    const bool previousFitted = i == 1 || PARAMTABLE(i - 1).FIT != 0;
    if (PARAMTABLE(i).FIT == 0 && previousFitted) NPARAMS = i - 1;
  }
}

}  // namespace

void FITLOGWRITE(std::string_view path, int32_t& status, std::string& message) {
  status = 0;
  message.clear();
  OUTPUTNAMES::CONTROLFILEPATH = path;
  for (int32_t c = 1; c <= brunvel::kMaxComponents; ++c)
    for (int32_t s = 1; s <= brunvel::kMaxSpecies; ++s) MODELINFO::MODEL.EQINFO.CON(c, s) = FRACTION_FROM_INT(99);
  // A failed read returns before any log is opened or any fit record is changed, with the reader's
  // own message.
  status = brunvel::CoreControlFileRead(std::string(path), FITINFO::KINETICCALCULATOR != 0, message);
  if (status != 0) return;

  FITINFO::CONTROLFILECOPY = XF_CONTROLFILECOPY;
  // The text is held back because the logs are not open yet; it is reported right after
  // FitLogsOpen.
  const std::string copyFailure = FITINFO::CONTROLFILECOPY != 0 ? ControlFileCopy(path) : std::string();
  brunvel::FitScreenHeaderSet();

  // Each log has a bit, and the symbols need bits 1 and 8 together. A value of 27 (16 + 8 + 2 + 1)
  // turns on the text log, the XML log, the symbols and the sx and lm logs, but not the fs log.
  const int32_t switches = XF_OPARLOGS.PRODUCE2;
  FITINFO::GNLOG = (switches & 1) != 0;
  FITINFO::XMLLOG = (switches & 16) != 0;
  FITINFO::SHOWSYMBOLS = (switches & 9) == 9;
  FITINFO::SXLOG = FITINFO::LMLOG = (switches & 2) != 0;
  FITINFO::FSLOG = (switches & 4) != 0;
  const bool textLog = FITINFO::GNLOG != 0, xmlLog = FITINFO::XMLLOG != 0;
  brunvel::FitLogsOpen(textLog, xmlLog);
  if (!copyFailure.empty()) {
    brunvel::CoreTrace(copyFailure);
    if (textLog) UNITTABLE::UnitWrite(brunvel::kTextLogUnit, copyFailure);
  }

  RecordsFromHandOver();
  TableBuilder counting(false);
  if (!TablePass(counting, textLog, xmlLog, status)) return;
  // Leaves room for four more records per run than were counted: 30 records and 3 runs allocate
  // 42.
  const int32_t allocation = PARAMETERS_ALLOCATE(counting.count() + 4 * RUNINFO::NRUNS.load());
  if (allocation != 0 || ALLOCFAILURE_ANY() != 0 || !PARAMTABLE.allocated()) {
    status = 6;
    message = "The table of fit parameters could not be allocated.";
    return;
  }
  // Must come before the filling pass, which does not set every field and would lose its records
  // to a later reset.
  PARAMETERS_INIT();
  TableBuilder filling(true);
  if (!TablePass(filling, textLog, xmlLog, status)) return;
  // The number of records filled, not the size of the table, which includes the spare ones.
  NPARAMTABLE = filling.count();
  // Done before the sort, so that a simulation ends with NPARAMS at 0 and, below, no iterations.
  if (FITINFO::SIMULATION != 0)
    for (int32_t i = 1; i <= NPARAMTABLE; ++i) PARAMTABLE(i).FIT = 0;
  // Preset for the case where every record is fitted, in which TableSort leaves it alone.
  NPARAMS = NPARAMTABLE;
  if (NPARAMTABLE > 0) TableSort();
  // Built after the sort, since sorting moves the records.
  PARAMINDEX_BUILD();
  if (NPARAMS == 0) FITINFO::TOTAL_ITERATIONS = 0;
  if (FITINFO::EQUILCALCULATOR != 0) return;
  brunvel::FitLogClosingLines(textLog, xmlLog);
}

void PARAMETERS_INIT() {
  // Covers the whole allocated table, spare records included, so a record appended later also
  // starts from these defaults.
  for (int64_t i = 1; i <= PARAMTABLE.size(); ++i) {
    PARAMETERDATATYPE& r = PARAMTABLE(i);
    r = PARAMETERDATATYPE{};
    r.CONCUNITS = 99;
    r.PERTURBTYPE = 2;
    r.BRIEFNAME = "?";
    r.SYMBOL = "?";
  }
}
