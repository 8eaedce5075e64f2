// Blank protection of a path: choosing the substitute and swapping characters.
#include "core/output/path_blank_texts.h"

#include <algorithm>
#include <array>

// No program road calls this; it is kept for tests/core/output/path_blank_texts_test.cpp.
void TEXT_BLANKSPROTECT(std::span<char> text, char& substitute) {
  std::array<bool, 128> present{};
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < present.size()) present[code] = true;
  }
  substitute = ' ';
  bool found = false;
  for (int code = 33; code <= 126 && !found; ++code) {
    if (!present[static_cast<size_t>(code)]) substitute = static_cast<char>(code), found = true;
  }
  for (int code = 1; code <= 31 && !found; ++code) {
    if (!present[static_cast<size_t>(code)]) substitute = static_cast<char>(code), found = true;
  }
  TEXT_REPLACEALL(text, ' ', substitute);
}

void TEXT_REPLACEALL(std::span<char> text, char from, char to) { std::replace(text.begin(), text.end(), from, to); }
