// Blank protection of a path around a splitter that cuts at blanks: a
// substitute character that the path does not hold stands in for its blanks.
#pragma once

#include <span>

// The first character, from '!' to '~' and then from code 1 to 31, that does
// not occur in text (a blank when all of them do), becomes substitute; every
// blank of text is then replaced by it.
void TEXT_BLANKSPROTECT(std::span<char> text, char& substitute);

// Replaces every occurrence of from in text by to.
void TEXT_REPLACEALL(std::span<char> text, char from, char to);
