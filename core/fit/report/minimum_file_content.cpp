// Minimum-file contents: the data lines' numbers taken from the run's tables,
// and every line written with the core's Fortran edit descriptors.
#include "core/fit/report/minimum_file_content.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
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

// The data lines are most of a large minimum file, and their numbers most of
// its cost: each field takes a direct path where the answer is certain and
// the general editor's otherwise, so that every text is the editor's.

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// scaled rounded to the nearest integer, unless it lies so near a half that
// the rounding error of its own making could decide the way: then false.
bool ClearlyRounded(double scaled, uint64_t& rounded) {
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) < 1e-6) return false;
  rounded = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  return true;
}

// Appends the count lowest decimal digits of n, leading zeros included.
void DigitsAppend(std::string& out, uint64_t n, int count) {
  char digits[20];
  for (int k = count - 1; k >= 0; --k) {
    digits[k] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  out.append(digits, static_cast<size_t>(count));
}

void RightJustified(std::string& out, const std::string_view text, size_t w) {
  out.append(w - text.size(), ' ');
  out.append(text);
}

// F10.5 of value below 1000 in magnitude (at most ten characters).
bool FixedAppend(std::string& out, double value) {
  const double magnitude = std::fabs(value);
  uint64_t n = 0;
  if (!(magnitude < 1000.0) || !ClearlyRounded(magnitude * 1e5, n)) return false;
  std::string text = std::signbit(value) ? "-" : "";
  text += std::to_string(n / 100000);
  text += '.';
  DigitsAppend(text, n % 100000, 5);
  RightJustified(out, text, 10);
  return true;
}

// ES15.5 of a nonzero value whose exponent has two digits.
bool ScientificAppend(std::string& out, double value) {
  const double magnitude = std::fabs(value);
  if (!std::isfinite(magnitude) || magnitude == 0.0) return false;
  auto exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  double mantissa = 0.0;  // magnitude / 10^(exponent - 5), in [1e5, 1e6)
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int shift = exponent - 5;
    if (shift > 22 || shift < -22) return false;
    mantissa = shift >= 0 ? magnitude / kExactPowersOfTen[shift] : magnitude * kExactPowersOfTen[-shift];
    if (mantissa < 1e5) {
      --exponent;
    } else if (mantissa >= 1e6) {
      ++exponent;
    } else {
      break;
    }
  }
  uint64_t n = 0;
  if (mantissa < 1e5 || mantissa >= 1e6 || !ClearlyRounded(mantissa, n)) return false;
  if (n == 1000000) {
    n = 100000;
    ++exponent;
  }
  if (exponent > 99 || exponent < -99) return false;
  char text[16];
  size_t size = 0;
  if (std::signbit(value)) text[size++] = '-';
  text[size++] = static_cast<char>('0' + n / 100000);
  text[size++] = '.';
  for (uint64_t rest = n % 100000, unit = 10000; unit > 0; unit /= 10) text[size++] = static_cast<char>('0' + rest / unit % 10);
  text[size++] = 'E';
  text[size++] = exponent < 0 ? '-' : '+';
  text[size++] = static_cast<char>('0' + std::abs(exponent) / 10);
  text[size++] = static_cast<char>('0' + std::abs(exponent) % 10);
  RightJustified(out, std::string_view(text, size), 15);
  return true;
}

// One group, "(F10.5,3ES15.5)" of radius, observed, calculated and their
// difference.
void GroupAppend(std::string& line, double radius, double observed, double calculated) {
  const double difference = observed - calculated;
  const size_t at = line.size();
  if (FixedAppend(line, radius) && ScientificAppend(line, observed) && ScientificAppend(line, calculated) &&
      ScientificAppend(line, difference))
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

// No program road calls this; it is kept for tests/core/fit/report/minimum_file_content_test.cpp.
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
