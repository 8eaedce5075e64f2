// The six-flags-per-character text of selections: packing and unpacking.
#include "files/control/bit_set_text.h"

#include <algorithm>

namespace brunvel {

namespace {

// Packs n flags given by a predicate into characters of six flags each.
template <class FlagAt>
std::string PackFlags(int32_t n, FlagAt flagAt) {
  std::string text;
  if (n <= 0) return text;
  // Rounds up so that a last group of fewer than six flags still gets its character: 7 flags take
  // (7 + 5) / 6 = 2.
  text.reserve(static_cast<size_t>((n + 5) / 6));
  for (int32_t group = 0; group < n; group += 6) {
    int value = 0;
    for (int32_t b = 0; b < 6 && group + b < n; ++b) {
      // Flags 0 and 2 set give 1 + 4 = 5, written as 35 + 5 = 40, "(". The positions past n in the
      // last group stay 0.
      if (flagAt(group + b)) value |= 1 << b;
    }
    text += static_cast<char>(kBitTextFirst + value);
  }
  return text;
}

}  // namespace

std::string BitSetToText(int32_t n, const std::vector<uint32_t>& words) {
  return PackFlags(n, [&words](int32_t i) {
    const size_t word = static_cast<size_t>(i) / 32;
    // The size test must come first, since n may ask for more flags than the array holds.
    return word < words.size() && ((words[word] >> (i % 32)) & 1U) != 0;
  });
}

std::string BitVectorToText(int32_t n, std::vector<bool> bits) {
  return PackFlags(n, [&bits](int32_t i) { return static_cast<size_t>(i) < bits.size() && bits[static_cast<size_t>(i)]; });
}

int BitFlagsDecode(int32_t n, const std::string& text, int32_t w, std::vector<uint32_t>& words) {
  if (w < 0) w = 0;
  if (words.size() < static_cast<size_t>(w)) words.resize(static_cast<size_t>(w));
  // Clearing precedes the test for empty text, so an empty text clears the selection; words from w
  // on keep their bits.
  std::fill(words.begin(), words.begin() + w, 0U);
  if (text.empty()) return 0;
  // Computed in 64 bits because w * 32 or size * 6 could overflow 32 bits; a negative n makes the
  // limit negative and the loop is skipped.
  const int64_t limit = std::min<int64_t>({static_cast<int64_t>(n), static_cast<int64_t>(w) * 32,
                                           static_cast<int64_t>(text.size()) * 6});
  for (int64_t i = 0; i < limit; ++i) {
    const char c = text[static_cast<size_t>(i / 6)];
    if (c < kBitTextFirst || c > kBitTextLast) continue;
    if (((c - kBitTextFirst) >> (i % 6)) & 1) words[static_cast<size_t>(i / 32)] |= 1U << (i % 32);
  }
  return 0;
}

std::vector<bool> BitVectorDecode(int32_t n, const std::string& text) {
  // A negative n gives an empty vector instead of a huge size after the cast.
  std::vector<bool> bits(static_cast<size_t>(std::max(n, 0)), false);
  for (size_t i = 0; i < bits.size() && i / 6 < text.size(); ++i) {
    const char c = text[i / 6];
    bits[i] = c >= kBitTextFirst && c <= kBitTextLast && (((c - kBitTextFirst) >> (i % 6)) & 1) != 0;
  }
  return bits;
}

bool BitTextIsValid(const std::string& text) {
  // An empty text passes, as all_of is true for an empty range.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= kBitTextFirst && c <= kBitTextLast; });
}

}  // namespace brunvel
