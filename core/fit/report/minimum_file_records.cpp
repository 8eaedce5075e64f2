// Minimum-file records written with the core's Fortran edit descriptors.
#include "core/fit/report/minimum_file_records.h"

#include <algorithm>

#include "core/data/records/claverie_records.h"
#include "core/data/records/fit_info.h"
#include "core/data/records/objective_records.h"
#include "core/data/records/parameter_table.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/records/species_records.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"

namespace brunvel {

namespace {

// Builds a minimum file's text records from the core's shared tables and the caller's arguments.
// MinimumFileParameterValues takes one run's physical values, and that vector can feed both the
// value lines and the name lines, so the two lists agree. Each parameter list begins with one line
// and opens another after a fixed number of entries. The dc/dt section returns nothing and hands
// its lines to the caller's sink in order.
constexpr size_t kValuesPerLine = 3;
constexpr size_t kCodesPerLine = 10;
constexpr size_t kNamesPerLine = 99;

// The smaller count keeps reads inside x when the point is shorter than NPARAMS.
int32_t FittedCount(std::span<const double> x) {
  return std::min<int32_t>(COMMON_PARAMETERS::NPARAMS, static_cast<int32_t>(x.size()));
}

// The physical value of fitted parameter j for the run.
double ParameterValue(std::span<const double> x, int32_t j, int32_t run) {
  const ArrayView<const double, 1> view(x.data(), static_cast<int64_t>(x.size()));
  return PARAMVECTOR_VALUE(view, j, run, 1, 0);
}

// Seventeen significant digits bring a double back exactly when read. The longest finite number,
// with sign and three-digit exponent, takes 24 of the 25 places, so values set side by side keep a
// blank between them.
std::string Real(double value) { return FortranWrite("(ES25.16E3)", value); }

}  // namespace

std::string MinimumFileRunLine(int32_t run, int32_t minimumCount, int32_t iteration) {
  return FortranWrite("(A,I3,9X,A,I0,A,I0)", "Run", run, "Minimum ", minimumCount, "  Iteration ", iteration);
}

std::string MinimumFileCellLine(int32_t run) {
  const std::string_view path = RUNINFO::CELLDATAFILEPATH(run).view();
  // The path ends at its first NUL, or runs to the end of the view when there is none. Trimming
  // comes after the join, so an empty path also loses the blank behind the colon.
  return std::string(TrailingBlanksTrimmed("Cell data file: " + std::string(path.substr(0, path.find('\0')))));
}

std::vector<double> MinimumFileParameterValues(std::span<const double> x, int32_t run) {
  std::vector<double> values;
  for (int32_t j = 1; j <= FittedCount(x); ++j) values.push_back(ParameterValue(x, j, run));
  return values;
}

std::vector<std::string> MinimumFileValueLines(std::span<const double> values, double crit) {
  std::vector<std::string> lines{"*%* " + std::string(FITINFO::FITTYPENAME.view()) + "  = " + Real(crit) + " Params:"};
  for (size_t j = 1; j <= values.size(); ++j) {
    // Values 4, 7 and 10 open new lines. The first test is needed because j = 1 also has remainder
    // 0 and must stay on the criterion's line, which exists even when there are no values.
    if (j > kValuesPerLine && (j - 1) % kValuesPerLine == 0) lines.emplace_back();
    lines.back() += Real(values[j - 1]);
  }
  return lines;
}

std::vector<std::string> MinimumFileCodeLines() {
  std::vector<std::string> lines{"Param codes:"};
  // The count comes from the parameter table, not from a point, so these lines are the same for
  // every run.
  const int32_t n = std::min<int32_t>(COMMON_PARAMETERS::NPARAMS, COMMON_PARAMETERS::PARAMTABLE.size());
  for (int32_t j = 1; j <= n; ++j) {
    if (j > static_cast<int32_t>(kCodesPerLine) && (j - 1) % kCodesPerLine == 0) lines.emplace_back();
    const PARAMETERDATATYPE& record = COMMON_PARAMETERS::PARAMTABLE(j);
    lines.back() += FortranWrite("(I5,1X,I6)", record.PTYPE, record.ID);
  }
  return lines;
}

std::vector<std::string> MinimumFileNameLines(std::span<const double> values, double crit) {
  std::vector<std::string> lines{std::string(FITINFO::FITTYPENAME.view()) + "  = " + Real(crit)};
  // Values beyond the name table are left out.
  const int32_t n = std::min<int32_t>(static_cast<int32_t>(values.size()), COMMON_PARAMETERS::PARAMNAME.size());
  for (int32_t j = 1; j <= n; ++j) {
    if (j > static_cast<int32_t>(kNamesPerLine) && (j - 1) % kNamesPerLine == 0) lines.emplace_back();
    lines.back() += "  " + COMMON_PARAMETERS::PARAMNAME(j).trimmed() + "  = " + Real(values[static_cast<size_t>(j - 1)]);
  }
  return lines;
}

std::string MinimumFileMwlLine(int32_t run, int32_t w) {
  // Wavelengths are stored in tenths, so 2800 prints as 280.0; one the table does not hold prints
  // as 0.0.
  const int32_t tenths = SCANDATA::WAVELENGTHS.holds(w, run) ? SCANDATA::WAVELENGTHS(w, run) : 0;
  return FortranWrite("(3X,A,A,I5,A,I5,F6.1)", "   #   ", "MWL", w, "/", RUNINFO::NWAVELENGTHS(run),
                      static_cast<float>(tenths) / 10.0f);
}

std::string MinimumFileVelocityHeading(const std::vector<bool>& selected) {
  std::string line = "      #   ";
  const std::string group = FortranWrite("(A8,3A15)", "Radius", "delta-C(obs)", "delta-C(calc)", "DEV");
  for (const bool listed : selected)
    if (listed) line += group;
  return line;
}

// The scan number takes only the places it needs, so groups grow wider from scan 10 on.
std::string MinimumFileEquilibriumHeading(int32_t scans) {
  std::string line = "      # ";
  for (int32_t s = 1; s <= scans; ++s)
    line += FortranWrite("(A9,I0,3(A14,I0))", "Radius:", s, "C(obs):", s, "C(calc):", s, "DEV:", s);
  return line;
}

std::vector<std::string> MinimumFileBriefLines() {
  return {
      "      #   Observed, calculated and residuals have been omitted because \"Brief min files\" option was "
      "selected",
      "", "Best-fit values (same as above, but with names rather than codes)"};
}

void MinimumFileDcdtSection(int32_t run, const MinimumFileLineSink& sink) {
  const auto& list = SCANDATA::DCDTINMIN;
  const auto& save = SCANDATA::DCDTSAVECONC;
  const auto& grid = OBJECTIVE::SIMRADIUS;
  // Pair p is scans p and p + np: with 20 scans, pair 3 is scans 3 and 13.
  const int32_t np = RUNINFO::NSCANS(run) / 2;
  const int32_t entries = std::clamp(list.COUNT, 0, 8);
  // Entry -1 stands for the middle pair and -2 for the last: with np = 10 they give 5 and 10.
  // Other entries below 1 become 0, which the range test in the loop drops.
  const auto pairOf = [np](int32_t entry) { return entry >= 1 ? entry : entry == -1 ? np / 2 : entry == -2 ? np : 0; };
  const int32_t nSpecies = COMMON_SPECIES::NSPECIES;
  const bool perSpecies = CLAVERIEINFO::VARIABLEGRID != 0;
  for (int32_t e = 1; e <= entries; ++e) {
    const int32_t p = pairOf(list.ENTRIES(e));
    if (p < 1 || p > np) continue;
    // The simulation stores a pair's differences in the first slot that names it.
    int32_t slot = e;
    // With np = 10 and the list 5, -1, both entries mean pair 5, so the second reads slot 1. Its
    // section is still written a second time.
    for (int32_t f = 1; f < e; ++f)
      if (pairOf(list.ENTRIES(f)) == p) {
        slot = f;
        break;
      }
    sink("Scan " + std::to_string(p) + " - scan " + std::to_string(p + np) + " by species");
    const auto value = [&](int32_t i, int32_t s) {
      // A cell outside the stored table becomes blanks of the field's own width, so the columns
      // after it stay in place.
      return save.holds(i, slot, s, run) ? FortranWrite("(ES15.5)", save(i, slot, s, run)) : std::string(15, ' ');
    };
    const auto radius = [&](int32_t i, int32_t column) {
      return grid.holds(i, column, run) ? FortranWrite("(F10.5)", grid(i, column, run)) : std::string(10, ' ');
    };
    const auto name = [](int32_t s) { return FortranWrite("(A15)", COMMON_SPECIES::SPECIESNAME(s).trimmed()); };
    // With a common grid, column 1 of the radii serves every species and one line can hold them
    // all. Otherwise each species has its own radii, so line i of one species need not match line
    // i of another and each needs its own block.
    if (!perSpecies) {
      std::string heading = "    Radius";
      for (int32_t s = 1; s <= nSpecies; ++s) heading += name(s);
      sink(heading);
      for (int32_t i = 1; i <= CLAVERIEINFO::NRADII; ++i) {
        std::string line = radius(i, 1);
        for (int32_t s = 1; s <= nSpecies; ++s) line += value(i, s);
        sink(line);
      }
    } else {
      for (int32_t s = 1; s <= nSpecies; ++s) {
        sink("    Radius" + name(s));
        for (int32_t i = 1; i <= CLAVERIEINFO::NRADII; ++i) sink(radius(i, s) + value(i, s));
      }
    }
  }
}

}  // namespace brunvel
