// Reading the project's own sources as text, for the tests that hold a rule
// over the whole tree (who writes which record). The reading is textual, not
// a compiler's: a use of a record writes it when it is assigned (also through
// an index, a member or a compound operator), incremented, decremented, has
// its address or a non-const reference taken (also the reference a one-line
// accessor returns), is filled, allocated, stored, exchanged or cleared
// through a member call, or is the place an algorithm writes (the destination
// of std::copy and its kin, the range of std::fill and fill_n, the target of
// a fixed-text or memory fill, a record put back to its initial value). Any
// other use reads it. Passing a record to any other function that takes a
// non-const reference cannot be told from the call and counts as a read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace brunvel::testing {

// The text of a source file without comments and with string and character
// literals emptied, so that neither counts as a use; line breaks stay where
// they were, so a position still has its line.
std::string SourceCode(const std::filesystem::path& path);
// The same for a text already read.
std::string SourceCodeOf(const std::string& text);

bool IdentifierChar(char c);

// Whether the use of a name at [begin, end) of `code` writes it.
bool WritesAt(const std::string& code, size_t begin, size_t end);

}  // namespace brunvel::testing
