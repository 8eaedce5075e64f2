// The texts of the cell data file reader and of the codes it returns.
#include "files/cell_data_file_messages.h"

#include <fmt/format.h>
#include <fmt/printf.h>

#include "files/cell_data_file_format.h"
#include "files/cell_data_file_sections.h"
#include "files/file_exception_text.h"

namespace brunvel {

// Like the other texts that name folder and file apart, this one ends with a newline; the
// later-version texts and those of CellDataReadCodeText do not, so a caller joining texts must
// allow for both.
std::string CellFileNotFoundText(const std::string& folder, const std::string& name) {
  return "The cell data file " + name + " was not found in directory " + folder + "\n";
}

// The cause is turned into words by FileExceptionCauseText, while the system's error number is
// shown as it is.
std::string CellFileOpenErrorText(int cause, int osError, const std::string& path) {
  return fmt::format("Error \"{}\" (OS={}) occurred while searching for the cell data file {}\n",
                     FileExceptionCauseText(cause), osError, path);
}

std::string CellFileIncompleteText(const std::string& folder, const std::string& name) {
  return "The cell data file " + name + " in directory " + folder + " is incomplete (index)\n";
}

// body tells a failure after the index from one within it; only the ending of the sentence
// differs.
std::string CellFileReadErrorText(const std::string& folder, const std::string& name, bool body) {
  return "The cell data file " + name + " in directory " + folder +
         (body ? " got a read error (body)\n" : " got a read error (index)\n");
}

std::string CellFileDamagedText(const std::string& folder, const std::string& name, const std::string& reason) {
  return "The cell data file " + name + " in directory " + folder + " is damaged: " + reason + "\n";
}

// A file of version 20 gives "File version is 20" and "expects 19 or earlier"; the limit follows
// kCellFileVersion, so the text needs no change when the format moves on.
std::string CellFileLaterVersionText(int fileVersion) {
  return fmt::sprintf(
      "This cell data file was created with a later version of Brunvel.\nFile version is %d; this version of Brunvel "
      "expects %d or earlier",
      fileVersion, kCellFileVersion);
}

// vnRequired holds the program version times 100: 790 is shown as v7.90 and 805 as v8.05. The
// two-digit format keeps the zero that would otherwise turn 8.05 into 8.5.
std::string CellFileLaterProgramText(int vnRequired) {
  return fmt::sprintf(
      "This cell data file was created with a later version of Brunvel.\nIt requires Brunvel v%d.%02d or later to "
      "read.",
      vnRequired / 100, vnRequired % 100);
}

// dropped is a part of count, not an addition to it: 120 and 3 mean 117 points are kept. The name
// is passed as an argument, so a percent sign in it is not taken for a format.
std::string CellFileBadDeletedPointsText(const std::string& name, int count, int dropped) {
  return fmt::sprintf(
      "The .abr file %s contained %d deleted points, of which %d were bad.\n\nThese bad points are being ignored. You "
      "must store the .abr file to avoid seeing this message each time you load this .abr file.",
      name, count, dropped);
}

// Worded so that yes means converting; a change of wording must keep that sense for the code that
// acts on the answer.
const char kCellFileMwlQuestionText[] =
    "This .abr file is labeled as multi-wavelength, when in fact it contains only scans at a single wavelength.\n\n"
    "It can be used as is, but then you will need to include a spectrum file when doing sedimentation velocity or "
    "equilibrium fitting.\n\nSince the extinction coefficient is the equivalent of a spectrum for single-wavelength "
    "data, nothing is lost by making the change.\n\nDo you want to change from multi-wavelength to single "
    "wavelength?";

const char kCellFileMwlConvertedText[] =
    "The conversion from multi-wavelength to single wavelength has completed in memory.\n\nYou must save the result "
    "to make it effective. To save the result, use the \"Write adjusted data file...\" button.";

// Meant for failures: kCellReadOk has no case and would come out as "Error 0 occurred". Only some
// of the texts use path.
std::string CellDataReadCodeText(int code, const std::string& path) {
  switch (code) {
    case kCellReadNotFound:
      return fmt::sprintf("File %s was not found", path);
    case kCellReadOpenFailed:
      return fmt::sprintf("File %s was found, but error opening it", path);
    case kCellReadNotRecognized:
      return kCellFileNotRecognizedText;
    case kCellReadIncomplete:
      return "Premature end of file";
    case kCellReadError:
      return "Error in reading file, other than premature end";
    // Unlike its neighbours this describes a limit and not a failed read, as the scans up to the
    // maximum are still used.
    case kCellReadTooManyScans:
      return fmt::sprintf(
          "This cell data file contains more than the maximum of %d scans that Brunvel can handle\nOnly the first %d "
          "scans will be used",
          kCellFileMaxScans, kCellFileMaxScans);
    // Only the code is known here, so no version is named; CellFileLaterVersionText and
    // CellFileLaterProgramText give the numbers.
    case kCellReadLaterVersion:
      return "Later version of Brunvel needed";
    case kCellReadExtraDataLength:
      return "Bad value for extraLen indicates corrupted or incorrect .abr file";
    case kCellReadExperimentInfoLength:
      return "Bad value for experiment information length indicates corrupted or incorrect .abr file";
    case kCellReadCorrupt:
      return fmt::format(
          "The cell data file {} is damaged: a count, length or offset in it lies outside the file or the limits of "
          "a run",
          path);
    // kCellReadDeconvolutionText ends up here and is shown by its number, 11, as is any code
    // without a case.
    default:
      return fmt::sprintf("Error %d occurred while reading %s.\nThis usually means file is not correctly formatted",
                          code, path);
  }
}

// False for read errors, too many scans, the two bad lengths and the deconvolution text, although
// CellDataReadCodeText has a text for each. A new code falls into the default of both switches
// without notice, so it has to be considered in each.
bool CellDataReadCodeShown(int code) {
  switch (code) {
    case kCellReadNotFound:
    case kCellReadOpenFailed:
    case kCellReadNotRecognized:
    case kCellReadIncomplete:
    case kCellReadLaterVersion:
    case kCellReadCorrupt:
      return true;
    default:
      return false;
  }
}

}  // namespace brunvel
