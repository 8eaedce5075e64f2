// Small text services of the core: developer-option descriptions, reaction
// solution-method names, the computer name, the current date and time, elapsed
// times, file names with their last-change times, and a wait in whole seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/data/text/fixed_text.h"

namespace CORETEXTS {

inline constexpr int32_t kDeveloperOptions = 35;

// The descriptions of developer options 1..35 (entry 0 unused), each beginning
// with the option's three-digit number.
extern const std::string_view DEVELOPEROPTIONTEXTS[kDeveloperOptions + 1];

// Row n of the table, or "[Unknown developer option]" outside 1..35.
brunvel::FixedText<90> DEVELOPEROPTION_TEXT(int32_t n);

// "Unknown", "Analytical soln", "Kinetic integrator (Bulirsch-Stoer)",
// "Newton-Raphson", "Kinetic integrator (semi-implicit Euler extrap)" for
// codes 0..4, "???" for any other.
brunvel::FixedText<50> SOLUTIONMETHOD_NAME(int32_t code);

// Waits n seconds; n = 0 only yields; absent or negative n returns at once.
void SLEEP_SECONDS(std::optional<int32_t> n = std::nullopt);

// The host name into the text, blank-padded: 0 when it fits, -1 when it was
// cut to the text's length, 1 when it cannot be obtained (text all blanks).
int32_t COMPUTERNAME_GET(std::span<char> text);

// "yyyy-mm-dd  hh:mm:ss  " of the local clock.
brunvel::FixedText<22> DATETIME_TEXT();

// "[no control file]" for an empty path; otherwise the path and its stamp, the
// stamp from column 98 when the path has at most 96 characters and after two
// blanks when it is longer.
brunvel::FixedText<282> FILEINFO_TEXT(std::string_view interfacePath);

// The path made absolute and split into drive (always empty on this system),
// directory (with its final "/"), file name and extension (with its "."), each
// copied blank-padded into its text; stamp as FileChangeStamp.
void FILEDATE_TEXT(std::string_view interfacePath, std::span<char> drive, std::span<char> directory,
                   std::span<char> name, std::span<char> extension, brunvel::FixedText<20>& stamp);

}  // namespace CORETEXTS

namespace brunvel {

// A file's last-change time in local time, "yyyy-mm-dd  h:mm:ss" with the year
// and hour right-aligned (the hour without a leading zero); all parts 0 for a
// file that cannot be found.
FixedText<20> FileChangeStamp(std::string_view path);

// A count of seconds as "hh:mm:ss", each part two digits with a leading zero;
// hours are not reduced to a day and take as many digits as they need.
std::string ElapsedClockText(int64_t seconds);

}  // namespace brunvel
