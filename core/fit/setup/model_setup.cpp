// The per-fit set-up of the core's state from the current model and parameter table.
#include "core/fit/setup/model_setup.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/chemistry/stoichiometry_block_search.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/model_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/simulated_output_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/equation_services.h"
#include "core/data/services/unit_table.h"
#include "core/fit/fstatistics_module.h"
#include "core/fit/setup/fit_parameter_list.h"
#include "core/fit/setup/parameter_lookup.h"
#include "core/ode/ode_trace.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"

namespace brunvel {

namespace {

using COMMON_PARAMETERS::NPARAMS;
using COMMON_PARAMETERS::PARAMTABLE;

// The position here is the first index of ConcDependenceFlags: slot 0 is type 80, slot 1 is 78,
// slot 2 is 81 and slot 3 is 79. ConcDependenceCodesSet picks its tables by these slot numbers, so
// a change of order here has to be made there too.
constexpr std::array<int32_t, 4> kConcDependenceTypes = {80, 78, 81, 79};
constexpr int32_t kIntegratorDetailUnit = 10;
// Non-ideality samples the general log of each fit lists (the control file
// holds no count): enough to follow the coefficients at the start of a fit
// without letting the listing swamp the log.
constexpr int32_t kNonIdealSamplesPerFit = 10;

bool Option(int32_t k) { return FITINFO::DEVELOPEROPTIONS(k) != 0; }

// The logical record count is capped by the allocated size, so loops up to Records() stay inside
// the table even while NPARAMTABLE is larger than the allocation.
int32_t Records() { return static_cast<int32_t>(std::min<int64_t>(COMMON_PARAMETERS::NPARAMTABLE, PARAMTABLE.size())); }

// Fitted records stand first in the table, so 1 to Fitted() indexes both the table and the
// minimiser's arrays. The result is 0 when the table is empty or NPARAMS is negative.
int32_t Fitted() { return std::clamp<int32_t>(NPARAMS, 0, std::min<int32_t>(Records(), kMaxFitParameters)); }

bool TableHas(int32_t type) {
  for (int32_t r = 1; r <= Records(); ++r)
    if (PARAMTABLE(r).PTYPE == type) return true;
  return false;
}

std::string LogStartRefused(const PARAMETERDATATYPE& record) {
  FixedText<61> label;
  PARAMETERLABEL(label, record, 0);
  return "The parameter " + label.trimmed() +
         " is fitted on a log scale, but its start value is not above 0. Give it a start value above 0 or fit it on a "
         "linear scale.";
}

int32_t Species() { return std::clamp<int32_t>(COMMON_SPECIES::NSPECIES, 0, kMaxSpecies); }
int32_t Reactions() { return std::clamp<int32_t>(KINETICS::NRXNS, 0, kMaxReactions); }
int32_t Runs() { return std::clamp<int32_t>(RUNINFO::NRUNS.load(), 0, kMaxRuns); }

// The number of bounds passed is the rank of the array, and lower bounds are 1. One or two bounds
// fit; a third would be copied past the end of high. With {3} the symbol has rank 1 and the second
// bound stays at its filler value 1.
void Declare(std::string_view name, std::initializer_list<int32_t> highs) {
  std::array<int32_t, 2> low{1, 1};
  std::array<int32_t, 2> high{1, 1};
  std::copy(highs.begin(), highs.end(), high.begin());
  CoreEqnSymbolDeclareArray(name, static_cast<int32_t>(highs.size()), low.data(), high.data(), 2);
}

}  // namespace

void ModelSetupStart() { COMMON_UNCLASSIFIED::MAXITERATIONS = FITINFO::TOTAL_ITERATIONS; }

std::string ModelSetupStartFromBest() {
  std::string refused;
  for (int32_t i = 1; i <= Fitted(); ++i) {
    const PARAMETERDATATYPE& record = PARAMTABLE(i);
    double& start = COMMON_PARAMETERS::PARAMS(i, 1);
    if (!record.USELOG) {
      start = record.BESTVALUE0;
    } else if (record.BESTVALUE0 > 0) {
      start = std::log(record.BESTVALUE0);
    } else {
      start = NO_VALUE;
      // The loop goes on after a refusal, so the later entries are still filled; only the first
      // message is kept.
      if (refused.empty()) refused = LogStartRefused(record);
    }
  }
  return refused;
}

void ModelSetupDeveloperSwitches() {
  CLAVERIEINFO::CRANKNICOLSON = Option(11);
  COMMON_SPECIES::PRESSUREVISCOSITYUSED = Option(24);
  KINETICS::ISODESMICSPECIES = Option(30);
  // This lowers the core's species count itself, so later steps that loop to Species() see the
  // smaller number. With SIGNMERS(1) = 4 they handle species 1 to 4.
  if (Option(30)) COMMON_SPECIES::NSPECIES = std::min(SELFASSOCINFO::SIGNMERS(1), kMaxSpecies);
}

MolecularParameterKinds MolecularParameterKindsFind() {
  MolecularParameterKinds kinds;
  // Each kind adds its own bit once, however many records carry it. A table with types 4, 5, 15
  // and 20 gives code 1 + 4 + 8 = 13 and count 3, because types 5 and 15 share one bit.
  const auto add = [&kinds](bool present, int32_t bit) {
    if (!present) return;
    kinds.code += bit;
    ++kinds.count;
  };
  add(TableHas(4), 1);
  add(TableHas(30), 2);
  add(TableHas(15) || TableHas(5), 4);
  add(TableHas(20), 8);
  add(TableHas(21), 16);
  return kinds;
}

ConcDependenceFlags ConcDependenceFlagsFind() {
  ConcDependenceFlags flags;
  for (auto& table : flags) table.fill(1);
  for (int32_t j = 1; j <= Species(); ++j) {
    for (size_t t = 0; t < kConcDependenceTypes.size(); ++t) {
      int32_t found = 0;
      // The test is on the value, not on found, so a coefficient present with value 0 still counts
      // as unused here. FittedParametersSet clears the flag afterwards if that coefficient is
      // fitted.
      flags[t][static_cast<size_t>(j - 1)] = PARAMETER_FIND(kConcDependenceTypes[t], j, found) == 0.0 ? 1 : 0;
    }
  }
  return flags;
}

void EquilibriumEndsFill() {
  for (int32_t r = 1; r <= Runs(); ++r) {
    for (const int32_t type : {16, 17}) {
      const int32_t m = COMMON_PARAMETERS::PARAMINDEX(type, r, 1);
      // Only an existing record with an unset value is filled; a position the user gave is kept.
      if (m <= 0 || m > Records() || PARAMTABLE(m).VALUE != NO_VALUE) continue;
      // The record is copied because the call below is given its fields while it addresses the
      // same table entry m.
      const PARAMETERDATATYPE record = PARAMTABLE(m);
      const double position = type == 16 ? RUNINFO::RM(r) : RUNINFO::RB(r);
      PARAMETERADD_INDEXED(m, record.PTYPE, record.ID, record.FIT, 99, position, position, position, 0.0);
    }
  }
}

std::string FittedParametersSet(ConcDependenceFlags& flags) {
  std::string refused;
  for (int32_t i = 1; i <= Fitted(); ++i) {
    PARAMETERDATATYPE& record = PARAMTABLE(i);
    const auto slot = std::find(kConcDependenceTypes.begin(), kConcDependenceTypes.end(), record.PTYPE);
    // A fitted coefficient may start at 0, which ConcDependenceFlagsFind marks as unused, yet the
    // fit can move it away from 0. Clearing the flag here keeps its term switched on from the
    // start.
    if (slot != kConcDependenceTypes.end() && record.ID >= 1 && record.ID <= kMaxSpecies)
      flags[static_cast<size_t>(slot - kConcDependenceTypes.begin())][static_cast<size_t>(record.ID - 1)] = 0;

    int32_t found = 0;
    const double v = PARAMETER_FIND(record.PTYPE, record.ID, found);
    double& start = COMMON_PARAMETERS::PARAMS(i, 1);
    start = v;
    // Limits must be in the same space as the start vector. For a log-fitted parameter with limits
    // 0 and 100 they become the lowest finite double, which in effect means no lower limit, and ln
    // 100 = 4.605.
    if (record.USELOG) {
      COMMON_PARAMETERS::PARAMLIMITS(i, 1) = LIMITLOG(record.PARAMLIMITLO);
      COMMON_PARAMETERS::PARAMLIMITS(i, 2) = LIMITLOG(record.PARAMLIMITHI);
    } else {
      COMMON_PARAMETERS::PARAMLIMITS(i, 1) = record.PARAMLIMITLO;
      COMMON_PARAMETERS::PARAMLIMITS(i, 2) = record.PARAMLIMITHI;
    }

    // A non-zero ratio makes PARAMETERLABEL leave the cell number out of a type 7 label. It stays
    // 0 when the species or its component lies outside the arrays, and the label then keeps the
    // cell number.
    int32_t ratio = 0;
    if (record.PTYPE == 7) {
      const int32_t species = PARAMID_INDEX(record);
      const int32_t component =
          species >= 1 && species <= kMaxSpecies ? COMMON_SPECIES::COMPONENTOFSPECIES(species) : 0;
      if (component >= 1 && component <= kMaxComponents) ratio = COMMON_SPECIES::LOADCONCCONSTANTRATIO(component);
    }
    FixedText<61> label;
    PARAMETERLABEL(label, record, ratio);
    COMMON_PARAMETERS::PARAMNAME(i) = label.view().substr(0, 10);

    if (record.PTYPE == 7) {
      int32_t cell = 0;
      int32_t n = 0;
      PARAMID_SPLIT(record, cell, n);
      // PARAMCONVERT codes where the conversion gets its type 4 value. CALCTYPE 3 is tested first
      // and gives -1 whatever the units are. For CONCUNITS 1 and NPARAMS = 5, record k = 3 is
      // fitted and gives 3, k = 8 is a fixed record and gives 8 + kMaxFitParameters, and no record
      // for species 2 gives 2 + 2 * kMaxFitParameters. With other units the field is left as it
      // was.
      if (record.CALCTYPE == 3) {
        record.PARAMCONVERT = -1;
      } else if (record.CONCUNITS == 1) {
        const int32_t k = n >= 1 && n <= kMaxSpecies ? COMMON_PARAMETERS::PARAMINDEX(4, 0, n) : 0;
        if (k >= 1 && k <= NPARAMS)
          record.PARAMCONVERT = k;
        else if (k > NPARAMS)
          record.PARAMCONVERT = k + kMaxFitParameters;
        else
          record.PARAMCONVERT = n + 2 * kMaxFitParameters;
      }
    }

    if (record.USELOG) {
      // The value is checked before the logarithm is taken, so a start of 0 or below becomes
      // NO_VALUE instead of an infinity or NaN in the minimiser's vector.
      if (v > 0) {
        start = std::log(v);
      } else {
        start = NO_VALUE;
        if (refused.empty()) refused = LogStartRefused(record);
      }
    }
  }
  for (int32_t i = 1; i <= Fitted(); ++i) COMMON_PARAMETERS::PARAMPERTURBTYPE(i) = PARAMTABLE(i).PERTURBTYPE;
  return refused;
}

void ConcDependenceCodesSet(ConcDependenceFlags flags) {
  int32_t code = 3;
  // Option 7 wins over option 24: with both on the code is 4 and the flags are left alone.
  if (Option(7)) {
    code = 4;
  } else if (Option(24)) {
    code = 6;
    // One cleared flag in slot 0 is enough to make both sUsed and dUsed true, so option 24 turns
    // the dependence on even when no coefficient is in the table. The flags came by value, so the
    // caller's tables do not change.
    flags[0][0] = 0;
  }
  const auto anyUsed = [&flags](std::initializer_list<size_t> tables) {
    for (const size_t t : tables)
      if (std::find(flags[t].begin(), flags[t].end(), 0) != flags[t].end()) return true;
    return false;
  };
  // Slots 0 and 1 switch on s and D together, while slots 2 and 3 switch on D alone. If type 81 is
  // the only coefficient in use and no force switch is set, s gets code 0 and D gets code 3.
  const bool sUsed = anyUsed({0, 1}) || COMMON_SPECIES::SCONCFORCE != 0;
  const bool dUsed = anyUsed({0, 1, 2, 3}) || COMMON_SPECIES::DCONCFORCE != 0;
  for (int32_t j = 1; j <= kMaxSpecies; ++j) {
    COMMON_SPECIES::SCONCDEPENDENTUSED(j) = sUsed ? code : 0;
    COMMON_SPECIES::DCONCDEPENDENTUSED(j) = dUsed ? code : 0;
  }
  COMMON_SPECIES::DCONCDEPENDENTANY = dUsed ? 1 : 0;
  COMMON_SPECIES::NONIDEALSAMPLES = kNonIdealSamplesPerFit;
  // This has to follow the loop above, which would otherwise overwrite the 5 with the common code.
  if (Option(22))
    for (int32_t j = 1; j <= kMaxSpecies; ++j) COMMON_SPECIES::DCONCDEPENDENTUSED(j) = 5;
}

void KineticsFromModel() {
  const MODELINFO::MODELDATATYPE& model = MODELINFO::MODEL;
  for (int32_t r = 1; r <= Reactions(); ++r) KINETICS::KINETICMODEL(r) = 1;
  // The whole arrays are copied, not just the reactions and species in use, so no coefficient of
  // an earlier model stays behind.
  for (int32_t r = 1; r <= kMaxReactions; ++r) {
    for (int32_t s = 1; s <= kMaxSpecies; ++s) {
      // The indices change places: the model is stored by reaction and species, the kinetics
      // record by species and reaction. AnalyticSchemeDetect reads the second layout.
      KINETICS::STOICH(s, r) = model.STOICH(r, s);
      KINETICS::STOICHR8(s, r) = static_cast<double>(model.STOICH(r, s));
    }
  }
  KINETICS::NRXNGROUPS = model.NRXNGROUPS;
  for (int32_t g = 1; g <= std::clamp<int32_t>(model.NRXNGROUPS, 0, 5); ++g) {
    KINETICS::KINETICANALYTICMODEL(g) = model.KINETICANALYTICMODEL(g);
    KINETICS::GROUPMETHSLOT(g) = model.KINETICANALYTICMODEL(g) == 0 ? 1 : 2;
  }
  // AnalyticSchemeDetect writes this only for choices 7 and 8, so without the reset here a -1 from
  // an earlier model would survive other choices. This function therefore has to run before it.
  KINETICS::ISODESMICTOTAL = 0;
}

void SelfAssociationsFromModel() {
  const MODELINFO::MODELDATATYPE& model = MODELINFO::MODEL;
  const int32_t count = std::clamp<int32_t>(model.NSELFASSN, 0, kMaxSelfAssociations);
  SELFASSOCINFO::NSELFASSN = count;
  for (int32_t a = 1; a <= kMaxSelfAssociations; ++a) {
    SELFASSOCINFO::SELFASSNRXN(a) = model.SELFASSNRXN(a);
    SELFASSOCINFO::SELFASSNSPECIES(a) = model.SELFASSNSPECIES(a);
  }
  // Only species named by an association are written below, so the others need their 0 from here.
  // If two associations name the same species, the later one stands.
  for (int32_t j = 1; j <= Species(); ++j) SELFASSOCINFO::SPECIESSELFASSN(j) = 0;
  for (int32_t a = 1; a <= count; ++a) {
    const int32_t species = model.SELFASSNSPECIES(a);
    if (species >= 1 && species <= kMaxSpecies) SELFASSOCINFO::SPECIESSELFASSN(species) = a;
  }
}

void AnalyticSchemeDetect() {
  using namespace SELFASSOCINFO;
  // The choice is read from the model and not from KINETICS, whose entries are overwritten at the
  // end of this function.
  const int32_t choice = MODELINFO::MODEL.KINETICANALYTICMODEL(1);
  const int32_t reactions = Reactions();
  int32_t kam = 0;
  if (reactions == 1 && (choice == 7 || choice == 8 || choice == 9 || choice == 10)) {
    // Choices come in pairs that share one scheme and are stored as the odd code: 7 and 8 give 7,
    // 9 and 10 give 9. KineticsSummaryAdjust may later move the stored code on by one.
    kam = choice <= 8 ? 7 : 9;
    if (choice <= 8) KINETICS::ISODESMICTOTAL = choice == 8 ? -1 : 0;
    SELFASSNNCONS(1) = 1;
    SELFASSNCONS(1, 1) = 1;
  } else if (reactions == 3 && (choice == 11 || choice == 12)) {
    kam = 11;
    SELFASSNNCONS(1) = 2;
    SELFASSNNCONS(2) = 2;
    SELFASSNCONS(1, 1) = 1;
    SELFASSNCONS(2, 1) = 3;
    SELFASSNCONS(1, 2) = 2;
    SELFASSNCONS(2, 2) = 3;
  } else if (reactions == 3 && (choice == 13 || choice == 14)) {
    kam = 13;
    SELFASSNNCONS(1) = 1;
    SELFASSNCONS(1, 1) = 2;
  } else if (reactions <= 27) {
    // Elementary one-reaction schemes, tried in this order: isomerisation,
    // association of two species into a third, dimerisation.
    struct Template {
      // One coefficient per species, negative for those consumed. The 0 that ends a two-species
      // pattern is padding outside its declared size, so it is not compared.
      std::array<int32_t, 3> coefficients;
      int32_t species;
      int32_t code;
    };
    constexpr std::array<Template, 3> kTemplates = {{{{-1, 1, 0}, 2, 1}, {{-1, -1, 1}, 3, 5}, {{-2, 1, 0}, 2, 3}}};
    const EQUILIBRIUMSOLVERS::IntMatrixView stoich{&KINETICS::STOICH(1, 1), Species(), reactions, 1, kMaxSpecies};
    for (const Template& t : kTemplates) {
      if (reactions != 1 || Species() < t.species) continue;
      const EQUILIBRIUMSOLVERS::IntMatrixView pattern{t.coefficients.data(), t.species, 1, 1, t.species};
      std::array<int32_t, 3> rows{};
      int32_t column = 0;
      if (EQUILIBRIUMSOLVERS::SUBSETENUM(stoich, pattern, rows.data(), &column) != 1) continue;
      // A match counts only when the pattern's species are the model's species 1, 2, 3 in that
      // order. A match with rows {2, 1} is turned down and the next template is tried.
      bool first = column == 1;
      for (int32_t k = 0; k < t.species; ++k) first = first && rows[static_cast<size_t>(k)] == k + 1;
      if (!first) continue;
      kam = t.code;
      break;
    }
  }
  if (kam >= 7) {
    // The self-association forms: no weight average is computed yet for this fit.
    for (int32_t a = 1; a <= kMaxSelfAssociations; ++a) {
      for (int32_t r = 1; r <= kMaxRuns; ++r) {
        SWEIGHTED(a, r) = -1.0;
        DWEIGHTED(a, r) = -1.0;
      }
    }
  }
  for (int32_t g = 1; g <= 5; ++g) KINETICS::KINETICANALYTICMODEL(g) = kam;
  // Without a scheme the slot keeps the value KineticsFromModel gave it.
  if (kam != 0) KINETICS::GROUPMETHSLOT(1) = 2;
  // Only the indefinite self-association with one constant KEQ(1) has the
  // closed-form chain total that the equilibrium simulation's monomer search uses.
  KINETICS::ISODESMICMODEL = kam == 7 ? 1 : 0;
}

// The codes are moved on by increments, so this must run once after each AnalyticSchemeDetect; a
// second call would turn an 8 that came from 7 into 9. In an equilibrium fit a code of 0 is moved
// on as well, while the velocity branch leaves 0 alone.
void KineticsSummaryAdjust() {
  if (FITINFO::EQUILIBRIUMFIT) {
    for (int32_t g = 1; g <= 5; ++g) ++KINETICS::KINETICANALYTICMODEL(g);
    return;
  }
  int32_t found = 0;
  KINETICS::KR(1) = PARAMETER_FIND(11, 1, found);
  const int32_t x = std::clamp<int32_t>(KINETICS::GROUPMETHSLOT(1), 1, 2);
  if (found != 0 && KINETICS::AKIN.RUNEQUILKINMETH(x) == 3) KINETICS::AKIN.RUNEQUILKINMETH(x) = 2;
  if (found == 0 && KINETICS::KINETICANALYTICMODEL(1) > 0) ++KINETICS::KINETICANALYTICMODEL(1);
}

void KineticControlsSet() {
  using namespace DATAXFERCONTROL;
  // These four values are fixed here for every fit, unlike the XF_ values below, which come from
  // the hand-over.
  KINETICS::CONCCHGTOLERANCE = 0.01;
  KINETICS::CONCCHGFRACTION = 0.005;
  KINETICS::KINETICSTEPDIVISOR = 2.0;
  KINETICS::KINETICSTEPMULTIPLIER = 1.5;
  CLAVERIEINFO::NTIMESTEPTRIES = XF_NTIMESTEPTRIES;
  COMMON_PARAMETERS::SIMPLEXINITMETHOD = XF_SIMPLEXINITMETHOD;
  CLAVERIEINFO::CONCCHANGE = XF_CLAVCONCCHANGE;
  CLAVERIEINFO::CONCFRACLIMIT = XF_CLAVCONCFRACLIMIT;
  CLAVERIEINFO::DTCHANGE0 = XF_CLAVDTCHANGE0;
  CLAVERIEINFO::DTCHANGE1 = XF_CLAVDTCHANGE1;
  CLAVERIEINFO::NEGATIVECONTINUE = XF_NEGATIVECONTINUE;
  CLAVERIEINFO::NOISEYSTDDEV(1) = XF_NOISESTDDEV;
  SIMULATEDOUTPUT::RADIUSNOISESTDDEV(1) = XF_OUTPUTGRIDERROR;
  for (int32_t j = 1; j <= Species(); ++j) COMMON_SPECIES::SPECIESNAME(j) = MODELINFO::MODEL.SPECIESNAME(j).view();
}

int32_t FitDataPointCount() {
  int64_t points = 0;
  for (int32_t r = 1; r <= Runs(); ++r) {
    const int32_t scans = std::clamp<int32_t>(RUNINFO::NSCANS(r), 0, kMaxScans);
    // Velocity scans count in pairs, and integer division drops an odd last scan: 7 scans give 3.
    const int32_t counted = FITINFO::EQUILIBRIUMFIT ? scans : scans / 2;
    // Both ends of the range count, so NSTART 5 and NCUTOFF 104 add 100 points. The sum is kept in
    // 64 bits and brought into the 32-bit range only at the end.
    for (int32_t k = 1; k <= counted; ++k) points += RUNINFO::NCUTOFF(k, r) - RUNINFO::NSTART(k, r) + 1;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(points, 0, INT32_MAX));
}

void FCalculatorDefaultsSet() {
  double probability = 0.0;
  for (int32_t i = 1; i <= Fitted(); ++i) {
    if (PARAMTABLE(i).FPROB > 0) {
      probability = static_cast<double>(PARAMTABLE(i).FPROB);
      break;
    }
  }
  FSTATISTICSMODULE::calcNPoints.store(FitDataPointCount());
  FSTATISTICSMODULE::calcNParams.store(NPARAMS);
  FSTATISTICSMODULE::fFormula.store(DATAXFERCONTROL::XF_FFORMULA);
  FSTATISTICSMODULE::calcConfLevel.store(probability);
  FSTATISTICSMODULE::fUserValue.store(0.0);
}

void EquationSymbolsDeclare() {
  const MODELINFO::MODELDATATYPE& model = MODELINFO::MODEL;
  const int32_t species = Species();
  const int32_t runs = Runs();
  // Clearing comes first so that symbols of a previous model or run count do not mix with the new
  // declarations.
  CoreEqnSymbolsClear();
  for (const std::string_view name : {"K", "kf", "kr"}) Declare(name, {Reactions()});
  const int32_t slots = std::clamp<int32_t>(model.PARPERSPECIES, 0, kMaxSpeciesParameters);
  bool hasMolarMass = false;
  for (int32_t p = 1; p <= slots; ++p) {
    const std::string symbol = model.SPECIESPARAMETERSYMBOL(p).trimmed();
    const int32_t type = model.PTYPE(p);
    hasMolarMass = hasMolarMass || type == 4;
    // Types 6 and 15 have one value per run and species, the others one per species. With 2 runs
    // and 3 species that is 2 by 3 elements against 3.
    if (type == 6 || type == 15)
      Declare(symbol, {runs, species});
    else
      Declare(symbol, {species});
  }
  // When no slot of the model has type 4, M is declared here so that equations can still refer to
  // it. The flag prevents a second declaration.
  if (!hasMolarMass) Declare("M", {species});
  Declare("volFrac", {species});
  Declare("vfc", {6});
  constexpr std::array<double, 6> kVolumeFractionCoefficients = {4.0, 10.0, 18.36, 28.24, 39.75, 56.5};
  for (size_t k = 0; k < kVolumeFractionCoefficients.size(); ++k)
    CoreEqnSymbolSetReal("vfc(" + std::to_string(k + 1) + ")", kVolumeFractionCoefficients[k]);
  for (const std::string_view name : {"L", "r", "rw"}) Declare(name, {runs, species});
  for (const std::string_view name : {"m", "b", "y", "p", "v", "T"}) Declare(name, {runs});
}

void ModelSetupCommonTail() {
  const bool simulation = FITINFO::SIMULATION != 0;
  // At least run 1 is handled, so its entries are set even when the run count is 0.
  for (int32_t r = 1; r <= std::max(Runs(), 1); ++r) {
    for (int32_t j = 1; j <= Species(); ++j) COMMON_CONCENTRATIONL::CONCLOADPREV(j, r) = -1.0;
    const int32_t scans = RUNINFO::NSCANS(r);
    COMMON_UNCLASSIFIED::PLOTSCAN(1, r) = 1;
    // For 40 scans this is 40 in an equilibrium fit and 20 in a velocity fit, in line with the
    // pairs that FitDataPointCount counts. The lower bound of 1 keeps a velocity run with a single
    // scan from giving 0.
    COMMON_UNCLASSIFIED::PLOTSCAN(2, r) = simulation ? 1 : FITINFO::EQUILIBRIUMFIT ? scans : std::max(scans / 2, 1);
  }
  COMMON_UNCLASSIFIED::EQUILIBRIUMFITU = FITINFO::EQUILIBRIUMFIT;
  COMMON_UNCLASSIFIED::SIMULATIONU = FITINFO::SIMULATION;
  CLAVERIEINFO::VARIABLEGRID = Option(2);
  CLAVERIEINFO::FAXENSOLUTION = Option(14);
  EquationSymbolsDeclare();
  // The integrator traces its steps into the detail file while option 5 is on.
  ODE_INTEGRATORS::ODEDEBUG = Option(5) ? 1 : 0;
  ODE_INTEGRATORS::NSPECIESACTIVE = Species();
  if (ODE_INTEGRATORS::ODEDEBUG == 0) return;
  // The base name is cut to its stated length, held within 0 to 260. Base "run" with number 3
  // gives "run_ODEInt3.txt".
  const std::string path = std::string(OUTPUTNAMES::OUTPUTBASE.view().substr(
                               0, static_cast<size_t>(std::clamp<int32_t>(OUTPUTNAMES::OUTPUTBASELEN, 0, 260)))) +
                           "_ODEInt" + std::to_string(OUTPUTNAMES::OUTPUTNUMBER) + ".txt";
  // The file is opened for appending, so a later fit with the same output name and number adds to
  // it. If the open fails, the header lines are skipped.
  if (UNITTABLE::UNIT_OPEN(kIntegratorDetailUnit, path.substr(0, 260), "ODE integrator details", "WRITE", "UNKNOWN",
                           "APPEND") != 0)
    return;
  for (int32_t k = 1; k <= std::clamp<int32_t>(OUTPUTHEADERDATA::NOUTPUTHEADERLINES, 0, 2); ++k)
    UNITTABLE::UnitWrite(kIntegratorDetailUnit, OUTPUTHEADERDATA::OUTPUTHEADERLINES(k).trimmed());
}

}  // namespace brunvel
