// The scan-pair number code of the minimum files' pair schedule: a plain pair
// number, or p·N/q + r in N, the run's number of scan pairs, kept as one
// negative integer; its text form and its three parts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brunvel {

// The parts of a code: a plain code c gives p = 0, q = 1, r = c.
struct ScanPairNumber {
  int32_t p = 0;
  int32_t q = 1;
  int32_t r = 0;
};

// Decodes a code into its parts and its text ("7", "N", "N/2", "2N/3+1").
// text may be null when only the parts are wanted.
ScanPairNumber ScanPairNumberFormat(int32_t code, std::string* text = nullptr);

// The code of a text such as "12", "N", "N-3", "N/2" or "2N/3+1" (spaces
// ignored, an empty text 0; any character stands for N).
int32_t ScanPairNumberParse(std::string_view text);

// The code of a text as ScanPairNumberParse reads it, or nothing when the
// text has no usable code: a negative plain number, a text cut short after
// the N ("N/", "N+") or after a divisor and its sign ("N/3+"), anything left
// over after the offset, a divisor outside 1..999, an offset outside
// -1000..999, or a number too large for a 32-bit code.
std::optional<int32_t> ScanPairNumberCheck(std::string_view text);

// The pair number a code gives for a run of np pairs: p·np/q + r in 32-bit
// arithmetic, the division truncating; a divisor 0 counts as 1.
int32_t ScanPairNumberValue(int32_t code, int32_t np);

}  // namespace brunvel
