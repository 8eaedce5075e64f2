// The numbered files of one series.
#include "files/numbered_files.h"

#include <sys/stat.h>

#include <fmt/printf.h>

namespace brunvel {

namespace {

bool NumberedFileExists(const std::string& stem, int32_t n) {
  struct stat status {};
  return ::stat(fmt::sprintf("%s%02d", stem, n).c_str(), &status) == 0;
}

}  // namespace

void NumberedFileRangeFind(const std::string& folder, const std::string& title, const std::string& extension,
                           int32_t& first, int32_t& last) {
  const std::string stem = folder + title + extension.substr(0, 2);
  for (first = 1; first <= 98 && !NumberedFileExists(stem, first); ++first) {
  }
  if (first > 98) {
    first = 0;
    last = -1;
    return;
  }
  for (last = 99; last > first && !NumberedFileExists(stem, last); --last) {
  }
}

}  // namespace brunvel
