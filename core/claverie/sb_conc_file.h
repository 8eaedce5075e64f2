// The reader of synthetic-boundary concentrations files: an identification
// line "Brunvel concentrations v1" (a "// comment" may follow), then one line
// per radius holding the radius in cm and each component's concentration in
// g/L, radii strictly increasing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace CLAVSIM_SUBS {

// The arrays of one read: SBFILERADII(1..p) and SBFILECONC(1..m, 1..p).
struct SbConcFile {
  int32_t m = 0;
  int32_t p = 0;
  std::vector<double> SBFILERADII;
  std::vector<double> SBFILECONC;  // (k, j) at (j − 1)·m + k − 1

  double Conc(int32_t k, int32_t j) const { return SBFILECONC[static_cast<size_t>(j - 1) * m + (k - 1)]; }
};

// The longest data line: a radius and 12 component concentrations.
inline constexpr int32_t kMaxLineNumbers = 13;

// Reads the file at path into file (whose earlier arrays it replaces). Returns
// 0, or −1 (cannot be opened), −2 (wrong or missing identification line), −3
// (no usable first data line), −4 (a data line of another count, of more than
// 13 numbers or with a token that is not a number), −5 (radii not strictly
// increasing); message is empty on success, else the fault's text. m is set
// from the first data line on, p counts the data lines read.
int32_t SBCONCFILEREAD(std::string_view path, int32_t& m, int32_t& p, std::string& message, SbConcFile& file);

// The same on the file's text (lines end in LF or CR LF).
int32_t SbConcTextRead(std::string_view text, int32_t& m, int32_t& p, std::string& message, SbConcFile& file);

// Splits one line into numbers separated by blanks (a tab is no separator; a
// D exponent reads as E). Returns the count (0 for a blank line) or −1 when
// a token is not a number, which is then left in badToken.
int32_t NUMBERSLINEREAD(std::string_view line, std::vector<double>& values, std::string& badToken);

}  // namespace CLAVSIM_SUBS
