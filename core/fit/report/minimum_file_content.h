// What one run's minimum file holds at a new minimum, taken on the fit thread
// and turned into text when the file is written, on the committing thread:
// its records as lines, and each wavelength's data lines as the numbers they
// list, whose formatting is most of a minimum file's cost (several megabytes
// of numbers for a velocity run of many scans).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/services/whole_file_writer.h"
#include "core/fit/report/fit_plot_data.h"

namespace brunvel {

// The data lines of one wavelength: line j of first..last lists a group per
// column (a selected scan pair of a velocity run, a scan of an equilibrium
// run): radius, observed, calculated and their difference, or 55 blanks
// where the column holds no point j; trailing blanks are removed.
struct MinimumFileTable {
  struct Column {
    int32_t first = 1, last = 0;  // the points the column holds
    std::vector<double> radius, observed, calculated;  // points first..last
  };
  int32_t first = 1, last = 0;
  std::vector<Column> columns;
};

// A velocity run's table at wavelength w over points c..d: a column per
// selected pair, which holds point j within the pair's fitted range where
// the run's tables and calculated hold it.
MinimumFileTable MinimumFileVelocityTable(int32_t run, int32_t w, int32_t c, int32_t d,
                                          const std::vector<bool>& selected, const CalculatedSignal& calculated);
// An equilibrium run's table at wavelength w over points c..d: a column per
// scan, whatever its range; only a point beyond the tables is left out.
MinimumFileTable MinimumFileEquilibriumTable(int32_t run, int32_t w, int32_t c, int32_t d);
// Line j of the table ("(3X,I5)" and the groups).
std::string MinimumFileTableLine(const MinimumFileTable& table, int32_t j);

// A minimum file's contents in order: lines and tables.
class MinimumFileContent {
 public:
  void line(std::string_view text);
  void table(MinimumFileTable table);
  // Writes every line, each with its line end; false when a write failed.
  bool writeTo(WholeFileWriter& file) const;
  // The same, given up (false) once abandoned turns true: a newer text of the
  // file has come while this one was written.
  bool writeTo(WholeFileWriter& file, const std::atomic<bool>& abandoned) const;

 private:
  // The lines before each table; the last part's table is empty.
  struct Part {
    std::string text;
    MinimumFileTable table;
  };
  std::vector<Part> parts_{1};
};

}  // namespace brunvel
