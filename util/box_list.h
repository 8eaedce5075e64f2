// A list and a quoted text as a message box shows them: what a person reads,
// never the whole of what a file of any size can make. A list shows its first
// lines, each cut to a readable width, then "… and N more"; the whole list
// goes to the session log, which the box names. A quoted text shows its first
// lines and its last, the middle counted.
//
//   CoreMessageShow(PromptIcon::Warning, "Reading " + path + ":\n" + BoxListText(warnings));
//   "There is an error in the equation\n\n\"" + BoxQuotedText(statement) + '"'
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brunvel {

inline constexpr size_t kBoxListLines = 40;       // lines of a list a box shows
inline constexpr size_t kBoxListLineChars = 300;  // characters of one line a box shows
inline constexpr size_t kBoxQuoteLineChars = 80;  // characters of a line of a quoted text
inline constexpr size_t kBoxQuoteHeadLines = 4;   // lines of a long quoted text shown before its last

// The lines joined by line feeds, at most shown of them (a line that holds
// line feeds counts as as many lines) and each at most kBoxListLineChars
// characters; when lines are left out, "… and N more" ends the text, and the
// whole list is written to the session log (named in that line), or, cut
// before the session opens, when it opens.
std::string BoxListText(const std::vector<std::string>& lines, size_t shown = kBoxListLines);

// A text from outside (an equation, a line of a file) as a box quotes it: in
// lines of kBoxQuoteLineChars bytes (never a UTF-8 character cut in two);
// past kBoxQuoteHeadLines lines the middle is left out for
// "[... N characters in all ...]" and the last line follows.
std::string BoxQuotedText(std::string_view text);

// Writes the last list cut before the session log opened into the log; the
// session's opening calls it.
void BoxListPendingWrite();

}  // namespace brunvel
