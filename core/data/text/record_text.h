// Texts as records and files hand them over: a record text that a C string
// may end early with a NUL, and a line read from a file without the white
// space after its last character. The white space is WhitespaceTrimmed's.
#pragma once

#include <string>
#include <string_view>

#include "core/data/text/blank_trim.h"

namespace brunvel {

// The characters before the first NUL, without trailing blanks.
inline std::string RecordText(std::string_view text) {
  return std::string(TrailingBlanksTrimmed(text.substr(0, text.find('\0'))));
}

// The text without its trailing spaces, tabs, carriage returns and line feeds;
// leading white space stays.
constexpr std::string_view TrailingWhitespaceTrimmed(std::string_view text) {
  const size_t end = text.find_last_not_of(" \t\r\n");
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace brunvel
