// Text rewrites of the multi-fit summaries: a heading whose interior blanks
// become underscores, and a fixed-width row turned into tab-separated fields.
#pragma once

#include <string>

// Let L be the length of text without trailing blanks: for L < 2 nothing
// changes and the result is false. Otherwise every blank among the first L
// characters that follows the first non-blank one becomes "_"; the result is
// true when a non-blank character was seen.
bool TEXT_BLANKSTOUNDERSCORE(std::string& text);

// Rewrites text in place (its length kept) as its fields, from the first to
// the last non-blank character, with every run of blanks between two fields
// replaced by one tab; the rest of the text is blanked.
void TEXT_COLUMNSTOTABS(std::string& text);
