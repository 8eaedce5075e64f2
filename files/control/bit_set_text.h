// The six-flags-per-character text in which control files and preferences
// store selections of scans, wavelengths and radial points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brunvel {

// Character j carries flags 6j..6j+5 as '#' (35) plus flag 6j in bit 0 up to
// flag 6j+5 in bit 5, so every character lies in "#".."b".
inline constexpr char kBitTextFirst = '#';
inline constexpr char kBitTextLast = 'b';

// The text of flags 0..n-1 of an array of 32-bit words (flag i is bit i%32 of
// word i/32); words the array does not hold count as clear.
std::string BitSetToText(int32_t n, const std::vector<uint32_t>& words);

// The text of flags 0..n-1 of a bit vector; flags at or beyond its length are clear.
std::string BitVectorToText(int32_t n, std::vector<bool> bits);

// Clears the first w words of the array (grown to w when shorter), then, when
// the text is not empty, sets flag i (i < n, i < 32w) from bit i%6 of
// character i/6. Flags past the end of the text and characters outside
// "#".."b" give clear flags. Returns 0.
int BitFlagsDecode(int32_t n, const std::string& text, int32_t w, std::vector<uint32_t>& words);

// The bit vector of n flags read from the text as BitFlagsDecode reads it.
std::vector<bool> BitVectorDecode(int32_t n, const std::string& text);

// True when every character of the text lies in "#".."b".
bool BitTextIsValid(const std::string& text);

}  // namespace brunvel
