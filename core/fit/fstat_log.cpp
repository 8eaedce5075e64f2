// The lines of the F-statistics log and the general fit log's F-statistics lines.
#include "core/fit/fstat_log.h"

#include "core/data/records/fit_info.h"
#include "core/data/records/parameter_table.h"
#include "core/data/services/unit_table.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"
#include "core/data/text/windows_1252.h"
#include "core/fit/fstat_refit.h"
#include "core/fit/fstatistics_module.h"

namespace brunvel {

namespace M = FSTATISTICSMODULE;

namespace {

// Formats the lines of the F-statistics log and passes them to its unit when logging is on. The
// line builders only return text, so the caller decides whether it goes out through FStatLogWrite
// or FStatDetailWrite. They read the search state from FSTATISTICSMODULE, which must already
// describe the parameter being held. During a search the held parameter's record sits at table
// position nParamsActual and the last parameter takes its place, which is why names and saved
// values are looked up by different indices.
void PadTo(std::string& line, size_t column) {
  if (line.size() < column) line.resize(column, ' ');
}

}  // namespace

std::string FStatSci25(double value) { return FortranWrite("(ES25.16)", value); }
std::string FStatSci23(double value) { return FortranWrite("(ES23.16)", value); }

void FStatLogWrite(std::string_view line) {
  if (FITINFO::FSLOG) UNITTABLE::UnitWrite(M::fStatLogUnit, line);
}

void FStatDetailWrite(std::string_view line) {
  // Detail lines pass through FStatLogWrite, so they need FSLOG set as well as fStatDetail.
  if (M::fStatDetail != 0) FStatLogWrite(line);
}

std::string FStatParamName(int32_t i) {
  return std::string(TrailingBlanksTrimmed(COMMON_PARAMETERS::PARAMNAME(i).view()));
}

std::string FStatCriterionName() {
  switch (FITINFO::FITTYPE) {
    case 2: return "Mean abs dev";
    case 3: return "Variance";
    case 4: return "Chi^2";
    default: return "RMSD";
  }
}

std::string FStatBestFitBlock(int32_t p, double rmsd, int32_t count) {
  std::string text = "Best fit " + FStatCriterionName() + " for " + std::to_string(p) + " params=" + FStatSci23(rmsd) +
                     " chi^2=" + FStatSci23(M::bestFitChi2);
  for (int32_t i = 1; i <= count; ++i) {
    // The break comes before items 1, 11, 21 and so on, which also separates the first value from
    // the title line.
    text += (i - 1) % 10 == 0 ? "\n" : "";
    text += "  " + std::to_string(i) + " (" + FStatParamName(i) +
            "):" + FStatSci23(COMMON_PARAMETERS::PARAMTABLE(i).BESTVALUE);
  }
  return text;
}

std::string FStatTargetLine(int32_t N, int32_t p, double target) {
  // The number printed is the parameter's original position, but its name is read from
  // nParamsActual, where its record now stands. For 20 data points and p = 4 the line shows N=17
  // and M=16, the degrees of freedom with the parameter held and with it free.
  return "Fix param " + std::to_string(M::iParamFix) + "(" + FStatParamName(M::nParamsActual) +
         ") N=" + std::to_string(N - p + 1) + " M=" + std::to_string(N - p) +
         "  Prob=" + FortranWrite("(F9.5)", M::confLevel) + "  FTest=" + FortranWrite("(F15.11)", target) + " (" +
         FortranWrite("(F15.11)", target - M::fTol) + " " + FortranWrite("(F15.11)", target + M::fTol) + ")";
}

std::string FStatColumnHeading(int32_t p) {
  // Converting first makes each superscript one byte, so PadTo, which counts bytes, puts the next
  // column where intended.
  std::string line = Windows1252FromUtf8("Pt#    Func¹ X²");
  // PadTo never shortens, so a long name pushes the later columns right rather than being cut.
  PadTo(line, 17);
  line += "Fixed " + FStatParamName(M::nParamsActual);
  PadTo(line, 42);
  line += FStatCriterionName();
  PadTo(line, 67);
  line += "F=chi^2/bestFit_chi^2";
  // Twenty characters for the name and six blanks make 26, one more than the 25 of a value field.
  for (int32_t i = 1; i <= p - 1; ++i) line += FortranWrite("(A20)", FStatParamName(i)) + std::string(6, ' ');
  return std::string(TrailingBlanksTrimmed(line));  // the spacing after the last name ends the line unwritten
}

std::string FStatDirPlusLine(int32_t p, double rmsd, double f0) {
  std::string count = std::to_string(p) + ")";
  // The count and its bracket fill five characters, so the values start in the same column for one
  // to four digits.
  PadTo(count, 5);
  std::string line =
      "Dir+ Best(" + count + FStatSci25(M::paramBestValSave(M::iParamFix)) + FStatSci25(rmsd) + FStatSci25(f0);
  // Saved best values keep the original order, so the index is translated to match the headings.
  // With p = 4 and parameter 2 held, the values printed are those of 1, 4 and 3.
  for (int32_t i = 1; i <= p - 1; ++i) line += FStatSci25(M::paramBestValSave(FStatSourceIndex(i)));
  return line;
}

std::string FStatPointLine(int32_t point, double heldValue) {
  // The point index counts from 0 and is printed from 1; the next two fields are the ones the
  // footnotes explain.
  std::string line = FortranWrite("(I3,I8,I3)", point + 1, M::refitIterations, M::minimizerInfo) +
                     FStatSci25(heldValue) + FStatSci25(M::refitCriterion(M::iParamFix)) + FStatSci25(M::fLast);
  for (int32_t i = 1; i <= COMMON_PARAMETERS::NPARAMS; ++i) line += FStatSci25(M::refitParams(i));
  return line;
}

std::string FStatFootnotes(int32_t fitMethod) {
  std::string text = Windows1252FromUtf8("\n¹ The number of function evaluations\n² The reason the fitter terminated:");
  const char* const lm[] = {
      "0 Improper input parameters.",
      "1 Both actual and predicted relative reductions in the sum of squares are at most ftol.",
      "2 Relative error between two consecutive iterates is at most xtol.",
      "3 Both actual and predicted relative reductions in the sum of squares are at most ftol AND\n"
      "      relative error between two consecutive iterates is at most xtol.",
      "4 The cosine of the angle between fvec and any column of the Jacobian is at most gtol in absolute value.",
      "5 Number of calls to fcn has reached or exceeded maxfev.",
      "6 ftol is too small. No further reduction in the sum of squares is possible.",
      "7 xtol is too small. No further improvement in the approximate solution x is possible.",
      "8 gtol is too small. fvec is orthogonal to the columns of the Jacobian to machine precision."};
  const char* const simplex[] = {"0 Unknown reason.", "1 Converged.", "2 Maximum iterations exceeded."};
  // The codes belong to the minimiser, so the same number means different things: 2 is convergence
  // in x for Levenberg-Marquardt but the iteration limit for the simplex.
  if (fitMethod == 2) {
    for (const char* line : lm) text += std::string("\n    ") + line;
  } else {
    for (const char* line : simplex) text += std::string("\n    ") + line;
  }
  return text;
}

}  // namespace brunvel
