// The header lines with which every output file of a run begins, as
// OUTPUTHEADER leaves them for the core's file writers.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/data/numerics/arrays.h"
#include "core/data/text/fixed_text.h"

namespace OUTPUTHEADERDATA {
inline brunvel::FixedText<50> HEADERTITLE;       // program title
inline brunvel::FixedText<20> HEADERDATETIME;    // "yyyy-mm-dd  hh:mm:ss" of the call
inline brunvel::FixedText<32> HEADERCOMPUTER;    // computer name, cut to 32 characters
inline brunvel::FixedText<20> HEADERKIND;        // the caller's kind word
inline brunvel::FixedText<260> HEADERDIRECTORY;  // the described file's text before its last separator
inline brunvel::FixedText<260> HEADERFILE;       // and after it
inline brunvel::FixedArray<brunvel::FixedText<296>, brunvel::Dim1(2)> OUTPUTHEADERLINES;  // blank-padded
inline int32_t NOUTPUTHEADERLINES = 0;  // valid lines: 0 before the first header is built, else 2
}  // namespace OUTPUTHEADERDATA

// Builds the two header lines: line 1 the program title in columns 1-50 and,
// from column 70, the date and time, two blanks and the computer name; line 2
// the kind, " file: ", the file's directory, "/" and its name with its
// last-change stamp ("[no control file]" for a blank path).
void OUTPUTHEADER(std::string_view path, std::string_view kind);
