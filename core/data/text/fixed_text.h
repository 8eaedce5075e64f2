// Fixed-length texts of the core records: N characters, blank-padded, no
// terminator. Assignment cuts or pads; reading gives the text with or without
// its trailing blanks. Construction is constexpr so that a record holding
// texts is built by the compiler (constinit) rather than cleared at start-up.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "core/data/text/blank_trim.h"

namespace brunvel {

template <size_t N>
class FixedText {
 public:
  static constexpr size_t kLength = N;

  constexpr FixedText() { clear(); }
  constexpr FixedText(std::string_view text) { assign(text); }  // NOLINT: texts convert as in the records
  constexpr FixedText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }

  constexpr void assign(std::string_view text) {
    const size_t kept = std::min(text.size(), N);
    std::copy_n(text.data(), kept, chars_);
    std::fill(chars_ + kept, chars_ + N, ' ');
  }
  constexpr void clear() { std::fill(chars_, chars_ + N, ' '); }

  // All N characters, trailing blanks included.
  std::string_view view() const { return std::string_view(chars_, N); }
  std::string str() const { return std::string(chars_, N); }
  // Without trailing blanks.
  std::string trimmed() const {
    const std::string_view all = view();
    const size_t end = all.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(all.substr(0, end + 1));
  }
  bool blank() const { return view().find_first_not_of(' ') == std::string_view::npos; }

  char& operator[](size_t i) { return chars_[i]; }
  char operator[](size_t i) const { return chars_[i]; }
  char* data() { return chars_; }
  const char* data() const { return chars_; }
  static constexpr size_t size() { return N; }

  // Comparison as the records compare texts: trailing blanks do not count.
  friend bool operator==(const FixedText& a, std::string_view b) { return a.trimmed() == TrailingBlanksTrimmed(b); }
  template <size_t M>
  friend bool operator==(const FixedText& a, const FixedText<M>& b) {
    return a.trimmed() == b.trimmed();
  }

 private:
  char chars_[N];
};

// A zero-terminated text in a fixed-length field of a binary record: the
// characters up to the first zero, or all N.
template <size_t N>
std::string FieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

}  // namespace brunvel
