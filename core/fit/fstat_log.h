// The lines of the F-statistics log (unit 81) and the F-statistics lines of
// the general fit log: number fields, blocks and the footnotes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace brunvel {

// One digit before the point, 16 after, right-aligned in 25 or 23 characters.
std::string FStatSci25(double value);
std::string FStatSci23(double value);

// Writes the line to the F-statistics log when it is being written; the
// detail form only when the detail lines are wanted as well.
void FStatLogWrite(std::string_view line);
void FStatDetailWrite(std::string_view line);

// The parameter name of table position i, without trailing blanks.
std::string FStatParamName(int32_t i);

// The name of the fit criterion the refits report (FITTYPE): "RMSD" for the
// standard deviation, otherwise the criterion the fit minimised, so that the
// log's criterion column says what it holds.
std::string FStatCriterionName();

// "Best fit RMSD for p params=..." (the criterion's name in place of RMSD) and
// the best values of records 1..count, ten to a line (values from BESTVALUE).
std::string FStatBestFitBlock(int32_t p, double rmsd, int32_t count);

// The held parameter's target line and column heading.
std::string FStatTargetLine(int32_t N, int32_t p, double target);
std::string FStatColumnHeading(int32_t p);

// "Dir+ Best(p)" with the best fit's held value, criterion, F ratio and other
// values. The ratio of the best fit is (N - p)/(N - p + 1), not 1: every F of
// the log divides a reduced chi-square of p - 1 fitted parameters by the best
// fit's of p, and at the best values the sums of squares are equal.
std::string FStatDirPlusLine(int32_t p, double rmsd, double f0);

// The line of the refit just made, numbered point + 1.
std::string FStatPointLine(int32_t point, double heldValue);

// The closing lines explaining the evaluation and termination columns of the
// given fit method (2 Levenberg-Marquardt, else simplex).
std::string FStatFootnotes(int32_t fitMethod);

}  // namespace brunvel
