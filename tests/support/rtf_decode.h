// Reads RTF written by the report document back into its lines, for tests of
// the report's RTF: every run must decode to the text the plain file holds.
#pragma once

#include <string>

namespace brunvel::testing {

// Skips the font and colour tables, turns "\par" into a line end, "\tab" into
// a tab, "\'hh" into its byte, "\uN?" into its character in UTF-8 and escaped symbols into themselves, drops every
// other control word. Fails the calling test when the groups do not balance.
std::string RtfDecode(const std::string& rtf);

}  // namespace brunvel::testing
