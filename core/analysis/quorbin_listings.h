// The Quorbin analysis's two output files: their names in the folder chosen, their
// opening and closing on units 15 (tables) and 16 (plot), and the records the
// driver writes into the tables file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace QUORBIN {

inline constexpr int32_t kTablesUnit = 15;
inline constexpr int32_t kPlotUnit = 16;

struct QuorbinOutputNames {
  std::string tables;
  std::string plot;
};

// "<stem>_QuorbinTables.txt" and "<stem>_QuorbinPlot.txt" in `folder`, or
// beside the cell data file when folder is empty; never in the working
// directory.
QuorbinOutputNames QuorbinOutputNamesFor(std::string_view cellDataPath, std::string_view folder);

// Opens the plot file, then the tables file, each written beside its final
// name. Returns an empty text, or the message naming the file that could not
// be created (then neither file stays open).
std::string QuorbinOutputFilesOpen(const QuorbinOutputNames& names);
// The analysis has written both files: each takes its final name, replacing
// an earlier file. Returns an empty text, or the message naming the first
// file that could not be written (no fragment takes a final name).
std::string QuorbinOutputFilesSave();
// Closes whichever of the two files is still open and drops what was not saved.
void QuorbinOutputFilesClose();
// Ends the writing of one file (it waits for QuorbinOutputFilesSave).
void QuorbinTablesClose();
void QuorbinPlotClose();

// Writes records to the tables or the plot file, each without its trailing
// blanks; nothing when the file is not open.
void QuorbinTablesWrite(std::string_view records);
void QuorbinPlotWrite(std::string_view records);

// Records of the driver (blank-free at their ends).
std::string QuorbinWindowLine(int32_t k, float range);
std::string QuorbinSmoothingRow(int32_t i, float cNew, float cOld);
std::string QuorbinMeniscusLine(float sigma);
// The monomer line of monomer-N-mer mode 1, 2 or 3.
std::string QuorbinMonomerLine(int32_t monomerMode, float sigma1, float nMer);
std::string QuorbinRunLine(std::string_view title);

// Headings, each a block of records.
std::string QuorbinMomentsHeading();
std::string QuorbinPointHeading();
std::string QuorbinTableHeading();
std::string QuorbinChargeHeading();

}  // namespace QUORBIN
