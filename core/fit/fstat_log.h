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

// "Best fit RMSD for p params=..." and the best values of records 1..count,
// ten to a line (values from BESTVALUE).
std::string FStatBestFitBlock(int32_t p, double rmsd, int32_t count);

// The held parameter's target line and column heading.
std::string FStatTargetLine(int32_t N, int32_t p, double target);
std::string FStatColumnHeading(int32_t p);

// "Dir+ Best(p)" with the best fit's held value, RMSD, F ratio and other values.
std::string FStatDirPlusLine(int32_t p, double rmsd, double f0);

// The line of the refit just made, numbered point + 1.
std::string FStatPointLine(int32_t point, double heldValue);

// The closing lines explaining the evaluation and termination columns of the
// given fit method (2 Levenberg-Marquardt, else simplex).
std::string FStatFootnotes(int32_t fitMethod);

}  // namespace brunvel
