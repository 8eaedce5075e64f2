// Answers written, read and compared bit for bit.
#include "tests/support/gui/job_answer.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace brunvel::testing {

namespace {

// Seventeen significant digits give back every double exactly.
std::string JobAnswerNumberText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Equal bits, with one exception: a zero's sign. Noise of standard
// deviation 0 still draws its signs from a clock-seeded source, so a
// noise-free simulation writes 0 or -0 at random, in a fresh process too.
bool JobAnswerSameBits(double a, double b) {
  if (a == 0.0 && b == 0.0) return true;
  return (std::isnan(a) && std::isnan(b)) || std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

std::string JobAnswerListDifference(const std::string& name, const std::vector<double>& expected,
                                    const std::vector<double>& got) {
  if (expected.size() != got.size())
    return name + ": " + std::to_string(got.size()) + " values in place of " + std::to_string(expected.size());
  std::string shown;
  int differing = 0;
  for (size_t k = 0; k < expected.size(); ++k) {
    if (JobAnswerSameBits(expected[k], got[k])) continue;
    if (++differing <= 3)
      shown += " [" + std::to_string(k) + "] " + JobAnswerNumberText(got[k]) + " in place of " +
               JobAnswerNumberText(expected[k]) + ";";
  }
  if (differing == 0) return {};
  return name + ": " + std::to_string(differing) + " of " + std::to_string(expected.size()) + " values differ:" + shown;
}

}  // namespace

bool JobAnswerWrite(const JobAnswer& answer, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const auto& [name, values] : answer) {
    out << name << '\t';
    for (const double value : values) out << ' ' << JobAnswerNumberText(value);
    out << '\n';
  }
  out.close();
  return static_cast<bool>(out);
}

std::optional<JobAnswer> JobAnswerRead(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  JobAnswer answer;
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) return std::nullopt;
    std::istringstream numbers(line.substr(tab + 1));
    std::vector<double>& values = answer[line.substr(0, tab)];
    // strtod, not the stream's extraction: it reads "nan" and "inf" as well.
    for (std::string word; numbers >> word;) {
      char* end = nullptr;
      values.push_back(std::strtod(word.c_str(), &end));
      if (*end != '\0') return std::nullopt;
    }
  }
  return answer;
}

std::vector<std::string> JobAnswerDifferences(const JobAnswer& expected, const JobAnswer& got) {
  std::vector<std::string> differences;
  for (const auto& [name, values] : expected) {
    const auto found = got.find(name);
    if (found == got.end())
      differences.push_back(name + ": missing");
    else if (std::string difference = JobAnswerListDifference(name, values, found->second); !difference.empty())
      differences.push_back(std::move(difference));
  }
  for (const auto& [name, values] : got)
    if (!expected.contains(name)) differences.push_back(name + ": not in the answer of the job alone");
  return differences;
}

}  // namespace brunvel::testing
