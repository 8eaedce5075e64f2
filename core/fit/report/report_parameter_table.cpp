// Lines of the parameter table and of the other control parameters.
#include "core/fit/report/report_parameter_table.h"

#include <algorithm>
#include <cmath>

#include "core/data/records/claverie_records.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/data_transfer_control.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/kinetics_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/text/windows_1252.h"
#include "core/fit/report/parameter_texts.h"
#include "core/fit/report/report_lines.h"

namespace {

// TYPE is read on every call, so the texts follow the report kind set at that moment; REPORTLINE
// picks the "rtf" extension by the same test.
bool RichText() { return DATAXFERCONTROL::XF_OPARREPT.TYPE == 0; }

// The defaults 14 and 5 give the exponent form, since 14 is not below 5 + 7. The calls with 9, 4
// or 6, 3 give fixed point, since 9 < 11 and 6 < 10.
std::string Value(double value, int32_t width = 14, int32_t digits = 5) {
  return ParameterValueText(value, width, digits, RichText());
}

// The values of a table: one vector per kind, into which a row may put its
// own entry before its physical value is taken.
class TableValues {
 public:
  // Takes copies of both value columns, so bestWith can swap an entry without touching PARAMTABLE.
  // Outside mode 0 the start values are BESTVALUE0, which REPORTUPDATE fills from the best values
  // at the end of the first fit.
  explicit TableValues(int32_t mode) {
    const auto& table = COMMON_PARAMETERS::PARAMTABLE;
    const int32_t count = static_cast<int32_t>(table.size());
    start_.resize(static_cast<size_t>(count));
    best_.resize(start_.size());
    for (int32_t i = 1; i <= count; ++i) {
      start_[static_cast<size_t>(i - 1)] = mode == 0 ? table(i).INITVALUE : table(i).BESTVALUE0;
      best_[static_cast<size_t>(i - 1)] = table(i).BESTVALUE;
    }
  }
  std::string start(int32_t row, bool useInit) const { return Physical(start_, row, useInit); }
  std::string best(int32_t row, bool useInit) const { return Physical(best_, row, useInit); }
  // The row's entry of the best values replaced by `value`. No value (a limit
  // never found) stays no value: converted to the row's units it would read
  // as a number.
  std::string bestWith(int32_t row, double value, bool useInit) {
    if (value == NO_VALUE) return Value(NO_VALUE);
    // row counts from 1 and is not checked here; the loop in ReportParameterTableLines keeps it
    // within the table.
    double& entry = best_[static_cast<size_t>(row - 1)];
    // The conversion is handed the whole vector, not one number, so the value has to stand in the
    // row's place during the call. The old entry goes back afterwards, so that later rows are
    // converted with the real best values.
    const double kept = entry;
    entry = value;
    const std::string text = Physical(best_, row, useInit);
    entry = kept;
    return text;
  }

 private:
  static std::string Physical(const std::vector<double>& values, int32_t row, bool useInit) {
    const brunvel::ArrayView<const double, 1> view(values.data(), static_cast<int64_t>(values.size()));
    // Integer division takes the run from the ID: 2013 gives run 2, while 13 gives 0 and is raised
    // to run 1.
    const int32_t run = std::max(1, COMMON_PARAMETERS::PARAMTABLE(row).ID / 1000);
    return Value(PARAMVECTOR_VALUE(view, row, run, 0, useInit ? 1 : 0));
  }
  std::vector<double> start_;
  std::vector<double> best_;
};

// Rows count from 1. A row beyond a shorter or empty span yields NO_VALUE, which bestWith shows as
// "[none]".
double At(std::span<const double> values, int32_t row) {
  return row >= 1 && static_cast<size_t>(row) <= values.size() ? values[static_cast<size_t>(row - 1)] : NO_VALUE;
}
// A row without a flag counts as not missed, so it gets no asterisk.
bool FlagAt(std::span<const int32_t> flags, int32_t row) {
  return row >= 1 && static_cast<size_t>(row) <= flags.size() && flags[static_cast<size_t>(row - 1)] != 0;
}

}  // namespace

