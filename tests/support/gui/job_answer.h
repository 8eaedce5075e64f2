// A job's answer as the test compares it: named lists of numbers (fitted
// values, sums of squares, concentrations, g(s*) values). A child process
// writes its answer to a file with every digit a double needs, so the parent
// reads back the very bits the child computed.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brunvel::testing {

using JobAnswer = std::map<std::string, std::vector<double>>;

// One line per list: its name, a tab, its values. False when the file could
// not be written whole.
bool JobAnswerWrite(const JobAnswer& answer, const std::filesystem::path& path);
// The answer a file holds; nothing when it cannot be read or is malformed.
std::optional<JobAnswer> JobAnswerRead(const std::filesystem::path& path);

// Where `got` is not bit for bit `expected` (NaN equals NaN, 0 equals -0): one line per
// list that differs, naming its first differing values and how many differ.
// Empty when the answers are equal.
std::vector<std::string> JobAnswerDifferences(const JobAnswer& expected, const JobAnswer& got);

}  // namespace brunvel::testing
