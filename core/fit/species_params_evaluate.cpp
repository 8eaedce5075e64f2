// Turns the parameter values of one evaluation into the quantities the run
// simulators read. Every quantity is fetched as the value of its symbol after
// the model's equations ran, so whatever an equation computes reaches the
// simulators; only the conversions below are code of our own:
//   D/s = R·T / (M·(1 − v̄ρ)) (Svedberg),  v̄ = (1 − density increment) / ρ,
//   kf = K·kr, kr = kf / K or K = kf / kr for a reaction given by two of them,
//   s(n-mer) = s(1)·exp(a0 + a1 x + a2 x² + a3 x³), x = ln n,  D(n-mer) = (D/s)·s(n-mer) / n.
#include "core/fit/species_params_evaluate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/chemistry/equilibrium_tables.h"
#include "core/data/numerics/quantity_convert.h"
#include "core/data/numerics/physical_constants.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/control_handover_records.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/values/eqn_value_record.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/records/run_model_arrays.h"
#include "core/data/records/self_association_records.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/records/species_records.h"
#include "core/data/services/equation_services.h"
#include "core/data/services/fit_screen_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/fit/evaluation_log.h"
#include "core/fit/extcoeff_equation.h"
#include "core/fit/kratio_compute.h"
#include "core/fit/species_quantity_check.h"
#include "core/fit/symbol_value.h"
#include "core/kinetics/reaction_calc.h"

