// Formatted output with Fortran edit descriptors, character for character as a
// standard Fortran runtime writes it, for the core's logs, reports and minimum
// files whose layouts are given as format texts.
//
// Supported format items (letters in either case, blanks ignored outside
// quoted literals, commas between items optional):
//   Iw, Iw.m, I0          integers; Iw.0 of zero is all blanks
//   Fw.d, F0.d            fixed point; F0 takes the fewest characters
//   Ew.d, Ew.dEe          0.ddddE+xx; without Ee an exponent above 99 drops the E
//   ESw.d, ESw.dEe        d.dddE+xx
//   Gw.d, Gw.dEe          F form with trailing blanks where it fits the value, else E
//   A, Aw                 texts; Aw keeps the leftmost w characters or right-justifies
//   Lw                    logicals as T or F, right-justified
//   nX, Tn, TLn, TRn      position in the record (moving only writes nothing)
//   / and :               record break; stop when no item is left
//   'text', "text"        literals, the quote doubled inside
//   r(...), *(...)        repeated groups; a repeat count also before a descriptor
// The text "*" stands for list-directed output (the layout of a WRITE(u,*)).
//
// Numbers are rounded to nearest with ties to even on the exact binary value; a
// field too narrow for its value is filled with asterisks; an optional leading
// zero is dropped when the field has no room for it; a negative value that rounds
// to zero keeps its minus sign. When items remain at the end of the format, a new
// record starts and the format resumes at its last top-level group (or at its
// start). Records are returned joined by '\n', without a final line end.
//
// A malformed format or an item that its descriptor cannot edit (an integer under
// F, a real under I) is a programming error and throws std::invalid_argument.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/text/fixed_text.h"

namespace brunvel {

// One output item. Integers of up to 32 bits are written as default integers,
// wider ones as 8-byte integers; float and double keep their kind because
// list-directed output differs between them. A fixed-length text is written
// whole, trailing blanks included, as Fortran writes a CHARACTER variable.
class FortranItem {
 public:
  enum class Kind { Integer4, Integer8, Real4, Real8, Text, Logical };

  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  FortranItem(T value)  // NOLINT: items convert implicitly, as in a WRITE list
      : kind_(sizeof(T) <= 4 ? Kind::Integer4 : Kind::Integer8), integer_(static_cast<int64_t>(value)) {}
  FortranItem(bool value) : kind_(Kind::Logical), logical_(value) {}  // NOLINT
  FortranItem(float value) : kind_(Kind::Real4), real_(value) {}      // NOLINT
  FortranItem(double value) : kind_(Kind::Real8), real_(value) {}     // NOLINT
  FortranItem(std::string_view text) : kind_(Kind::Text), text_(text) {}  // NOLINT
  FortranItem(const char* text) : kind_(Kind::Text), text_(text) {}       // NOLINT
  FortranItem(const std::string& text) : kind_(Kind::Text), text_(text) {}  // NOLINT
  template <size_t N>
  FortranItem(const FixedText<N>& text) : kind_(Kind::Text), text_(text.view()) {}  // NOLINT

  Kind kind() const { return kind_; }
  int64_t integer() const { return integer_; }
  double real() const { return real_; }
  std::string_view text() const { return text_; }
  bool logical() const { return logical_; }

 private:
  Kind kind_;
  int64_t integer_ = 0;
  double real_ = 0.0;
  std::string_view text_;
  bool logical_ = false;
};

// A parsed format, reusable and safe to share between threads.
class FortranFormat {
 public:
  // Parses a format text such as "(I5,1X,F10.4)" or "*"; throws
  // std::invalid_argument naming the fault when the text is malformed.
  explicit FortranFormat(std::string_view text);
  ~FortranFormat();
  FortranFormat(FortranFormat&&) noexcept;
  FortranFormat& operator=(FortranFormat&&) noexcept;

  // Writes the items; records are joined by '\n'.
  std::string write(std::span<const FortranItem> items) const;
  void write(std::span<const FortranItem> items, std::string& out) const;

  struct Node;

 private:
  std::unique_ptr<Node> root_;  // null for list-directed
};

// Writes items with a format text; parsed formats are kept per thread, so a
// format used in a loop is parsed once.
std::string FortranWriteItems(std::string_view format, std::span<const FortranItem> items);

// FortranWrite("(I5,1X,F10.4)", n, x) gives "    7     2.5000".
template <typename... T>
std::string FortranWrite(std::string_view format, const T&... items) {
  if constexpr (sizeof...(T) == 0) {
    return FortranWriteItems(format, {});
  } else {
    const FortranItem list[] = {FortranItem(items)...};
    return FortranWriteItems(format, list);
  }
}

}  // namespace brunvel
