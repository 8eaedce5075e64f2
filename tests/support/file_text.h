// Reading back what the program wrote: a file's bytes, and lines of a file or
// a text (LF ends a line; a CR before it stays, so tests can check line ends).
// A file that cannot be read gives an empty text; the test's expectations on
// its contents then fail. And the inputs a test hands the program: lines
// written as the instrument writes them, or a text as an open stream.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brunvel::testing {

std::string FileText(const std::filesystem::path& path);
std::vector<std::string> FileLines(const std::filesystem::path& path);
std::vector<std::string> TextLines(std::string_view text);
// Column (from 1) of a file's rows that hold numbers only, as many as the column needs.
std::vector<double> FileColumn(const std::filesystem::path& path, int column);

// Writes the lines to path, each ended by CR LF.
void FileLinesWrite(const std::filesystem::path& path, const std::vector<std::string>& lines);
// A temporary stream holding text, positioned at its start; the caller closes it.
FILE* StreamWith(const std::string& text);

}  // namespace brunvel::testing