namespace {

using brunvel::FortranWrite;
using COMMON_CONCENTRATIONL::CONCINIT;
using COMMON_CONCENTRATIONL::CONCLOAD;
using COMMON_PARAMETERS::PARAMINDEX;
using COMMON_PARAMETERS::PARAMTABLE;
namespace CS = COMMON_SPECIES;
namespace SA = SELFASSOCINFO;


// Log lines are built only where a log takes them: an evaluation of a fit
// of many runs passes here for every run.
bool Log() { return FITINFO::GNLOG != 0; }
void LogLine(const std::string& line) {
  if (Log()) UNITTABLE::GeneralLogWrite(line);
}

// The parameter's symbol: the first 8 characters of SYMBOL without trailing blanks.
std::string Symbol(int32_t record) {
  std::string text(PARAMTABLE(record).SYMBOL.view().substr(0, 8));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

double Value(std::string_view name, int32_t n, int32_t a, int32_t b = 0) {
  double v = NO_VALUE;
  SYMBOLVALUE_GET(name, n, {a, b, 0}, v);
  return v;
}

// The value of the parameter of a type for a cell and index, fetched as its
// symbol with the given subscripts; `missing` when there is no such parameter.
double Parameter(int32_t type, int32_t cell, int32_t index, double missing, int32_t n, int32_t a, int32_t b = 0) {
  const int32_t record = PARAMINDEX(type, cell, index);
  return record > 0 ? Value(Symbol(record), n, a, b) : missing;
}

// The parameter values (bit for bit) of an evaluation's last publication and
// taking back, and the equation table's make-up then, where no equation ran
// and nothing was listed between the two and the taking back changed no
// value and the make-up stayed. Publishing only stores values into places
// the make-up fixes, so while the make-up and the values stay as they were
// (the steps between two runs read symbols and write none), a publication
// would store what every place already holds and taking back would bring
// back the same values: the next run of the evaluation leaves both out. A
// fit of many runs publishes every run's parameters for every run, the
// larger part of its work outside the loop over runs.
struct PublishedParameters {
  bool unchanged = false;
  uint64_t makeUp = 0;
  std::vector<double> values;
};

std::vector<double> ParameterValues(int32_t total) {
  std::vector<double> values(static_cast<size_t>(std::max(total, 0)));
  for (int32_t k = 1; k <= total; ++k) values[static_cast<size_t>(k - 1)] = PARAMTABLE(k).VALUE;
  return values;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Whether the table's values are those of values, bit for bit, read in place:
// a run whose publication is left out copies nothing.
bool TableHolds(const std::vector<double>& values, int32_t total) {
  if (values.size() != static_cast<size_t>(std::max(total, 0))) return false;
  for (int32_t k = 1; k <= total; ++k)
    if (std::memcmp(&PARAMTABLE(k).VALUE, &values[static_cast<size_t>(k - 1)], sizeof(double)) != 0) return false;
  return true;
}

bool EquationsListed() {
  brunvel::FixedText<200> first;
  return CSTRINGLIST_TO_FSTRINGS(DATAXFERCONTROL::XF_EQUATIONS.data(), DATAXFERCONTROL::kEquationsLength, 1, first) != 0;
}

// Steps 2 to 5: publish, equations, read back. Returns false on Cancel.
bool Equations(int32_t run, PublishedParameters& published) {
  const int32_t total = COMMON_PARAMETERS::NPARAMTABLE;
  const int32_t runs = RUNINFO::NRUNS;
  // A multi-wavelength run also evaluates its extinction-coefficient
  // equations ("e(...)"), which store outside the parameter table and which
  // another run leaves out: its equations always run.
  const bool plain = FITINFO::SHOWSYMBOLS == 0 && !EquationsListed() && RUNINFO::ISMULTIWL(run) == 0;
  std::vector<double> before;
  std::optional<uint64_t> makeUp;
  if (plain) {
    makeUp = brunvel::CoreEqnSymbolsMakeUp();
    if (published.unchanged && makeUp == published.makeUp && TableHolds(published.values, total)) {
      FITINFO::NEQNEVAL = 0;
      return true;
    }
    before = ParameterValues(total);
  }
  published.unchanged = false;
  brunvel::CoreEqnParamsPublish(total, PARAMTABLE.data(), runs);
  if (Log() && FITINFO::SHOWSYMBOLS != 0)
    GOODNESSOFFIT_LOGGING::SYMBOLS_LOGOUTPUT("::::: Symbols BEFORE evaluating eqns");
  bool cancelled = false;
  int32_t i = 1;
  for (; i <= FITINFO::kMaxEvaluatedEquations; ++i) {
    brunvel::FixedText<200> equation;
    if (CSTRINGLIST_TO_FSTRINGS(DATAXFERCONTROL::XF_EQUATIONS.data(), DATAXFERCONTROL::kEquationsLength, i,
                                equation) == 0)
      break;
    const std::string text = equation.trimmed();
    if (text.rfind("e(", 0) == 0 && RUNINFO::ISMULTIWL(run) != 0) {
      if (EXTCOEFF_EQUATION_EVALUATE(text) == 2) {
        LogLine("Fit terminated at user request.");
        cancelled = true;
        break;
      }
      continue;
    }
    EqnValueRecord result;
    int32_t position = 1;
    char message[200];
    const int32_t answer = brunvel::CoreEqnValueOf(text + "+0.0@", 1, position, result, message, 200);
    const std::string error(message, sizeof message);
    if (error.find_first_not_of(' ') != std::string::npos) {
      const size_t nul = error.find('\0');
      const std::string shown = nul == std::string::npos ? std::string() : error.substr(0, nul);
      LogLine("There is an error in the equation \"" + shown + "\"");
      if (answer == 2) {
        LogLine("Fit terminated at user request.");
        cancelled = true;
        break;
      }
    }
    FITINFO::EQNVALUE(i) = result.type == 2 ? result.real() : NO_VALUE;
    if (Log()) {
      const size_t equals = text.find('=');
      const std::string left = equals == std::string::npos ? std::string() : text.substr(0, equals + 1);
      LogLine(FortranWrite("('Eqn',I3,A18,ES24.16)", i, left, FITINFO::EQNVALUE(i)));
    }
  }
  if (FITINFO::SHOWSYMBOLS != 0) GOODNESSOFFIT_LOGGING::SYMBOLS_LOGOUTPUT("::::: Symbols AFTER evaluating eqns");
  brunvel::CoreEqnParamsRetrieve(total, PARAMTABLE.data());
  FITINFO::NEQNEVAL = i - 1;
  if (plain && makeUp && brunvel::CoreEqnSymbolsMakeUp() == makeUp && SameBits(ParameterValues(total), before)) {
    published.unchanged = true;
    published.makeUp = *makeUp;
    published.values = std::move(before);
  }
  if (cancelled) COMMON_UNCLASSIFIED::STOPWANTED = 1;
  return !cancelled;
}

void Reactions() {
  for (int32_t n = 1; n <= KINETICS::NRXNS; ++n) {
    KINETICS::KEQ(n) = Parameter(12, 0, n, NO_VALUE, 1, n);
    KINETICS::KF(n) = Parameter(10, 0, n, NO_VALUE, 1, n);
    KINETICS::KR(n) = Parameter(11, 0, n, NO_VALUE, 1, n);
  }
}

void SpeciesQuantities(int32_t run) {
  const int32_t ns = CS::NSPECIES;
  for (int32_t s = 1; s <= ns; ++s) {
    CS::MOLARMASS(s) = Parameter(4, 0, s, NO_VALUE, 1, s);
    CS::SED0(s) = Parameter(30, 0, s, NO_VALUE, 1, s);
    CS::DIFF0(s, run) = Parameter(20, 0, s, NO_VALUE, 1, s);
    CS::FRICT(s) = Parameter(21, 0, s, NO_VALUE, 1, s);
    SA::THETA(s) = Parameter(40, 0, s, 0.0, 1, s);
    // The cross terms are the control data's matrices themselves (KSMATRIX, BM1MATRIX).
    CS::KS(s) = Parameter(80, 0, s, 0.0, 1, s);
    CS::BM1(s) = Parameter(81, 0, s, 0.0, 1, s);
    CS::KS2(s) = Parameter(78, 0, s, 0.0, 1, s);
    CS::CM1(s) = Parameter(79, 0, s, 0.0, 1, s);
    const double fraction = Value("volFrac", 1, s);
    CS::VOLFRAC(s) = fraction == NO_VALUE ? 0.0 : fraction;
  }
  for (int32_t k = 1; k <= 5; ++k) CS::VFC(k) = Value("vfc", 1, k);
}

// Steps 9 to 12: solvent, loading, extinction, density increments, geometry.
void RunQuantities(int32_t run) {
  if (FITINFO::KINETICCALCULATOR != 0) {
    RUNINFO::DENSITY(run) = brunvel::kWaterDensity;
    RUNINFO::VISCOSITYRATIO(run) = 1.0;
    RUNINFO::TAVG(run) = 293.15;
    return;
  }
  RUNINFO::DENSITY(run) = Parameter(3, run, 1, NO_VALUE, 1, run);
  RUNINFO::VISCOSITYRATIO(run) = Parameter(2, run, 1, NO_VALUE, 1, run);
  RUNINFO::TAVG(run) = Parameter(1, run, 1, NO_VALUE, 1, run);
  for (int32_t c = 1; c <= CS::NCOMPONENTS; ++c) {
    const int32_t m = COMPONENT_SPECIES(c);
    if (m < 1) continue;
    CONCLOAD(m, run) = Value("L", 2, run, m);
    const int32_t cell = RUNINFO::SBPERCELL != 0 ? run : 0;
    if (PARAMINDEX(42, cell, m) > 0) RUNINFO::SBFRACTION(c, run) = Value("SBfr", 2, cell, m);
  }
  const int32_t ns = CS::NSPECIES;
  const auto& e = CS::EXTCOEFF;
  for (int32_t s = 1; s <= ns; ++s) {
    if (RUNINFO::ISMULTIWL(run) == 0 && e.allocated() && s <= e.ubound(1) && e.ubound(2) >= 1 &&
        run <= e.ubound(3))
      CS::EXTCOEFF(s, 1, run) = Parameter(6, run, s, NO_VALUE, 2, run, s);
    if (PARAMINDEX(15, 0, s) > 0)
      CS::DENSINCR(s, run) = Value(Symbol(PARAMINDEX(15, 0, s)), 2, run, s);
    else if (PARAMINDEX(5, 0, s) > 0)
      CS::DENSINCR(s, run) = Value("d", 2, run, s);
    else
      CS::DENSINCR(s, run) = NO_VALUE;
  }
  if (FITINFO::DEVELOPEROPTIONS(19) != 0 || CS::COMPRESSIBILITYUSED != 0)
    for (int32_t s = 1; s <= ns; ++s) CS::VBAR(s, run) = (1.0 - CS::DENSINCR(s, run)) / RUNINFO::DENSITY(run);
  RUNINFO::RM(run) = Parameter(16, run, 1, NO_VALUE, 1, run);
  RUNINFO::RB(run) = Parameter(17, run, 1, NO_VALUE, 1, run);
  if (FITINFO::EQUILIBRIUMFIT != 0) RUNINFO::YOFFSET(run) = Parameter(9, run, 1, NO_VALUE, 1, run);
}

// Step 13; the NO_VALUE tests are exact, so a NaN counts as given.
void CompleteReactionConstants() {
  const double kr0 = KINETICS::AKIN.KREQUILIBRIUM;
  for (int32_t n = 1; n <= KINETICS::NRXNS; ++n) {
    double &K = KINETICS::KEQ(n), &kf = KINETICS::KF(n), &kr = KINETICS::KR(n);
    if (K == NO_VALUE) {
      K = kf / kr;
    } else if (kf == NO_VALUE && kr == NO_VALUE) {
      kf = K * kr0;
      kr = kr0;
    } else if (kf != NO_VALUE) {
      kr = kf / K;
    } else {
      kf = K * kr;
    }
  }
}

double SedPolynomial(int32_t k, double x) {
  return std::exp(SA::SEDA0(k) + SA::SEDA1(k) * x + SA::SEDA2(k) * x * x + SA::SEDA3(k) * x * x * x);
}

// Steps 14 to 16. Returns false when a polymerisation method has no ratios.
bool SelfAssociations(int32_t run) {
  const int32_t runs = RUNINFO::NRUNS;
  if (KINETICS::KINETICANALYTICMODEL(1) == 10) {
    for (int32_t k = 1; k <= SA::NSELFASSN; ++k) {
      if (!KRATIO_COMPUTE(SA::MAXNMERS(k), SA::POLYMETH(k), SA::THETA(SA::SELFASSNSPECIES(k)), &SA::KRATIO(1, k))) {
        brunvel::SpeciesQuantityStop("polymerisation method " + std::to_string(SA::POLYMETH(k)) +
                                         " of self-association " + std::to_string(k) + " (expected 1, 2 or 3)",
                                     SA::SELFASSNSPECIES(k), run);
        return false;
      }
    }
  }
  if (KINETICS::InfiniteSelfAssociationModel()) {
    for (int32_t k = 1; k <= SA::NSELFASSN; ++k) {
      const int32_t m = SA::SELFASSNSPECIES(k);
      SA::EPSNMER(k) = 1e-15;
      if (CS::SED0(m) == SA::SMONOMER(k, run)) continue;
      SA::SNMER(1, k, run) = CS::SED0(m);
      for (int32_t n = 2; n <= SA::MAXNMERS(k); ++n)
        SA::SNMER(n, k, run) = SA::SNMER(1, k, run) * SedPolynomial(k, std::log(static_cast<double>(n)));
      for (int32_t q = 1; q <= runs; ++q) {
        SA::SMONOMER(k, q) = SA::SNMER(1, k, q);
        SA::DMONOMER(k, q) = -1.0;
      }
      SA::SWEIGHTED(k, run) = -1.0;
    }
  }
  if (FITINFO::DEVELOPEROPTIONS(35) != 0) {
    SA::SEDA1(1) = 0.6666666666666666;
    for (int32_t s = 2; s <= CS::NSPECIES; ++s)
      CS::SED0(s) = CS::SED0(1) * SedPolynomial(1, std::log(static_cast<double>(s)));
  }
  return true;
}

void LogSpeciesHead(int32_t run) {
  if (!Log()) return;
  LogLine(GOODNESSOFFIT_LOGGING::CalculatedLine(FITINFO::MOLPARSETCODE, run));
  LogLine(GOODNESSOFFIT_LOGGING::SpeciesHeading(FITINFO::EQUILIBRIUMFIT != 0));
}

// Step 19 with the checks of what the simulators will use. Returns false
// when the fit has been stopped.
bool Hydrodynamics(int32_t run) {
  const double t = RUNINFO::TAVG(run);
  const bool equilibrium = FITINFO::EQUILIBRIUMFIT != 0;
  const bool calculator = FITINFO::KINETICCALCULATOR != 0;
  if (!calculator && !brunvel::RunQuantitiesUsable(run, equilibrium)) return false;
  for (int32_t s = 1; s <= CS::NSPECIES; ++s) {
    if (equilibrium) {
      CS::DOVERS(s, run) = brunvel::kGasConstant * t / (CS::MOLARMASS(s) * CS::DENSINCR(s, run));
      if (Log())
        LogLine(FortranWrite("(I2,1X,A,T20,ES23.16,2F10.5)", s, CS::SPECIESNAME(s).trimmed(), CS::MOLARMASS(s),
                             CS::DENSINCR(s, run), t));
    } else {
      int32_t converted = 0;
      QUANTITYCONVERT(FITINFO::MOLPARSETCODE, brunvel::kGasConstant * t, brunvel::kWaterViscosity * RUNINFO::VISCOSITYRATIO(run),
                      RUNINFO::DENSITY(run), CS::MOLARMASS(s), CS::SED0(s), CS::DIFF0(s, run), CS::DENSINCR(s, run),
                      CS::FRICT(s), converted);
      CS::DISOFORCED =
          SA::NSELFASSN == 1 && FITINFO::DEVELOPEROPTIONS(34) != 0 ? CS::DIFF0(1, run) : 0.0;
      CS::DOVERS(s, run) = brunvel::kGasConstant * t / (CS::MOLARMASS(s) * CS::DENSINCR(s, run));
      if (Log())
        LogLine(FortranWrite("(I3,1X,A,T20,5ES23.15,F9.2)", s, CS::SPECIESNAME(s).trimmed(), CS::MOLARMASS(s),
                             CS::SED0(s), CS::DIFF0(s, run), CS::DENSINCR(s, run), CS::FRICT(s), t));
      // A named quantity first: a missing input also makes the conversion fail.
      if (!calculator &&
          (!brunvel::SpeciesQuantitiesUsable(s, run, false) || !brunvel::ConversionUsable(converted, s, run)))
        return false;
      continue;
    }
    if (!calculator && !brunvel::SpeciesQuantitiesUsable(s, run, true)) return false;
  }
  return true;
}

void NmerDiffusion(int32_t run) {
  if (!KINETICS::InfiniteSelfAssociationModel()) return;
  for (int32_t k = 1; k <= SA::NSELFASSN; ++k) {
    const int32_t m = SA::SELFASSNSPECIES(k);
    if (CS::DIFF0(m, run) != SA::DMONOMER(k, run)) {
      SA::DNMER(1, k, run) = CS::DIFF0(m, run);
      for (int32_t n = 2; n <= SA::MAXNMERS(k); ++n) SA::DNMER(n, k, run) = CS::DOVERS(m, run) * SA::SNMER(n, k, run) / n;
      SA::DMONOMER(k, run) = SA::DNMER(1, k, run);
    }
    SA::DWEIGHTED(k, run) = -1.0;
  }
}

// Step 22. Returns false when the evaluation ends here.
bool InitialConcentrations(int32_t run) {
  const int32_t ns = CS::NSPECIES;
  if (FITINFO::EQUILIBRIUMFIT != 0) {
    for (int32_t s = 1; s <= ns; ++s) {
      CONCLOAD(s, run) /= CS::MOLARMASS(s);
      CONCINIT(s, run) = CONCLOAD(s, run);
    }
    return true;
  }
  const auto& output = DATAXFERCONTROL::XF_OPARCONCT;
  const int32_t produce = output.PRODUCE;
  int32_t calculated = 0;
  REACTIONCALC(run, produce, output.TYPE, calculated);
  if (FITINFO::KINETICCALCULATOR != 0) {
    // Whether the calculator's course is ready to plot is REACTIONCALC's to
    // say (COMMON_UNCLASSIFIED::CONCTREADY): not after the user answered No
    // to going on with an equilibration that went wrong.
    brunvel::FitProgressPost(1, 0);
    COMMON_UNCLASSIFIED::STOPWANTED = 1;
    return false;
  }
  if (produce != 0) {
    COMMON_UNCLASSIFIED::STOPWANTED = 1;
    return false;
  }
  return COMMON_UNCLASSIFIED::STOPWANTED == 0;
}

void LogInitialConcentrations(int32_t run) {
  if (!Log()) return;
  const bool equilibrium = FITINFO::EQUILIBRIUMFIT != 0;
  std::string grams = "Init g/L", moles = "   mol/L";
  for (int32_t s = 1; s <= CS::NSPECIES; ++s) {
    const double c = CONCINIT(s, run), m = CS::MOLARMASS(s);
    grams += FortranWrite("(ES17.8)", equilibrium ? c * m : c);
    moles += FortranWrite("(ES17.8)", equilibrium ? c : c / m);
  }
  LogLine(grams);
  LogLine(moles);
}

}  // namespace

double SPECIESPARAMS_EVALUATE(int32_t& status) {
  status = 0;
  const int32_t ns = CS::NSPECIES;
  const int32_t runs = std::max<int32_t>(RUNINFO::NRUNS, 1);
  for (int32_t r = 1; r <= RUNINFO::NRUNS; ++r)
    for (int32_t s = 1; s <= ns; ++s) CONCLOAD(s, r) = 0.0;

  PublishedParameters published;
  for (int32_t r = 1; r <= runs; ++r) {
    if (Log()) LogLine(FortranWrite("('_SetParams: Values for run ',I0,'/',I0,1X,A)", r, runs, std::string(25, '.')));
    status = 0;
    if (!Equations(r, published)) {
      status = kSpeciesParamsCancelled;
      return 0.0;
    }
    Reactions();
    SpeciesQuantities(r);
    RunQuantities(r);
    CompleteReactionConstants();
    if (!SelfAssociations(r)) {
      status = kSpeciesParamsEnded;
      return 0.0;
    }
    if (FITINFO::KINETICCALCULATOR != 0) {
      // The calculator's starting concentrations are typed in mol/L and the
      // equilibration works in g/L; a species left blank starts at none.
      for (int32_t s = 1; s <= ns; ++s) {
        const double molar = COMMON_CONCENTRATIONL::CALCINITCONC(s, r);
        CONCLOAD(s, r) = molar == NO_VALUE ? 0.0 : molar * CS::MOLARMASS(s);
      }
    } else if (RUNINFO::RB(r) < RUNINFO::RM(r)) {
      LogLine(FortranWrite("('Base=',ES25.16,' < meniscus=',ES25.16,' for run ',I0)", RUNINFO::RB(r), RUNINFO::RM(r),
                           r));
      status = kSpeciesParamsEnded;
      return kBaseBelowMeniscusPenalty;
    }
    LogSpeciesHead(r);
    if (!Hydrodynamics(r)) {
      status = kSpeciesParamsEnded;
      return 0.0;
    }
    EQUILIBRIUMSOLVERS::OVERALLKCALC();
    EQUILIBRIUMSOLVERS::SPECIESKCALC();
    NmerDiffusion(r);
    if (!InitialConcentrations(r)) {
      status = kSpeciesParamsEnded;
      return 0.0;
    }
    double total = 0.0;
    const int32_t radii = std::min(CLAVERIEINFO::NRADII, brunvel::kMaxRadialIndex);
    for (int32_t s = 1; s <= ns; ++s) {
      total += CONCINIT(s, r);
      if (radii >= 1) std::fill_n(&COMMON_CONCENTRATIONL::CONC(1, s, r), radii, CONCINIT(s, r));
    }
    COMMON_CONCENTRATIONL::CTOT(r) = total;
    LogInitialConcentrations(r);
    const double omega = brunvel::AngularVelocityFromRpm(RUNINFO::RPM(r));
    RUNINFO::OMEGASQ(r) = omega * omega;
  }
  return 0.0;
}
