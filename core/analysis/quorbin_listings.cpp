// Output names, units and the driver's fixed records of the Quorbin tables.
#include "core/analysis/quorbin_listings.h"

#include <filesystem>
#include <system_error>
#include <tuple>

#include "core/data/services/unit_table.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"

namespace QUORBIN {

namespace fs = std::filesystem;

namespace {

// The files are written beside their final names and take those names only
// when the analysis has written them whole, so an analysis that stops, or a
// failed write, never replaces an earlier result with a fragment.
struct OutputTarget {
  std::string path;     // final name; empty when no file is being written
  bool failed = false;  // a record could not be written
};
// Any unit other than kTablesUnit gets the plot record. Both records live for the whole program,
// so QuorbinOutputFilesClose has to reset them before another run.
OutputTarget& Target(int32_t unit) {
  static OutputTarget tables, plot;
  return unit == kTablesUnit ? tables : plot;
}
std::string PartPath(const std::string& path) { return path + ".part"; }

// Looks first whether the unit is open, so closing twice does no harm: the driver may have ended a
// file before QuorbinOutputFilesSave closes it again.
void UnitClose(int32_t unit) {
  if (UNITTABLE::UnitIsOpen(unit)) UNITTABLE::UNIT_CLOSE(unit);
}

// Trims record by record and joins them again, so "A  \nB " goes out as "A\nB" in one write. A
// final newline leaves an empty last record.
void RecordsWrite(int32_t unit, std::string_view records) {
  if (!UNITTABLE::UnitIsOpen(unit)) return;
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t end = records.find('\n', start);
    std::string_view record =
        records.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    record = brunvel::TrailingBlanksTrimmed(record);
    // start > 0 keeps leading blank records: for "\nX" the text is still empty at the second
    // record, yet the separator must be added.
    if (!out.empty() || start > 0) out += '\n';
    out += record;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // The failure is only noted here; QuorbinOutputFilesSave reads it and then refuses to rename the
  // file.
  if (UNITTABLE::UnitWrite(unit, out) != 0) Target(unit).failed = true;
}

}  // namespace

QuorbinOutputNames QuorbinOutputNamesFor(std::string_view cellDataPath, std::string_view folder) {
  std::error_code error;
  fs::path path(cellDataPath);
  if (path.is_relative()) path = fs::absolute(path, error);
  fs::path target = folder.empty() ? path.parent_path() : fs::path(folder);
  if (target.is_relative()) target = fs::absolute(target, error);
  // stem() drops the last extension only: "/data/run.1.dat" with an empty folder gives
  // "/data/run.1_QuorbinTables.txt".
  const std::string stem = path.stem().string();
  return {(target / (stem + "_QuorbinTables.txt")).string(), (target / (stem + "_QuorbinPlot.txt")).string()};
}

std::string QuorbinOutputFilesOpen(const QuorbinOutputNames& names) {
  // Drops what an unfinished earlier run left open or unsaved before its records are overwritten
  // below.
  QuorbinOutputFilesClose();
  for (const auto& [unit, name, what] : {std::tuple{kPlotUnit, &names.plot, "Quorbin plot file"},
                                         std::tuple{kTablesUnit, &names.tables, "Quorbin tables file"}}) {
    // The name is recorded before the open, so that the close on failure also finds and removes
    // the partial file, along with the plot file opened earlier.
    Target(unit) = {*name, false};
    if (UNITTABLE::UNIT_OPEN(unit, PartPath(*name), what, "WRITE", "REPLACE", "REWIND") != 0) {
      QuorbinOutputFilesClose();
      return "The file " + *name + " could not be created.";
    }
  }
  return {};
}

std::string QuorbinOutputFilesSave() {
  std::string failure;
  for (const int32_t unit : {kTablesUnit, kPlotUnit}) {
    // The unit is closed before the rename, so the file is no longer being written when it takes
    // its final name.
    UnitClose(unit);
    OutputTarget& target = Target(unit);
    if (target.path.empty()) continue;
    std::error_code error;
    // After one failure nothing further is renamed. The tables file goes first, so it may already
    // have its final name when the plot file fails.
    if (failure.empty() && !target.failed) fs::rename(PartPath(target.path), target.path, error);
    if (failure.empty() && (target.failed || error)) failure = "The file " + target.path + " could not be written.";
  }
  // A renamed file has no partial file left, so this removes only unsaved ones and clears both
  // records.
  QuorbinOutputFilesClose();
  return failure;
}

void QuorbinOutputFilesClose() {
  for (const int32_t unit : {kTablesUnit, kPlotUnit}) {
    UnitClose(unit);
    OutputTarget& target = Target(unit);
    std::error_code ignored;
    // A missing partial file is no error here, as after a successful save.
    if (!target.path.empty()) fs::remove(PartPath(target.path), ignored);
    target = {};
  }
}

// The output record keeps its path, so the save can still rename the file; later writes to the
// unit are dropped.
void QuorbinTablesClose() { UnitClose(kTablesUnit); }

void QuorbinPlotClose() { UnitClose(kPlotUnit); }

void QuorbinTablesWrite(std::string_view records) { RecordsWrite(kTablesUnit, records); }
void QuorbinPlotWrite(std::string_view records) { RecordsWrite(kPlotUnit, records); }

// k = 12 and range = 0.3 give " 12   0.300".
std::string QuorbinWindowLine(int32_t k, float range) { return brunvel::FortranWrite("(I3,F8.3)", k, range); }

// The last column is the change made by smoothing: 0.512 after 0.500 is listed as 0.012.
std::string QuorbinSmoothingRow(int32_t i, float cNew, float cOld) {
  return brunvel::FortranWrite("(I5,2F10.3)", i, cNew, cNew - cOld);
}

std::string QuorbinMeniscusLine(float sigma) { return brunvel::FortranWrite("(F7.2)", sigma); }

std::string QuorbinMonomerLine(int32_t monomerMode, float sigma1, float nMer) {
  switch (monomerMode) {
    case 1:
      // The seven blanks stand in for the F7.3 monomer column, so the N-mer value stays in its own
      // column.
      return brunvel::FortranWrite("(7X,F8.3)", nMer);
    case 2:
      return brunvel::FortranWrite("(F7.3)", sigma1);
    default:
      return brunvel::FortranWrite("(F7.3,F8.3)", sigma1, nMer);
  }
}

std::string QuorbinRunLine(std::string_view title) { return "RUN NO. " + std::string(title); }

std::string QuorbinMomentsHeading() {
  return "MOMENTS AT MIDPOINT\n\n"
         "  SIGMA-W  +/-  SIGMA-Z =/-  SIGMA-Z+1 =/-  SIGMA-Y2 +/-  SIGMA-Y3 +/-  SIGMA-Y5 +/-  SIGMA-Y0 +/-\n";
}

// The two leading newlines become blank records, which RecordsWrite keeps.
std::string QuorbinPointHeading() { return "\n\nI R-SQ/2 CONC  LN C\n"; }

std::string QuorbinTableHeading() {
  return "\n I  R-SQ/2   CONC  LN C   SIGN   +/- 1/SIGN  SIGW  +/-  1/SIGW  SIGZ  +/-  1/SIGZ"
         "      SIGZ+1 +/-GRAD 2SW-SZ 1/Y1 2N-W SR(3W2-2ZW)\n";
}

std::string QuorbinChargeHeading() {
  return " CHARGE INDEPENDENT MOMENTS\n\n   CONC R-SQ/2  SIGMA-Y1 +/- SIGMA-Y4 +/- SIGMA-Y6 +/- SIGMA-Y2 +/-"
         "SIGMA-Y5 +/- SIG-Y7+/- SIG-YO +/- SIG-Y8 +/- SIG-Y3 +/-\n\n";
}

}  // namespace QUORBIN
