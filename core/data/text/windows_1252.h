// The program's text files (reports, logs, listings) are written in
// Windows-1252, as the files users already keep are. Their texts are spelled
// in the sources as the user reads them, in UTF-8, and turned into the file's
// bytes where they are written.
#pragma once

#include <string>
#include <string_view>

namespace brunvel {

// The text in Windows-1252. Characters of the Latin-1 range (ASCII, and U+00A0
// to U+00FF such as "²", "³", "±", "·") become their one byte; any other
// character, and any byte that does not start a well-formed UTF-8 sequence,
// becomes "?".
std::string Windows1252FromUtf8(std::string_view utf8);

}  // namespace brunvel
