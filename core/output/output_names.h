// The names of a run's output files: the control file's path without its
// extension, and the three-digit number that every main output of the run
// shares (the next one free for all of them at once).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/services/record_families.h"
#include "core/data/text/fixed_text.h"

namespace OUTPUTNAMES {

struct OutputNamesRecords {
  brunvel::FixedText<261> CONTROLFILEPATH;  // the control file the run was started with
  brunvel::FixedText<260> OUTPUTBASE;  // directory and file name of the control file, without extension
  brunvel::FixedText<260> OUTPUTSTEM;  // the file name alone, without directory and extension
  int32_t OUTPUTBASELEN = 0;           // significant length of OUTPUTBASE
  int32_t OUTPUTNUMBER = 0;            // the run's output number
  // On entry: above 0 when the equilibration output is wanted; then, on exit,
  // the number of the equilibration file.
  int32_t EQUILIBRATIONNUMBER = 0;
};
inline constinit OutputNamesRecords theOutputNamesRecords{};
inline const bool theOutputNamesRecordsJoined =
    brunvel::RecordFamilyJoin(brunvel::kFitJob | brunvel::kDcdtJob | brunvel::kWdaJob | brunvel::kQuorbinJob,
                              [] { brunvel::RecordsToInitial(theOutputNamesRecords); });
// The module's names, each a field of theOutputNamesRecords.
inline auto& CONTROLFILEPATH = theOutputNamesRecords.CONTROLFILEPATH;
inline auto& OUTPUTBASE = theOutputNamesRecords.OUTPUTBASE;
inline auto& OUTPUTSTEM = theOutputNamesRecords.OUTPUTSTEM;
inline auto& OUTPUTBASELEN = theOutputNamesRecords.OUTPUTBASELEN;
inline auto& OUTPUTNUMBER = theOutputNamesRecords.OUTPUTNUMBER;
inline auto& EQUILIBRATIONNUMBER = theOutputNamesRecords.EQUILIBRATIONNUMBER;

}  // namespace OUTPUTNAMES

// For a path whose file-name part holds a run of "?" characters: the highest
// number read at those positions from the existing files that match, plus 1;
// 1 when none matches. Names whose number field is not all digits are skipped.
void NEXTFILENUMBER(std::string_view pattern, int32_t& number);

// Sets the module state above from the control file's path (blanks inside the
// path kept; at most 260 characters used). OUTPUTNUMBER is the largest next
// number of the base followed by "_Report???.rtf", "_Report???.txt",
// "_01Min???.txt" and "_Log???.txt".
void OUTPUTNAMES_SET(std::string_view path);

// The path of one of the run's output files: the base, the tag (such as
// "_Log"), the output number in three or more digits when numbered, and the
// extension (with its dot). Every output file of a run is named by it.
std::string OUTPUTFILEPATH(std::string_view tag, bool numbered, std::string_view extension);
