// A list as a message box shows it: what a person reads, never the whole of
// a list that a file of any size can make. The first lines are shown, each
// cut to a readable width, then "… and N more"; the whole list goes to the
// session log, which the box names.
//
//   CoreMessageShow(PromptIcon::Warning, "Reading " + path + ":\n" + BoxListText(warnings));
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace brunvel {

inline constexpr size_t kBoxListLines = 40;        // lines of a list a box shows
inline constexpr size_t kBoxListLineChars = 300;   // characters of one line a box shows

// The lines joined by line feeds, at most shown of them (a line that holds
// line feeds counts as as many lines) and each at most kBoxListLineChars
// characters; when lines are left out, "… and N more" ends the text, and the
// whole list is written to the session log (named in that line), or, cut
// before the session opens, when it opens.
std::string BoxListText(const std::vector<std::string>& lines, size_t shown = kBoxListLines);

// Writes the last list cut before the session log opened into the log; the
// session's opening calls it.
void BoxListPendingWrite();

}  // namespace brunvel
