// The header lines with which every output file of a run begins, as
// OUTPUTHEADER leaves them for the core's file writers.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/data/numerics/arrays.h"
#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace OUTPUTHEADERDATA {

struct OutputHeaderRecords {
  brunvel::FixedText<50> HEADERTITLE;       // program title
  brunvel::FixedText<20> HEADERDATETIME;    // "yyyy-mm-dd  hh:mm:ss" of the call
  brunvel::FixedText<32> HEADERCOMPUTER;    // computer name, cut to 32 characters
  brunvel::FixedText<20> HEADERKIND;        // the caller's kind word
  brunvel::FixedText<260> HEADERDIRECTORY;  // the described file's text before its last separator
  brunvel::FixedText<260> HEADERFILE;       // and after it
  brunvel::FixedArray<brunvel::FixedText<296>, brunvel::Dim1(2)> OUTPUTHEADERLINES;  // blank-padded
  int32_t NOUTPUTHEADERLINES = 0;  // valid lines: 0 before the first header is built, else 2
};
inline constinit OutputHeaderRecords theOutputHeaderRecords{};
inline const bool theOutputHeaderRecordsJoined = brunvel::RecordFamilyJoin(
    brunvel::kFitJob | brunvel::kDcdtJob | brunvel::kWdaJob, [] { brunvel::RecordsToInitial(theOutputHeaderRecords); });
// The module's names, each a field of theOutputHeaderRecords.
inline auto& HEADERTITLE = theOutputHeaderRecords.HEADERTITLE;
inline auto& HEADERDATETIME = theOutputHeaderRecords.HEADERDATETIME;
inline auto& HEADERCOMPUTER = theOutputHeaderRecords.HEADERCOMPUTER;
inline auto& HEADERKIND = theOutputHeaderRecords.HEADERKIND;
inline auto& HEADERDIRECTORY = theOutputHeaderRecords.HEADERDIRECTORY;
inline auto& HEADERFILE = theOutputHeaderRecords.HEADERFILE;
inline auto& OUTPUTHEADERLINES = theOutputHeaderRecords.OUTPUTHEADERLINES;
inline auto& NOUTPUTHEADERLINES = theOutputHeaderRecords.NOUTPUTHEADERLINES;

}  // namespace OUTPUTHEADERDATA

// Builds the two header lines: line 1 the program title in columns 1-50 and,
// from column 70, the date and time, two blanks and the computer name; line 2
// the kind, " file: ", the file's directory, "/" and its name with its
// last-change stamp ("[no control file]" for a blank path).
void OUTPUTHEADER(std::string_view path, std::string_view kind);
