// Minimum-file contents: the data lines' numbers taken from the run's tables,
// and every line written with the core's Fortran edit descriptors.
#include "core/fit/report/minimum_file_content.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "core/data/parallel/team_size.h"
#include "core/data/records/claverie_records.h"
#include "core/data/records/core_capacities.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"

namespace brunvel {

namespace {

const std::string kGroupBlanks(55, ' ');

// A column of the points of c..d for which holds(j) is true (an unbroken
// range: each condition bounds j from below, above or both), each point's
// numbers from value(j).
template <class Holds, class Values>
MinimumFileTable::Column ColumnTake(int32_t c, int32_t d, const Holds& holds, const Values& values) {
  MinimumFileTable::Column column;
  int32_t j = c;
  while (j <= d && !holds(j)) ++j;
  column.first = j;
  for (; j <= d && holds(j); ++j) {
    const auto [radius, observed, calculated] = values(j);
    column.radius.push_back(radius);
    column.observed.push_back(observed);
    column.calculated.push_back(calculated);
  }
  column.last = j - 1;
  return column;
}

struct Point {
  double radius, observed, calculated;
};

}  // namespace

MinimumFileTable MinimumFileVelocityTable(int32_t run, int32_t w, int32_t c, int32_t d,
                                          const std::vector<bool>& selected, const CalculatedSignal& calculated) {
  MinimumFileTable table{c, d, {}};
  for (size_t p = 0; p < selected.size(); ++p) {
    if (!selected[p]) continue;
    const auto k = static_cast<int32_t>(p + 1);
    const auto holds = [&](int32_t j) {
      return k <= kMaxScans && RUNINFO::NSTART(k, run) <= j && j <= RUNINFO::NCUTOFF(k, run) &&
             SCANDATA::OBS.holds(j, w, k, run) && SCANDATA::RADII.holds(j, k, run) && calculated.holds(j, w, k);
    };
    table.columns.push_back(ColumnTake(c, d, holds, [&](int32_t j) {
      return Point{SCANDATA::RADII(j, k, run), SCANDATA::OBS(j, w, k, run), calculated(j, w, k)};
    }));
  }
  return table;
}

MinimumFileTable MinimumFileEquilibriumTable(int32_t run, int32_t w, int32_t c, int32_t d) {
  MinimumFileTable table{c, d, {}};
  for (int32_t s = 1; s <= RUNINFO::NSCANS(run); ++s) {
    const auto holds = [&](int32_t j) {
      return SCANDATA::SCANSEQ.holds(j, w, s, run) && CLAVERIEINFO::SCANSEQHAT.holds(j, w, s, run) &&
             SCANDATA::RADII.holds(j, s, run);
    };
    table.columns.push_back(ColumnTake(c, d, holds, [&](int32_t j) {
      return Point{SCANDATA::RADII(j, s, run), SCANDATA::SCANSEQ(j, w, s, run), CLAVERIEINFO::SCANSEQHAT(j, w, s, run)};
    }));
  }
  return table;
}

namespace {

// Appends value in a field of width w by to_chars with the given style and
// decimals, which for finite values is the text the Fortran edit (Fw.d, or
// ESw.d with a two-digit exponent) writes, right-justified; false, with
// nothing appended, where that edit writes something else (stars, another
// exponent form, Infinity, NaN).
bool FieldAppend(std::string& out, double value, std::chars_format style, int decimals, size_t w) {
  if (!std::isfinite(value)) return false;
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, style, decimals);
  if (error != std::errc()) return false;
  const auto size = static_cast<size_t>(end - text);
  if (size > w) return false;
  if (style == std::chars_format::scientific) {
    char* e = std::find(text, end, 'e');
    if (end - e != 4) return false;  // e, sign and two digits
    *e = 'E';
  }
  out.append(w - size, ' ');
  out.append(text, size);
  return true;
}

// One group, "(F10.5,3ES15.5)" of radius, observed, calculated and their
// difference; the general editor only for values outside the direct path.
void GroupAppend(std::string& line, double radius, double observed, double calculated) {
  const double difference = observed - calculated;
  const size_t at = line.size();
  if (FieldAppend(line, radius, std::chars_format::fixed, 5, 10) &&
      FieldAppend(line, observed, std::chars_format::scientific, 5, 15) &&
      FieldAppend(line, calculated, std::chars_format::scientific, 5, 15) &&
      FieldAppend(line, difference, std::chars_format::scientific, 5, 15))
    return;
  line.resize(at);
  line += FortranWrite("(F10.5,3ES15.5)", radius, observed, calculated, difference);
}

void TableLineWrite(std::string& line, const MinimumFileTable& table, int32_t j) {
  line.clear();
  if (j >= 0 && j <= 99999) {
    line.append("   ");
    const std::string number = std::to_string(j);
    line.append(5 - number.size(), ' ');
    line.append(number);
  } else {
    line = FortranWrite("(3X,I5)", j);
  }
  for (const MinimumFileTable::Column& column : table.columns) {
    if (j < column.first || j > column.last) {
      line.append(kGroupBlanks);
      continue;
    }
    const auto at = static_cast<size_t>(j - column.first);
    GroupAppend(line, column.radius[at], column.observed[at], column.calculated[at]);
  }
  line.resize(TrailingBlanksTrimmed(line).size());
}

// A table's lines in blocks, formatted by a team of the processors free at
// the moment (the text is the same whatever the team): the data lines are
// nearly all of a large file, and the fit's end waits for its last file.
std::vector<std::string> TableBlocks(const MinimumFileTable& table) {
  constexpr int32_t kBlockLines = 64;
  const int32_t lines = std::max(table.last - table.first + 1, 0);
  const int32_t blocks = (lines + kBlockLines - 1) / kBlockLines;
  std::vector<std::string> texts(static_cast<size_t>(blocks));
  const int32_t team = std::clamp(TeamSize(), 1, std::max(blocks, 1));
#pragma omp parallel for num_threads(team) schedule(dynamic) if (team > 1)
  for (int32_t b = 0; b < blocks; ++b) {
    std::string& text = texts[static_cast<size_t>(b)];
    std::string line;
    const int32_t first = table.first + b * kBlockLines;
    for (int32_t j = first; j <= std::min(first + kBlockLines - 1, table.last); ++j) {
      TableLineWrite(line, table, j);
      text += line;
      text += '\n';
    }
  }
  return texts;
}

}  // namespace

std::string MinimumFileTableLine(const MinimumFileTable& table, int32_t j) {
  std::string line;
  TableLineWrite(line, table, j);
  return line;
}

void MinimumFileContent::line(std::string_view text) {
  std::string& lines = parts_.back().text;
  lines += text;
  lines += '\n';
}

void MinimumFileContent::table(MinimumFileTable table) {
  parts_.back().table = std::move(table);
  parts_.emplace_back();
}

bool MinimumFileContent::writeTo(WholeFileWriter& file) const {
  for (const Part& part : parts_) {
    if (!file.write(part.text)) return false;
    for (const std::string& block : TableBlocks(part.table))
      if (!file.write(block)) return false;
  }
  return true;
}

}  // namespace brunvel
