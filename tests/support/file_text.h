// Reading back what the program wrote: a file's bytes, and lines of a file or
// a text (LF ends a line; a CR before it stays, so tests can check line ends).
// A file that cannot be read gives an empty text; the test's expectations on
// its contents then fail.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brunvel::testing {

std::string FileText(const std::filesystem::path& path);
std::vector<std::string> FileLines(const std::filesystem::path& path);
std::vector<std::string> TextLines(std::string_view text);

}  // namespace brunvel::testing
