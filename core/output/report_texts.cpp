// The report's directory list and scan-selection description.
#include "core/output/report_texts.h"

#include <algorithm>

using namespace REPORTTEXTS;

// Modes 1 and 2 work on one shared list: mode 1 appends to it without moving OUTPUTDIRNEXT, mode 2
// walks it. Only mode 0 rewinds the walk, and it empties the list too, so each filling can be
// walked once.
void OUTPUTFILELIST(const int32_t& mode, std::string_view path, int32_t& index, std::string& name, std::string& ext) {
  if (mode == 0) {
    OUTPUTDIRS.clear();
    OUTPUTDIRNEXT = 1;
  } else if (mode == 1) {
    const size_t slash = path.find_last_of("/\\");
    // The separator stays on the directory and entries are compared exactly, so "a/" and "a\" get
    // separate numbers. A bare file name lists the empty directory.
    const std::string_view directory = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Searching only the file part keeps a dot in a directory out of the extension: "run.1/data"
    // gives "data" and no extension.
    const size_t dot = file.find_last_of('.');
    name = std::string(dot == std::string_view::npos ? file : file.substr(0, dot));
    ext = std::string(dot == std::string_view::npos ? std::string_view() : file.substr(dot));
    index = 0;
    for (size_t i = 0; i < OUTPUTDIRS.size(); ++i)
      if (OUTPUTDIRS[i] == directory) index = static_cast<int32_t>(i) + 1;
    if (index == 0 && static_cast<int32_t>(OUTPUTDIRS.size()) < kMaxOutputDirs) {
      OUTPUTDIRS.emplace_back(directory);
      index = static_cast<int32_t>(OUTPUTDIRS.size());
    }
  } else if (mode == 2) {
    if (OUTPUTDIRNEXT > static_cast<int32_t>(OUTPUTDIRS.size())) {
      index = 0;
      name.clear();
    } else {
      index = OUTPUTDIRNEXT++;
      name = OUTPUTDIRS[static_cast<size_t>(index - 1)];
    }
  }
}

std::string SCANSELECTIONTEXT(const int32_t& n, const std::vector<uint32_t>& bits, const int32_t& first,
                              const int32_t& last) {
  const int32_t count = last - first + 1;
  const auto set = [&bits](int32_t k) {
    const size_t word = static_cast<size_t>(k) / 32;
    return word < bits.size() && (bits[word] >> (k % 32) & 1u) != 0;
  };
  std::string text;
  // Strides stop at count / 10, so 25 scans try 1 and 2, and fewer than ten go straight to the
  // runs.
  for (int32_t i = 1; i <= count / 10 && text.empty(); ++i)
    for (int32_t j = 0; j < i && text.empty(); ++j) {
      bool regular = true;
      for (int32_t k = 0; k < count && regular; ++k) regular = set(k) == ((k - j) % i == 0 && k >= j);
      if (!regular) continue;
      // The last scan is rounded down to the stride: first 1, count 20, i 2, j 0 gives 1 + 19 / 2
      // * 2 = 19.
      const int32_t a = first + j, b = first + j + (count - 1 - j) / i * i;
      const std::string range = std::to_string(a) + " - " + std::to_string(b);
      if (i == 1)
        text = "Scans " + std::to_string(first) + " - " + std::to_string(last);
      else if (i == 2)
        text = "Every other scan " + range;
      else if (i == 3)
        text = "Every third scan " + range;
      else
        text = "Every " + std::to_string(i) + "th scan " + range;
    }
  if (text.empty()) {
    text = "Scans ";
    bool any = false;
    for (int32_t k = 0; k < count; ++k) {
      if (!set(k)) continue;
      int32_t end = k;
      while (end + 1 < count && set(end + 1)) ++end;
      // With first 10, bits 0, 1, 2 and 5 give "10-12, 15".
      text += (any ? ", " : "") + std::to_string(first + k) + (end > k ? "-" + std::to_string(first + end) : "");
      any = true;
      k = end;
    }
  }
  // The cut may fall inside a number; a negative n gives an empty text.
  if (static_cast<int32_t>(text.size()) > n) text.resize(static_cast<size_t>(std::max(n, 0)));
  return text;
}