// Builds one line per listed record, in table order, then the footnotes that the listed rows call
// for. Skipped records leave no gap, so a line's position need not match its parameter number.
std::vector<std::string> ReportParameterTableLines(int32_t mode, int32_t w, const FStatTableInputs* fstat) {
  std::vector<std::string> lines;
  if (!COMMON_PARAMETERS::PARAMTABLE.allocated()) return lines;
  TableValues values(mode);
  const int32_t records = static_cast<int32_t>(COMMON_PARAMETERS::PARAMTABLE.size());
  // Both counts are capped at the table's size, so the loop cannot index past the last record.
  // Rows above fitted occur only in mode 0.
  const int32_t fitted = std::min(COMMON_PARAMETERS::NPARAMS, records);
  const int32_t rows = mode == 0 ? std::min(COMMON_PARAMETERS::NPARAMTABLE, records) : fitted;
  bool missed = false;
  bool logSpace = false;
  for (int32_t r = 1; r <= rows; ++r) {
    const PARAMETERDATATYPE& record = COMMON_PARAMETERS::PARAMTABLE(r);
    // Written as a negated comparison so that a NaN is left out as well as zero and negative
    // levels.
    if (r <= fitted && w < 0 && !(record.FPROB > 0.0f)) continue;
    std::string line = PARAMETERNAMETEXT(300, record);
    if (record.USELOG != 0) {
      // The report text is Windows-1252, so the superscript one must become a single byte. It
      // refers to the log-space footnote at the end, which logSpace switches on.
      line += brunvel::Windows1252FromUtf8("¹");
      logSpace = true;
    }
    line += "\\T";
    if (r > fitted) {
      // A record outside the fit shows its initial value, unless a constraint gives it: with
      // DERIVEDEQN 2 it shows the best value and "(calculated from constraint 2)".
      if (record.DERIVEDEQN < 1) {
        line += values.start(r, true);
      } else {
        line += values.best(r, true) + " (calculated from constraint " + std::to_string(record.DERIVEDEQN) + ")";
      }
    } else if (w == 0) {
      // Columns are start, best and the limit range; a limit that was never found reads "[none]".
      line += "\\T" + values.start(r, true) + "\\T" + values.best(r, false) + "\\T" +
              values.bestWith(r, record.PARAMLIMITLO, true) + " - " + values.bestWith(r, record.PARAMLIMITHI, true);
    } else if (w > 0) {
      // SUM and SUM2 hold the sum and the sum of squares over w fits. For the values 2 and 4, SUM
      // is 6 and SUM2 is 20, so the mean is 3.
      const double mean = record.SUM / w;
      // This is the sum of squared deviations, not yet divided by w - 1: 20 - 36 / 2 = 2 in the
      // same example, giving a deviation of sqrt(2 / 1), about 1.414. Rounding can leave it
      // slightly below zero for equal values, and then the spread is shown as 0 instead of taking
      // a root of a negative number.
      const double variance = record.SUM2 - record.SUM * record.SUM / w;
      // One repeated fit has no spread.
      const std::string spread = w < 2            ? std::string("[none]")
                                 : variance > 0.0 ? values.bestWith(r, std::sqrt(variance / (w - 1)), false)
                                                  : values.bestWith(r, 0.0, false);
      line += "\\T" + values.bestWith(r, mean, false) + "\\T" + spread;
    } else {
      line += Value(record.FPROB, 9, 4);
      // A missing fstat is treated like a search that did not complete.
      const double f = fstat != nullptr ? At(fstat->fValue, r) : NO_VALUE;
      if (f == NO_VALUE) {
        line += ":[not completed]";
      } else {
        const bool lowMissed = FlagAt(fstat->lowerMissed, r);
        const bool highMissed = FlagAt(fstat->upperMissed, r);
        missed |= lowMissed || highMissed;
        // The start value stands between the lower and upper limit, each limit carrying its own
        // asterisk.
        line += ":" + Value(f, 9, 4) + "\\T" + values.bestWith(r, At(fstat->lower, r), false) + (lowMissed ? "*" : "") +
                "\\T" + values.start(r, true) + "\\T" + values.bestWith(r, At(fstat->upper, r), false) +
                (highMissed ? "*" : "");
      }
    }
    lines.push_back(std::move(line));
  }
  if (missed) {
    lines.emplace_back(
        "* Desired F was not achieved for this limit; see F-statistics log (enable under Outputs...) for details.");
  }
  if (logSpace) lines.emplace_back("\\b1. \\nThis parameter was fitted in log space.");
  return lines;
}

std::vector<std::string> ReportControlParameterLines() {
  const KINETICS::AKINTYPE& kinetics = KINETICS::AKIN;
  std::vector<std::string> lines = {" ", "\\bOther control parameters"};
  // The kinetic calculator neither minimises nor simulates sedimentation:
  // the simplex, time-step and Monte Carlo settings are not handed to it, so
  // their records hold nothing of its run.
  const bool calculator = FITINFO::KINETICCALCULATOR != 0;
  if (!calculator) {
    lines.insert(lines.end(), {
        "Initial simplex " + std::to_string(COMMON_PARAMETERS::SIMPLEXINITMETHOD),
        "Fractional change in simplex points for convergence: " + Value(COMMON_PARAMETERS::RELSTDDEVTOEXIT),
        "Maximum halvings of time step to avoid negative concentrations: " +
            std::to_string(CLAVERIEINFO::NTIMESTEPTRIES) +
            "   Allow negative concentrations: " + (CLAVERIEINFO::NEGATIVECONTINUE != 0 ? "yes" : "no"),
        "Maximum fractional concentration change to increase dt: " + Value(CLAVERIEINFO::CONCCHANGE, 6, 3),
        "Maximum faction of total concentration to increase dt: " + Value(CLAVERIEINFO::CONCFRACLIMIT),
        "Fractional time step increase at t=0: " + Value(CLAVERIEINFO::DTCHANGE0, 6, 3),
        "Fractional time step increase at t>0: " + Value(CLAVERIEINFO::DTCHANGE1, 6, 3),
    });
  }
  lines.insert(lines.end(), {
      "Maximum steps for kinetic integration of a single sedimentation step: " + std::to_string(kinetics.MAXKINTSTEPS),
      "Maximum fractional error for kinetic integration: " + Value(kinetics.KINTACCURACY),
      "Minimum step for kinetic integration: " + Value(kinetics.MINKINTSTEP),
      "Reverse rate constant to use when Keq given: " + Value(kinetics.KREQUILIBRIUM),
  });
  if (!calculator) lines.push_back("Noise standard deviation to use for Monte Carlo: " + Value(FITINFO::MONTECARLOSTDDEV));
  return lines;
}

// firstLine must be at least 1, because REPORTLINE takes 0, -1 and -2 as create, append and
// finish. Lines are replaced one by one and none is removed, so a shorter table leaves the tail of
// a longer one standing.
void REPORTPARAMETERTABLE(const int32_t& firstLine, const int32_t& mode, const int32_t& w,
                          const FStatTableInputs* fstat) {
  int32_t line = firstLine;
  for (const std::string& text : ReportParameterTableLines(mode, w, fstat)) REPORTLINE(line++, text);
}

// Appending puts the section after the highest line written so far, so the table has to be in the
// report first.
void REPORTCONTROLPARAMETERS() {
  for (const std::string& text : ReportControlParameterLines()) REPORTLINE(-1, text);
}
