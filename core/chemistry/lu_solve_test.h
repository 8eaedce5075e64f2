// The developer's check of the dense LU pair: factors and solves the systems
// of "SolveTestMatrices.txt" in the current folder and lists every stage.
#pragma once

#include <ostream>

namespace EQUILIBRIUMSOLVERS {

// Blocks of lines separated by empty lines; each line is read as fields of 10
// characters (at most 100). A block of order n (the values on its first line)
// is n rows of A and one line of b, every line with exactly n values; other
// blocks, and blocks of more than 100 lines, are skipped without a message. A
// missing file lists nothing.
void LUSOLVETEST(std::ostream& out);

}  // namespace EQUILIBRIUMSOLVERS
