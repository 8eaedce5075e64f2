// A text as a record hands it over: a C string may end it early with a NUL,
// and blanks pad it to the record's width.
#pragma once

#include <string>
#include <string_view>

#include "core/data/text/blank_trim.h"

namespace brunvel {

// The characters before the first NUL, without trailing blanks.
inline std::string RecordText(std::string_view text) {
  return std::string(TrailingBlanksTrimmed(text.substr(0, text.find('\0'))));
}

}  // namespace brunvel
