// One evaluation of the fit objective, in order: count it, store the point,
// size the arrays, check the limits, publish the runs' menisci and bases,
// evaluate the species quantities, simulate and score the runs, combine.
#include "core/fit/goodness_of_fit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <span>
#include <string>

#include "core/claverie/debug_radii.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/common_unclassified.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/fit_setup_records.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_info.h"
#include "core/data/records/species_evaluation_records.h"
#include "core/data/services/equation_services.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/xml_element_writer.h"
#include "core/equilibrium/evaluation_setup.h"
#include "core/fit/fit_criterion.h"
#include "core/fit/last_pair_differences.h"
#include "core/fit/objective_diagnostics.h"
#include "core/fit/objective_runs.h"
#include "core/fit/objective_state.h"
#include "core/fit/setup/fit_log.h"
#include "core/fit/sim_arrays.h"
#include "core/fit/species_params_evaluate.h"

namespace {

void TextLog(const std::string& line) {
  if (FITINFO::GNLOG != 0) UNITTABLE::UnitWrite(brunvel::kTextLogUnit, line);
}

// The first fitted parameter (1-based) whose coordinate lies outside its
// limits or is not finite; 0 when none does.
int32_t FirstOutsideLimits(int32_t n, const double* x) {
  const auto& limits = COMMON_PARAMETERS::PARAMLIMITS;
  for (int32_t i = 1; i <= n; ++i) {
    const double v = x[i - 1];
    if (!std::isfinite(v) || v < limits(i, 1) || v > limits(i, 2)) return i;
  }
  return 0;
}

void LimitsLine(int32_t i, const double* x) {
  const auto& limits = COMMON_PARAMETERS::PARAMLIMITS;
  const bool log = COMMON_PARAMETERS::PARAMTABLE(i).USELOG != 0;
  TextLog(brunvel::FortranWrite("(A,I0,A,A,A,ES23.16,A,ES23.16,A,ES23.16,A)", "GoF param exceeds limit: Parameter ", i,
                                ": ", COMMON_PARAMETERS::PARAMNAME(i).trimmed(), " =", x[i - 1], " Limits: ",
                                limits(i, 1), " ", limits(i, 2), log ? " [values shown are ln(param)]" : " "));
}

// A calculator (concentration-versus-time output) ends after this evaluation.
void StopTail() {
  if (DATAXFERCONTROL::XF_OPARCONCT.PRODUCE != 0) COMMON_UNCLASSIFIED::STOPWANTED = 1;
}

void RunSymbolsPublish() {
  for (int32_t r = 1; r <= RUNINFO::NRUNS.load(); ++r) {
    const std::string run = std::to_string(r) + ")";
    brunvel::CoreEqnSymbolSetReal("m(" + run, RUNINFO::RM(r));
    brunvel::CoreEqnSymbolSetReal("b(" + run, RUNINFO::RB(r));
  }
}

void CriterionLog(const brunvel::FixedText<20>& label, double criterion) {
  TextLog(brunvel::FortranWrite("(A,A20,A,ES23.16)", "Goodness-of-fit: ", label.str(), " = ", criterion));
  if (FITINFO::XMLLOG != 0) {
    const XMLWRITER::XMLATTRIBUTE value = XMLWRITER::XmlReal(label.trimmed(), criterion);
    brunvel::FixedText<1000> line;
    XMLWRITER::XML_ELEMENT_WRITE(line, "Goodness-of-fit/", std::span(&value, 1));
    UNITTABLE::UnitWrite(brunvel::kXmlLogUnit, line.view());
  }
}

// Each evaluation's log records reach the files when it ends, so a log
// followed while a fit runs stands at a whole evaluation.
void LogsFlush() {
  if (FITINFO::GNLOG != 0) UNITTABLE::UnitFlush(brunvel::kTextLogUnit);
  if (FITINFO::XMLLOG != 0) UNITTABLE::UnitFlush(brunvel::kXmlLogUnit);
}

// The evaluation itself, from counting it to its criterion.
double Evaluate(const int32_t& n, const double* x) {
  COMMON_UNCLASSIFIED::ITERATIONS_SO_FAR.fetch_add(1, std::memory_order_relaxed);
  // The last point's differences are not this point's.
  brunvel::LastPairDifferencesForget();
  // The evaluation's date and time head its records in the fit logs.
  if (FITINFO::GNLOG != 0 || FITINFO::XMLLOG != 0) {
    std::string date, time;
    CLAVSIM_SUBS::DATETIMETEXT(date, time);
    FITINFO::EVALUATIONDATE = date;
    FITINFO::EVALUATIONTIME = time;
  }

  const int32_t stored = std::min(n, COMMON_PARAMETERS::NPARAMTABLE);
  for (int32_t i = 1; i <= stored; ++i) {
    PARAMETERDATATYPE& record = COMMON_PARAMETERS::PARAMTABLE(i);
    record.VALUE = record.USELOG != 0 ? std::exp(x[i - 1]) : x[i - 1];
  }
  FITINFO::GRAND_TOTAL_COUNT.store(0, std::memory_order_relaxed);
  ObjectiveSums sums;
  if (SIMARRAYS_ALLOCATE() != 0) {
    // The failure has been shown; the evaluation ends as a stop does.
    COMMON_UNCLASSIFIED::STOPWANTED = 1;
    SIMARRAYS_FREE();
    return 0.0;
  }

  if (OBJECTIVE::PARAMLIMITCHECK != 0) {
    if (const int32_t i = FirstOutsideLimits(n, x); i > 0) {
      LimitsLine(i, x);
      StopTail();
      SIMARRAYS_FREE();
      return kLimitsPenalty;
    }
  }

  RunSymbolsPublish();
  int32_t speciesStatus = 0;
  const double speciesResult = SPECIESPARAMS_EVALUATE(speciesStatus);
  std::atomic<int32_t> status{speciesStatus};
  if (status.load() == 0) {
    ObjectiveThreadsTrace(0);
    if (FITINFO::EQUILIBRIUMFIT != 0 && !OBJECTIVE::RUNSIMULATIONHOOK) {
      EQUILIBRIUMRUNSIMULATE::EQRUNSIM_EVALUATIONSETUP(CLAVERIEINFO::NRADII, RUNINFO::NRUNS.load());
    }
    OBJECTIVE::SIMPAUSE = -1;
    ObjectiveRunsEvaluate(n, std::span(x, static_cast<size_t>(std::max(n, 0))), status, sums);
  }

  double criterion = speciesResult;
  if (status.load() == kObjectiveStop) StopTail();
  if (status.load() == 0) {
    brunvel::FixedText<20> label;
    criterion = FITCRITERION_VALUE(sums.OrderedSum(), FITINFO::GRAND_TOTAL_COUNT.load(), COMMON_PARAMETERS::NPARAMS,
                                   sums.OrderedWeightTotal(), label);
    CriterionLog(label, criterion);
  }
  SIMARRAYS_FREE();
  return criterion;
}

}  // namespace

double GOODNESSOFFIT(const int32_t& n, const double* x) {
  const double criterion = Evaluate(n, x);
  LogsFlush();
  return criterion;
}
