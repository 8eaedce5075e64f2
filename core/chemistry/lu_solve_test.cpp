// Reading, factoring, solving and listing the self-test systems.
#include "core/chemistry/lu_solve_test.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/chemistry/dense_lu.h"
#include "core/data/values/core_capacities.h"
#include "core/data/text/fortran_format.h"

namespace EQUILIBRIUMSOLVERS {

namespace {

// Limits both the fields of a line and the lines of a block. As b takes one line, the largest
// system that fits has order 99.
constexpr int32_t kMaxOrder = 100;
constexpr size_t kFieldWidth = 10;

// The values of one line; a field that holds no number stays NO_VALUE.
std::vector<double> Fields(const std::string& line) {
  // Integer division drops an incomplete last field: a line of 25 characters gives two values, and
  // its last five characters are not read.
  const size_t count = std::min<size_t>(line.size() / kFieldWidth, kMaxOrder);
  std::vector<double> values(count, NO_VALUE);
  for (size_t i = 0; i < count; ++i) {
    const std::string field = line.substr(i * kFieldWidth, kFieldWidth);
    char* end = nullptr;
    const double v = std::strtod(field.c_str(), &end);
    // A number counts only if nothing but blanks follows it in its field, so "1.5 2" stays
    // NO_VALUE and later makes Complete reject the block.
    if (end != field.c_str() && field.find_first_not_of(' ', static_cast<size_t>(end - field.c_str())) == std::string::npos)
      values[i] = v;
  }
  return values;
}

// The length test matters as much as the marker test: Solve indexes every row up to n without
// checking.
bool Complete(const std::vector<double>& row, size_t n) {
  if (row.size() != n) return false;
  for (double v : row)
    if (v == NO_VALUE) return false;
  return true;
}

// A matrix of order n, column-major, under its header.
void List(std::ostream& out, const char* name, int32_t rows, int32_t cols, const std::vector<double>& a) {
  out << brunvel::FortranWrite("(A,1X,I0,A,I0)", name, rows, " x ", cols) << '\n';
  for (int32_t i = 0; i < rows; ++i) {
    std::string line;
    // Element (i, j) lies at j·rows + i, the same column-major order that Solve uses to fill the
    // matrix for the LU pair.
    for (int32_t j = 0; j < cols; ++j) line += brunvel::FortranWrite("(ES15.6)", a[static_cast<size_t>(j * rows + i)]);
    out << line << '\n';
  }
}

// Expects a block that BlockEnd has accepted: n complete rows of A, then b. The row-wise input is
// copied to column-major order, and A and b are listed first because the factoring and the back
// substitution overwrite them in place.
void Solve(std::ostream& out, const std::vector<std::vector<double>>& block) {
  const int32_t n = static_cast<int32_t>(block.size()) - 1;
  std::vector<double> a(static_cast<size_t>(n * n)), b = block.back();
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) a[static_cast<size_t>(j * n + i)] = block[static_cast<size_t>(i)][static_cast<size_t>(j)];
  List(out, "A", n, n, a);
  List(out, "b", n, 1, b);
  std::vector<int32_t> ipvt(static_cast<size_t>(n));
  double det = 0.0;
  LUDECOMPOSE(n, a.data(), ipvt.data(), det);
  // The decomposition leaves both factors in a: the multipliers of L below the diagonal, U on and
  // above it. The unit diagonal of L is not stored and is filled in here. For n = 2, a[1] is row
  // 2, column 1 and goes to L; the other three elements go to U.
  std::vector<double> l(a.size(), 0.0), u(a.size(), 0.0);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      const size_t at = static_cast<size_t>(j * n + i);
      if (i > j) l[at] = a[at];
      if (i == j) l[at] = 1.0;
      if (i <= j) u[at] = a[at];
    }
  List(out, "L", n, n, l);
  List(out, "U", n, n, u);
  std::string pivots = "iPvt   det=";
  for (int32_t p : ipvt) pivots += brunvel::FortranWrite("(I5)", p);
  out << pivots << brunvel::FortranWrite("(ES24.15)", det) << '\n';
  // Needs the factored a and its pivots unchanged; b goes in as the right side and comes out as
  // the solution x.
  LUBACKSUBST(n, a.data(), ipvt.data(), b.data());
  List(out, "x", n, 1, b);
}

// The first line sets the order n, and the block is solved only with n + 1 lines of n values each.
// Repeated blank lines arrive as an empty block and do nothing. The block is cleared in every
// case, so the next one starts fresh.
void BlockEnd(std::ostream& out, std::vector<std::vector<double>>& block, bool overflowed) {
  if (!overflowed && !block.empty()) {
    const size_t n = block.front().size();
    bool accepted = n >= 1 && block.size() == n + 1;
    for (const auto& row : block) accepted = accepted && Complete(row, n);
    if (accepted) Solve(out, block);
  }
  block.clear();
}

}  // namespace

// No program road calls this; it is kept for tests/core/chemistry/lu_solve_test_test.cpp.
void LUSOLVETEST(std::ostream& out) {
  std::ifstream file("SolveTestMatrices.txt");
  if (!file) return;
  std::vector<std::vector<double>> block;
  bool overflowed = false;
  std::string line;
  while (std::getline(file, line)) {
    // With Windows line ends an empty line would otherwise hold a carriage return and not be seen
    // as a separator.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(' ') == std::string::npos) {
      BlockEnd(out, block, overflowed);
      overflowed = false;
      continue;
    }
    if (overflowed) continue;
    if (block.size() == static_cast<size_t>(kMaxOrder)) {
      // The flag stays set until the next blank line, so the rest of an oversized block is not
      // mistaken for a new one.
      overflowed = true;  // more lines than the work table holds: skipped unread
      block.clear();
      continue;
    }
    block.push_back(Fields(line));
  }
  // The last block may end at the end of the file without a blank line after it.
  BlockEnd(out, block, overflowed);
}

}  // namespace EQUILIBRIUMSOLVERS
