// The Levenberg-Marquardt log and its termination line.
#include "core/fit/lm_log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/data/records/fit_info.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/core_texts.h"
#include "core/data/text/fortran_format.h"
#include "core/fit/minimiser_records.h"
#include "core/output/output_header.h"
#include "core/output/output_names.h"

namespace brunvel {

namespace {

// Turns the progress of a Levenberg-Marquardt run into text lines and sends them to the log unit.
// LmLog::open decides once, from LMLOG, whether this run is traced and keeps the answer in open_;
// the trace methods test that flag and do nothing while it is false, so the minimiser may call
// them unconditionally. LmLog::finish ends the block: its termination line also goes to the
// general log under a separate switch, even when no trace was opened. The expected order is open,
// start, the per-iteration calls, then finish.
std::string E23(double v) { return FortranWrite("(ES23.16)", v); }

// " j:value" for every element, j from 1.
std::string Numbered(std::span<const double> values) {
  std::string text;
  for (size_t j = 0; j < values.size(); ++j) text += " " + std::to_string(j + 1) + ":" + E23(values[j]);
  return text;
}

// Fit 1 is the data as read, so replicates are numbered from fit 2 and both numbers drop by one:
// with NFITS 101, fit 2 of a bootstrap reads "Bootstrap 1 / 100".
std::string FitLabel() {
  const int32_t fit = MINIMISERS::REPLICATEINDEX;
  if (fit == 1) return "Original data";
  const std::string of = std::to_string(fit - 1) + " / " + std::to_string(FITINFO::NFITS - 1);
  switch (FITINFO::FITREPEAT) {
    case 1: return "Bootstrap " + of;
    case 2: return "Monte Carlo " + of;
    default: return "Replicate " + of;
  }
}

void Write(const std::string& line) { UNITTABLE::UnitWrite(MINIMISERS::kLmLogUnit, line); }

}  // namespace

std::string LmOutcomeText(int32_t info, bool stopAsked) {
  // This test has to come before the general branch for negative codes, which would otherwise
  // report a requested stop as an allocation failure. A code of 0 or more keeps its own text even
  // when a stop was asked.
  if (stopAsked && info < 0) return "Stopped on request";
  switch (info) {
    case 0: return "Improper input parameters";
    case 1: return "Both actual and predicted relative reductions in the sum of squares are at most ftol";
    case 2: return "Relative error between two consecutive iterates is at most xtol";
    case 3:
      return "Both actual and predicted relative reductions in the sum of squares are at most ftol AND relative "
             "error between two consecutive iterates is at most xtol";
    case 4:
      return "The cosine of the angle between fvec and any column of the Jacobian is at most gtol in absolute "
             "value.";
    case 5: return "Number of calls to fcn has reached or exceeded maxfev";
    case 6: return "ftol is too small. No further reduction in the sum of squares is possible";
    case 7: return "xtol is too small. No further improvement in the approximate solution x is possible";
    case 8: return "gtol is too small. fvec is orthogonal to the columns of the Jacobian to machine precision";
    default: break;
  }
  if (info < 0) {
    char hex[16];
    // The code is widened to 64 bits before its sign is dropped, because the smallest 32-bit
    // integer has no positive counterpart in 32 bits. Code -99 prints as 00000063; eight digits
    // and the terminator fit the buffer.
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(std::abs(static_cast<int64_t>(info))));
    return std::string("Memory allocation failure ") + hex;
  }
  // Reached only by codes above 8; the termination line then shows empty parentheses.
  return {};
}

std::string LmTerminationLine(int32_t info, int32_t iterations, int32_t evaluations, bool stopAsked) {
  // No blank is written after the closing parenthesis: the I8 field right-justifies the iteration
  // count in eight columns, so 12 brings six leading blanks with it.
  return "Levenberg-Marquardt termination with info=" + std::to_string(info) + " (" + LmOutcomeText(info, stopAsked) +
         ")" +
         FortranWrite("(I8)", iterations) + " iterations and " + std::to_string(evaluations) +
         " function evaluations";
}

void LmLog::open() {
  if (FITINFO::LMLOG == 0) return;
  // The unit is opened for appending, so the blocks of successive fits follow one another in the
  // file instead of replacing each other.
  UNITTABLE::UNIT_OPEN(MINIMISERS::kLmLogUnit, OUTPUTFILEPATH("_LMLog", true, ".txt"), "L-M details", "WRITE",
                       "UNKNOWN", "APPEND");
  open_ = true;
  for (int32_t i = 1; i <= std::min(OUTPUTHEADERDATA::NOUTPUTHEADERLINES, 2); ++i)
    Write(OUTPUTHEADERDATA::OUTPUTHEADERLINES(i).trimmed());
  Write("");
  Write("Levenberg-Marquardt log for the fit of " + FitLabel() + " starting " + CORETEXTS::DATETIME_TEXT().str());
}

void LmLog::finish(int32_t info, int32_t iterations, int32_t evaluations, bool stopAsked) {
  // Leaves before the line is built when neither log wants it.
  if (FITINFO::GNLOG == 0 && !open_) return;
  const std::string line = LmTerminationLine(info, iterations, evaluations, stopAsked);
  if (FITINFO::GNLOG != 0) UNITTABLE::GeneralLogWrite(line);
  if (!open_) return;
  Write(line);
  UNITTABLE::UNIT_CLOSE(MINIMISERS::kLmLogUnit);
  // Clearing the flag makes later trace calls do nothing and lets the same object be opened again
  // for another fit.
  open_ = false;
}

void LmLog::start(std::span<const double> x, double f) {
  if (open_) Write("Params=" + std::to_string(x.size()) + Numbered(x) + " fn=" + E23(f));
}

void LmLog::direction(int32_t iteration, double par, std::span<const double> step) {
  if (open_) Write("Iteration " + std::to_string(iteration) + " LMpar=" + E23(par) + Numbered(step));
}

void LmLog::trialPoint(std::span<const double> point) {
  if (open_) Write("Direction x+p" + Numbered(point));
}

void LmLog::trialValue(double f) {
  if (open_) Write("Function at x+p =" + FortranWrite("(ES24.16)", f));
}

void LmLog::step(int32_t iteration, double ratio, bool good, std::span<const double> point, double f) {
  if (!open_) return;
  // "bad " carries a trailing blank so that it is as wide as "good" and the point's values start
  // in the same column for accepted and rejected steps.
  Write("Iteration " + std::to_string(iteration) + "  Ratio=" + FortranWrite("(G10.4)", ratio) + " " +
        (good ? "good" : "bad ") + Numbered(point) + " fn=" + E23(f));
}

void LmLog::xtolStop(double delta, double xtol, double xnorm, double fOld, double fTrial) {
  if (!open_) return;
  Write("Termination (info=2) because delta <= xtol*xnorm, with delta=" + E23(delta) + "  xtol=" + E23(xtol) +
        "  xnorm=" + E23(xnorm) + "  xtol*xnorm=" + E23(xtol * xnorm));
  Write("Now grandTotalStdDevchanged from " + E23(fOld) + " to " + E23(fTrial));
}

}  // namespace brunvel
