// Trimming as the program's texts need it. Fixed-width record texts are padded
// with blanks (the space character only), so a Fortran-style TRIM cuts spaces
// and nothing else: a tab inside a user's description stays. Texts read from
// outside files also lose tabs, carriage returns and line feeds.
#pragma once

#include <string_view>

namespace brunvel {

// The text without its trailing spaces.
constexpr std::string_view TrailingBlanksTrimmed(std::string_view text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// The text without its leading and trailing spaces.
constexpr std::string_view BlanksTrimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text without leading and trailing spaces, tabs, carriage returns and line feeds.
constexpr std::string_view WhitespaceTrimmed(std::string_view text) {
  constexpr std::string_view kWhitespace = " \t\r\n";
  const size_t first = text.find_first_not_of(kWhitespace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

// The text without its trailing spaces, tabs, carriage returns and line feeds;
// leading white space stays.
constexpr std::string_view TrailingWhitespaceTrimmed(std::string_view text) {
  const size_t end = text.find_last_not_of(" \t\r\n");
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace brunvel
