// Minimum-file contents: the data lines' numbers taken from the run's tables,
// and every line written with the core's Fortran edit descriptors.
#include "core/fit/report/minimum_file_content.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/data/parallel/team_size.h"
#include "core/data/records/claverie_records.h"
#include "core/data/values/core_capacities.h"
#include "core/data/records/run_data_arrays.h"
#include "core/data/records/run_info.h"
#include "core/data/records/scan_data.h"
#include "core/data/text/blank_trim.h"
#include "core/data/text/fortran_format.h"

namespace brunvel {

namespace {

const std::string kGroupBlanks(55, ' ');

// The points c..d where every array named holds the point, a range since
// each array bounds the point from below and above; first > last when none.
struct PointRange {
  int64_t first, last;
  void narrow(int64_t lo, int64_t hi) {
    first = std::max(first, lo);
    last = std::min(last, hi);
  }
  // The array holds (j, rest...) exactly for j within its first dimension
  // when it holds the rest.
  template <class Array, class... Rest>
  void narrowTo(const Array& array, Rest... rest) {
    if (array.extent(1) == 0 || !array.holds(array.lbound(1), rest...))
      last = first - 1;
    else
      narrow(array.lbound(1), array.ubound(1));
  }
};

// A column of the points of the range, its numbers copied from the columns
// that start at firsts(range.first): radius, observed and calculated (the
// first index of each array runs over the points, so its column lies in
// order). An empty column starts after d, as a search of c..d ends.
template <class Firsts>
MinimumFileTable::Column ColumnTake(int32_t d, const PointRange& range, const Firsts& firsts) {
  if (range.first > range.last) return {d + 1, d, {}, {}, {}};
  const auto j = static_cast<int32_t>(range.first);
  const auto count = static_cast<size_t>(range.last - range.first + 1);
  const std::array<const double*, 3> columns = firsts(j);
  const auto copy = [count](const double* first) { return std::vector<double>(first, first + count); };
  return {j, static_cast<int32_t>(range.last), copy(columns[0]), copy(columns[1]), copy(columns[2])};
}

}  // namespace

MinimumFileTable MinimumFileVelocityTable(int32_t run, int32_t w, int32_t c, int32_t d,
                                          const std::vector<bool>& selected, const CalculatedSignal& calculated) {
  MinimumFileTable table{c, d, {}};
  for (size_t p = 0; p < selected.size(); ++p) {
    if (!selected[p]) continue;
    const auto k = static_cast<int32_t>(p + 1);
    PointRange range{c, d};
    if (k > kMaxScans) {
      range.last = range.first - 1;
    } else {
      range.narrow(RUNINFO::NSTART(k, run), RUNINFO::NCUTOFF(k, run));
      range.narrowTo(SCANDATA::OBS, w, k, run);
      range.narrowTo(SCANDATA::RADII, k, run);
      range.narrowTo(calculated, w, k);
    }
    table.columns.push_back(ColumnTake(d, range, [&](int32_t j) {
      return std::array<const double*, 3>{&SCANDATA::RADII(j, k, run), &SCANDATA::OBS(j, w, k, run),
                                          &calculated(j, w, k)};
    }));
  }
  return table;
}

MinimumFileTable MinimumFileEquilibriumTable(int32_t run, int32_t w, int32_t c, int32_t d) {
  MinimumFileTable table{c, d, {}};
  for (int32_t s = 1; s <= RUNINFO::NSCANS(run); ++s) {
    PointRange range{c, d};
    range.narrowTo(SCANDATA::SCANSEQ, w, s, run);
    range.narrowTo(CLAVERIEINFO::SCANSEQHAT, w, s, run);
    range.narrowTo(SCANDATA::RADII, s, run);
    table.columns.push_back(ColumnTake(d, range, [&](int32_t j) {
      return std::array<const double*, 3>{&SCANDATA::RADII(j, s, run), &SCANDATA::SCANSEQ(j, w, s, run),
                                          &CLAVERIEINFO::SCANSEQHAT(j, w, s, run)};
    }));
  }
  return table;
}

namespace {

// The data lines are most of a large minimum file, and their numbers most of
// its cost: each field takes a direct path where the answer is certain and
// the general editor's otherwise, so that every text is the editor's. The
// fields are written straight into the line, with no text of their own.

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

// Writes the count lowest decimal digits of n, leading zeros included, ending
// before end; returns where they start.
char* DigitsBefore(char* end, uint64_t n, int count) {
  for (int k = 0; k < count; ++k) {
    *--end = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return end;
}

// F10.5 of value below 1000 in magnitude that fits ten characters.
bool FixedAppend(std::string& out, double value) {
  const double magnitude = std::fabs(value);
  uint64_t n = 0;
  if (!(magnitude < 1000.0) || !ClearlyRounded(magnitude * 1e5, n)) return false;
  const bool negative = std::signbit(value);
  const uint64_t whole = n / 100000;
  const int wholeDigits = whole >= 1000 ? 4 : whole >= 100 ? 3 : whole >= 10 ? 2 : 1;
  if (wholeDigits + (negative ? 1 : 0) > 4) return false;  // the editor's stars
  char field[10];
  std::fill(field, field + 10, ' ');
  char* at = DigitsBefore(field + 10, n % 100000, 5);
  *--at = '.';
  at = DigitsBefore(at, whole, wholeDigits);
  if (negative) *--at = '-';
  out.append(field, 10);
  return true;
}

// The decimal exponent of a positive finite magnitude, or one less: floor of
// log10 of its power of two (78913 / 2^18 is log10 2 a little below).
int DecimalExponentEstimate(double magnitude) {
  int binary = 0;
  std::frexp(magnitude, &binary);
  return ((binary - 1) * 78913) >> 18;
}

// ES15.5 of a nonzero value whose exponent has two digits.
bool ScientificAppend(std::string& out, double value) {
  const double magnitude = std::fabs(value);
  if (!std::isfinite(magnitude) || magnitude == 0.0) return false;
  int exponent = DecimalExponentEstimate(magnitude);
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
  char field[15];
  char* at = field + 15;
  at = DigitsBefore(at, static_cast<uint64_t>(std::abs(exponent)), 2);
  *--at = exponent < 0 ? '-' : '+';
  *--at = 'E';
  at = DigitsBefore(at, n % 100000, 5);
  *--at = '.';
  *--at = static_cast<char>('0' + n / 100000);
  if (std::signbit(value)) *--at = '-';
  std::fill(field, at, ' ');
  out.append(field, 15);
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

// Appends line j of the table and its line end to text.
void TableLineAppend(std::string& text, const MinimumFileTable& table, int32_t j) {
  const size_t start = text.size();
  if (j >= 0 && j <= 99999) {
    char number[8];
    std::fill(number, number + 8, ' ');
    DigitsBefore(number + 8, static_cast<uint64_t>(j), j >= 10000 ? 5 : j >= 1000 ? 4 : j >= 100 ? 3 : j >= 10 ? 2 : 1);
    text.append(number, 8);
  } else {
    text += FortranWrite("(3X,I5)", j);
  }
  for (const MinimumFileTable::Column& column : table.columns) {
    if (j < column.first || j > column.last) {
      text.append(kGroupBlanks);
      continue;
    }
    const auto at = static_cast<size_t>(j - column.first);
    GroupAppend(text, column.radius[at], column.observed[at], column.calculated[at]);
  }
  text.resize(start + TrailingBlanksTrimmed(std::string_view(text).substr(start)).size());
  text += '\n';
}

// Writes the table's lines in blocks, formatted by a team of the processors
// free at the moment and written in their order as each is ready (the text is
// the same whatever the team): the data lines are nearly all of a large file,
// and the fit's end waits for its last file. Each thread keeps its block's
// storage from block to block. False when a write failed or abandoned turned
// true first.
bool TableWrite(const MinimumFileTable& table, WholeFileWriter& file, const std::atomic<bool>& abandoned) {
  constexpr int32_t kBlockLines = 64;
  const int32_t lines = std::max(table.last - table.first + 1, 0);
  const int32_t blocks = (lines + kBlockLines - 1) / kBlockLines;
  const int32_t team = std::clamp(TeamSize(), 1, std::max(blocks, 1));
  std::atomic<bool> going = true;
#pragma omp parallel num_threads(team) if (team > 1)
  {
    std::string text;
#pragma omp for ordered schedule(static, 1)
    for (int32_t b = 0; b < blocks; ++b) {
      text.clear();
      const int32_t first = table.first + b * kBlockLines;
      if (going.load(std::memory_order_relaxed))
        for (int32_t j = first; j <= std::min(first + kBlockLines - 1, table.last); ++j) TableLineAppend(text, table, j);
#pragma omp ordered
      if (going.load(std::memory_order_relaxed) && (abandoned.load(std::memory_order_relaxed) || !file.write(text)))
        going.store(false, std::memory_order_relaxed);
    }
  }
  return going.load();
}

const std::atomic<bool> kNeverAbandoned = false;

}  // namespace

// No program road calls this; it is kept for tests/core/fit/report/minimum_file_content_test.cpp.
std::string MinimumFileTableLine(const MinimumFileTable& table, int32_t j) {
  std::string line;
  TableLineAppend(line, table, j);
  line.pop_back();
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

bool MinimumFileContent::writeTo(WholeFileWriter& file) const { return writeTo(file, kNeverAbandoned); }

bool MinimumFileContent::writeTo(WholeFileWriter& file, const std::atomic<bool>& abandoned) const {
  for (const Part& part : parts_) {
    if (abandoned.load(std::memory_order_relaxed) || !file.write(part.text) || !TableWrite(part.table, file, abandoned))
      return false;
  }
  return true;
}

}  // namespace brunvel
